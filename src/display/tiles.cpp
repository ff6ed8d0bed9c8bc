// Tile and status drawing: one character's sprite at a tile position, a board cell
// on every board page that shows its row, and a row of status digits and icons.
#include "level/tiles.h"

#include <string_view>

#include "display/display.h"
#include "level/level_state.h"
#include "machine/screen.h"

namespace qtod {

namespace {

constexpr int kWindowRows = 20;  // board rows shown on one board page
constexpr int kFirstBoardPage = 1;
constexpr int kLastBoardPage = 3;

bool IsStatusCharacter(char c) {
  return (c >= glyph::kDigit0 && c <= glyph::kDigit0 + 9) || c == glyph::kSpareLife ||
         c == glyph::kWalkCharge || c == glyph::kStatusBlank;
}

}  // namespace

void DrawTile(DisplayPart& p, std::string_view character, int x, int y) {
  if (character.size() == 1) DrawTile(p, character[0], x, y);
}

void DrawBoardCell(DisplayPart& p, int column, int row, std::string_view character) {
  if (row < 1 || row > kBoardSize) return;
  const int x = column - p.display.ViewLeft;
  for (int page = kFirstBoardPage; page <= kLastBoardPage; ++page) {
    const int top = p.shell.PageTop[page];
    if (row >= top && row < top + kWindowRows) {
      SetActivePage(p.machine, page);
      DrawTile(p, character, x, row - top);
    }
  }
  SetPages(p.machine, p.display.CurrentPage, p.display.CurrentPage);
}

void DrawStatusText(DisplayPart& p, int x, int y, std::string_view text) {
  // Characters without a status picture are left out and close up the row.
  int at = x;
  for (char c : text) {
    if (IsStatusCharacter(c)) DrawTile(p, c, at++, y);
  }
}

}  // namespace qtod
