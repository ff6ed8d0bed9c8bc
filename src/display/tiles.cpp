// Tile and status drawing: one character's sprite at a tile position, a board cell
// on every board page that shows its row, and a row of status digits and icons.
#include "level/tiles.h"

#include <string_view>

#include "display/display.h"
#include "level/level_state.h"
#include "machine/screen.h"

namespace qtod {

namespace {

constexpr int kTileColumns = 40;
constexpr int kTileRows = 25;
constexpr int kWindowRows = 20;  // board rows shown on one board page
constexpr int kFirstBoardPage = 1;
constexpr int kLastBoardPage = 3;

bool IsStatusCharacter(char c) {
  return (c >= glyph::kDigit0 && c <= glyph::kDigit0 + 9) || c == glyph::kSpareLife ||
         c == glyph::kWalkCharge || c == glyph::kStatusBlank;
}

}  // namespace

void DrawTile(DisplayPart& p, char c, int x, int y) {
  const int index = SheetSquareOf(c);
  if (index < 0) return;
  // A position off the screen would put the sprite outside its page; nothing is drawn.
  if (x < 0 || x >= kTileColumns || y < 0 || y >= kTileRows) return;
  // The tick draws the status line again only when a value changed, so anything
  // else drawn into its row makes it draw the line in full.
  if (y == kStatusRow) ForgetStatusLine(p.display);
  const TileSprite& sprite = p.display.TileSprites[index];
  Machine& m = p.machine;
  // A sprite cut from the sheet goes straight to its cell; the checked put takes
  // any other buffer (none cut yet, or another size) and a page out of range.
  if (sprite[0] == 8 && sprite[1] == 8 && m.activePage >= 0 && m.activePage < kPageCount) {
    PutTileImage(m, x, y, sprite.data(), static_cast<uint8_t>(index + 1));
  } else {
    PutImage(m, 8 * x, 8 * y, sprite);
  }
}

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
