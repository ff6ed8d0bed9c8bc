// Placeholders for shell routines not yet written; each is removed when it is built.
#include "shell/shell.h"

namespace qtod {

int16_t FileExists(Program& p, std::string_view name) {
  (void)p;
  (void)name;
  return 0;
}
std::string WaitForKey(Program& p, std::string_view allowed) {
  (void)p;
  (void)allowed;
  return "";
}
void ReadLockStates(Program& p, int16_t& insert, int16_t& caps, int16_t& num, int16_t& scroll) {
  (void)p;
  insert = caps = num = scroll = 0;
}
void WriteLockStates(Program& p, int insert, int caps, int num, int scroll) {
  (void)p;
  (void)insert;
  (void)caps;
  (void)num;
  (void)scroll;
}
void LoadImageFile(Program& p, std::string_view name) {
  (void)p;
  (void)name;
}
std::string DumpProgramState(const Program& p) {
  (void)p;
  return "{}";
}

}  // namespace qtod
