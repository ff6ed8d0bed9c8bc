// Placeholders for level routines not yet written; each is removed when it is built.
#include "level/level.h"

namespace qtod {

std::string LevelFileName(std::string_view levelNumber) {
  return "TOD" + std::string(levelNumber) + ".SCR";
}
std::string NextLevelNumber(std::string_view levelNumber) {
  return std::string(levelNumber);
}
LevelFileData ReadLevelFile(Program& p, std::string_view name) {
  (void)p;
  (void)name;
  return {};
}
void WriteLevelFile(Program& p, std::string_view name) {
  (void)p;
  (void)name;
}

}  // namespace qtod
