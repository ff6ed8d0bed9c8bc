// Display and sound routines of the game: picture files, the sprite sheet, tile and
// status drawing, and the event tunes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "display/display_state.h"
#include "level/tiles.h"
#include "machine/screen.h"

namespace qtod {

// Picture files.
// Whether all twelve plane files are there; when not, it has said which are missing.
bool CheckPictureFiles(DisplayPart& p);
void LoadPicture(DisplayPart& p, std::string_view baseName);
// The names of the twelve plane files, as the picture check looks for them.
std::array<std::string, 12> PictureFileNames();

// Sprite sheet.
void CutSpriteSheet(DisplayPart& p);
// The sprite buffer for a one-character text, or an empty span when it has none.
std::span<const uint16_t> SpriteFor(const DisplayPart& p, std::string_view character);

// Tile and text drawing.
constexpr int kTileColumns = 40;  // tile positions across and down the screen
constexpr int kTileRows = 25;
constexpr int kStatusRow = 22;  // the tile row of the play status line on a board page
void DrawTile(DisplayPart& p, std::string_view character, int x, int y);
// Inline, for it is the inner step of all drawing in play.
inline void DrawTile(DisplayPart& p, char c, int x, int y) {
  const int index = SheetSquareOf(c);
  // A position off the screen would put the sprite outside its page; nothing is drawn.
  if (index < 0 || x < 0 || x >= kTileColumns || y < 0 || y >= kTileRows) return;
  // The tick draws the status line again only when a value changed, so anything
  // else drawn into its row makes it draw the line in full.
  if (y == kStatusRow) ForgetStatusLine(p.display);
  const TileSprite& sprite = p.display.TileSprites[index];
  Machine& m = p.machine;
  // A sprite cut from the sheet goes straight to its cell; the checked put takes
  // any other buffer (none cut yet, or another size) and a page out of range. The
  // two size words of 8 are read as one.
  uint32_t size;
  std::memcpy(&size, sprite.data(), sizeof size);
  if (size == 0x00080008u && static_cast<unsigned>(m.activePage) < kPageCount) {
    PutTileImage(m, x, y, sprite.data(), static_cast<uint8_t>(index + 1));
  } else {
    PutImage(m, 8 * x, 8 * y, sprite);
  }
}
void DrawBoardCell(DisplayPart& p, int column, int row, std::string_view character);
inline void DrawBoardCell(DisplayPart& p, int column, int row, char c) {
  DrawBoardCell(p, column, row, std::string_view(&c, 1));
}
void DrawStatusText(DisplayPart& p, int x, int y, std::string_view text);

// The one seam through which the game's rules draw a board cell they have changed:
// the display draws it on every board page that shows its row.
struct CellDrawer {
  void (*draw)(void* target, int column, int row, char tile);
  void* target;
  void operator()(int column, int row, char tile) const { draw(target, column, row, tile); }
};
inline CellDrawer BoardCellDrawer(DisplayPart& p) {
  return CellDrawer{[](void* target, int column, int row, char tile) {
                      DrawBoardCell(*static_cast<DisplayPart*>(target), column, row, tile);
                    },
                    &p};
}

// The event tunes, under the game's own numbers 1 to 8.
enum class Tune : int {
  kPickup = 1,       // gold, a bonus or a wall-walk token taken
  kDig = 2,          // a hole dug
  kDeath = 3,        // the player dies
  kLevelDone = 4,    // the level is completed
  kEnemyBuried = 5,  // an enemy is buried in a closing hole
  kExitShown = 6,    // the exit ladders appear
  kTeleport = 7,     // the player is teleported
  kWallWalkRefused = 8,
};
void PlayTune(DisplayPart& p, Tune tune);
std::string_view TuneString(int number);  // "" for a number without a tune
inline std::string_view TuneString(Tune tune) {
  return TuneString(static_cast<int>(tune));
}

}  // namespace qtod
