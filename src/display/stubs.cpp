// Placeholders for display routines not yet written; each is removed when it is built.
#include "display/display.h"

namespace qtod {

// Each routine discards its arguments and leaves the program's state untouched, so nothing is
// loaded, drawn or played and calls may come in any order.
void CheckPictureFiles(Program& p) {
  (void)p;
}
void LoadPicture(Program& p, std::string_view baseName) {
  (void)p;
  (void)baseName;
}
void CutSpriteSheet(Program& p) {
  (void)p;
}
std::span<const uint16_t> SpriteFor(const Program& p, std::string_view character) {
  (void)p;
  (void)character;
  // Every character gets the empty span, so a caller must test the size before reading an element.
  return {};
}
void DrawTile(Program& p, std::string_view character, int x, int y) {
  (void)p;
  (void)character;
  (void)x;
  (void)y;
}
void DrawBoardCell(Program& p, int column, int row, std::string_view character) {
  (void)p;
  (void)column;
  (void)row;
  (void)character;
}
void DrawStatusText(Program& p, int x, int y, std::string_view text) {
  (void)p;
  (void)x;
  (void)y;
  (void)text;
}
void PlayTune(Program& p, int number) {
  (void)p;
  (void)number;
}
std::string_view TuneString(int number) {
  (void)number;
  // The literal outlives the call, so the returned view stays valid.
  return "";
}

}  // namespace qtod
