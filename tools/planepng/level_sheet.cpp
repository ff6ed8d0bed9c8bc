// The level contact sheet for the README and for level designers: the boards as
// the editor draws them, from the real sprite sheet.
#include "level_sheet.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "level/level.h"
#include "machine/errors.h"
#include "sheet_label.h"

namespace qtod::art {

namespace {

constexpr int kTile = 8;
constexpr int kBoard = 40 * kTile;
constexpr int kPerRow = 5;
constexpr int kGap = 16;
constexpr int kCaption = 14;
constexpr uint32_t kBackground = 0x303040, kInk = 0xE0E0E0, kLink = 0xFF55FF;

void DrawTileAt(RgbImage& img, const Picture& sprites, char tile, int x, int y) {
  // A character with no rectangle in the sheet gives a null pointer here and comes out as a plain
  // square of colour 0.
  const SheetRect* r = FindTileRect(tile);
  for (int j = 0; j < kTile; ++j)
    for (int i = 0; i < kTile; ++i)
      img.Set(x + i, y + j, r ? StandardColour(sprites.Get(r->x1 + i, r->y1 + j)) : 0);
}

// A straight line of single pixels from one cell's centre to another's.
void Link(RgbImage& img, int x0, int y0, int x1, int y1) {
  // One step per pixel of the longer axis, so the line has no gaps: from (4, 4) to (12, 8) takes 8
  // steps, and y moves on at every second one.
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int s = 0; s <= steps; ++s) {
    // Both ends in the same cell give 0 steps; the test avoids a division by zero and still sets
    // one pixel.
    const int x = steps ? x0 + (x1 - x0) * s / steps : x0;
    const int y = steps ? y0 + (y1 - y0) * s / steps : y0;
    img.Set(x, y, kLink);
  }
}

// The tiles go down first, since each fills its whole square and would cover a link drawn earlier.
void DrawBoard(RgbImage& img, const Picture& sprites, const LevelFileData& level, int x, int y) {
  for (int row = 1; row <= 40; ++row)
    for (int col = 1; col <= 40; ++col)
      DrawTileAt(img, sprites, level.rows[row][col - 1], x + (col - 1) * kTile,
                 y + (row - 1) * kTile);
  auto centre = [](int cell) { return (cell - 1) * kTile + kTile / 2; };
  auto onBoard = [](int c, int r) { return c >= 1 && c <= 40 && r >= 1 && r <= 40; };
  // Slots count from 1 and pair up as 1 and 2, 3 and 4, and so on; a pair with either end outside
  // 1 to 40 gets no line.
  for (int k = 1; k + 1 <= kTeleporterSlots; k += 2) {
    const int c0 = level.teleporterCol[k], r0 = level.teleporterRow[k];
    const int c1 = level.teleporterCol[k + 1], r1 = level.teleporterRow[k + 1];
    if (onBoard(c0, r0) && onBoard(c1, r1))
      Link(img, x + centre(c0), y + centre(r0), x + centre(c1), y + centre(r1));
  }
}

}  // namespace

bool LevelSheet(const Picture& sprites, const std::string& dir, RgbImage& out, std::string& error) {
  namespace fs = std::filesystem;
  // Every level is read before the image is made, because their number sets its size; a failure
  // therefore leaves out as it was.
  std::vector<std::pair<std::string, LevelFileData>> levels;
  for (int n = 0; n <= 99; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "TOD%02d.SCR", n);
    const fs::path path = fs::path(dir) / name;
    // A missing number leaves no hole: the next level found takes the next place.
    if (!fs::exists(path)) continue;
    try {
      levels.emplace_back(std::string(name, 5), ReadLevelFile(path.string()));
    } catch (const BasicError& e) {
      error = path.string() + ": cannot be read (error " + std::to_string(e.number) + ")";
      return false;
    }
  }
  if (levels.empty()) {
    error = dir + ": no level files TOD00.SCR to TOD99.SCR";
    return false;
  }
  // Rounded up, so 7 levels take (7 + 4) / 5 = 2 rows.
  const int rows = (static_cast<int>(levels.size()) + kPerRow - 1) / kPerRow;
  const int columns = std::min(static_cast<int>(levels.size()), kPerRow);
  out = RgbImage(kGap + columns * (kBoard + kGap), kGap + rows * (kCaption + kBoard + kGap),
                 kBackground);
  for (size_t i = 0; i < levels.size(); ++i) {
    // Level index 6 lands in column 1, row 1: x = 16 + 336 = 352, y = 16 + 350 = 366.
    const int x = kGap + static_cast<int>(i % kPerRow) * (kBoard + kGap);
    const int y = kGap + static_cast<int>(i / kPerRow) * (kCaption + kBoard + kGap);
    const LevelFileData& level = levels[i].second;
    Label(out, x, y, levels[i].first + (level.noWallWalk != 0 ? "  no wall walk" : ""), kInk);
    DrawBoard(out, sprites, level, x, y + kCaption);
  }
  return true;
}

}  // namespace qtod::art
