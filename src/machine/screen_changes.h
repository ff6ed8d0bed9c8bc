// What changed on the screen since a window last showed it: the screen services
// mark the 8 by 8 cells they write, and a window keeps the picture it shows as
// colour numbers, brings it up to date cell by cell and learns which rectangles
// of it changed, so that it converts, scales and presents those alone.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace qtod {

constexpr int kCellPixels = 8;
constexpr int kGraphicsCellColumns = kScreenWidth / kCellPixels;  // 40
constexpr int kPictureMaxWidth = kTextColumns * kCellPixels;      // the text screen's 640

// Marks the cells of a page that the inclusive pixel rectangle touches (clipped);
// they no longer hold the tile PutTileImage last put there.
void MarkPagePixels(Machine& m, int page, int x1, int y1, int x2, int y2);
// Marks every cell of a page.
void MarkWholePage(Machine& m, int page);
// Marks a cell of the text screen (row and column from 1), or all of them.
void MarkTextCell(Machine& m, int row, int col);
void MarkWholeText(Machine& m);

// The colour numbers (0-15) of one cell of what the screen shows: a graphics cell of
// the visible page through the palette (col 0-39) or a text cell (col 0-79), with
// blinking ink shown or not; row from 0, out row by row.
void CellColours(const Machine& m, int row, int col, bool blinkPhaseOn,
                 std::array<uint8_t, kCellPixels * kCellPixels>& out);

// A rectangle of the picture in its own pixels.
struct PictureRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const PictureRect&) const = default;
};

// The picture a window shows: colour numbers, 320 by 200 for the graphics screen or
// 640 by 200 for the text screen, and what it was made from.
struct ShownPicture {
  bool valid = false;  // false: nothing shown yet, every cell counts as changed
  ScreenMode mode = ScreenMode::Text;
  int page = 0;
  std::array<uint8_t, 16> palette{};
  bool blinkPhaseOn = true;
  int width = 0;
  int height = 0;
  std::array<uint8_t, kPictureMaxWidth * kScreenHeight> colours{};
  // Graphics: the attributes each cell holds (bit a for attribute a), so that a new
  // colour for one attribute looks at its cells alone.
  std::array<uint16_t, kGraphicsCellColumns * kTextRows> attributesHeld{};
};

// Brings the shown picture up to what the machine's screen shows now (blinking ink in
// the given phase) and clears the machine's change marks. Only marked cells are
// looked at, unless the mode, the visible page or the palette changed; a cell counts
// as changed only when its colours did. Returns the changed rectangles, none when
// nothing visible changed.
std::vector<PictureRect> UpdateShownPicture(Machine& m, ShownPicture& shown, bool blinkPhaseOn);

// Whether the text screen shows a cell whose ink blinks.
bool HasBlinkingText(const Machine& m);

}  // namespace qtod
