// The screen's change marks and the picture a window shows, brought up to date cell
// by cell: what a frame costs follows what changed, not the window's size.
#include "machine/screen_changes.h"

#include <algorithm>
#include <cstring>

#include "machine/screen.h"

namespace qtod {
namespace {

// More rectangles than this cost the window more than they save: the changed cells
// of each cell row are then taken as one span.
constexpr std::size_t kMaxRects = 48;

// The rectangles of the marked cells: runs of marked cells in a cell row, joined with
// the run right above them when it spans the same columns. With wholeRows, each cell
// row's marked cells form one run from its first to its last.
std::vector<PictureRect> CellRects(const CellMarks& cells, int columns, bool wholeRows) {
  std::vector<PictureRect> rects;
  std::vector<std::size_t> above;  // the rectangles that reach down to the row above
  std::vector<std::size_t> here;
  for (int row = 0; row < kTextRows; ++row) {
    here.clear();
    int col = 0;
    while (col < columns) {
      if (!cells[row][col]) {
        ++col;
        continue;
      }
      int end = col + 1;
      if (wholeRows) {
        for (int c = columns - 1; c > col; --c) {
          if (cells[row][c]) {
            end = c + 1;
            break;
          }
        }
      } else {
        while (end < columns && cells[row][end]) ++end;
      }
      const PictureRect run{col * kCellPixels, row * kCellPixels, (end - col) * kCellPixels,
                            kCellPixels};
      auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
        return rects[i].x == run.x && rects[i].w == run.w;
      });
      if (same != above.end()) {
        rects[*same].h += kCellPixels;
        here.push_back(*same);
      } else {
        here.push_back(rects.size());
        rects.push_back(run);
      }
      col = end;
    }
    std::swap(above, here);
  }
  return rects;
}

// The colour numbers of a graphics cell of the visible page; returns which
// attributes the cell holds (bit a for attribute a).
uint16_t GraphicsCellColours(const Machine& m, int row, int col,
                             std::array<uint8_t, kCellPixels * kCellPixels>& out) {
  uint16_t present = 0;
  int offset = m.visiblePage * kPageStride + row * kCellPixels * kRowBytes + col;
  for (int y = 0; y < kCellPixels; ++y, offset += kRowBytes) {
    const std::array<uint8_t, 4>& bytes = m.planes[offset];
    const unsigned p0 = bytes[0], p1 = bytes[1], p2 = bytes[2], p3 = bytes[3];
    for (int x = 0; x < kCellPixels; ++x) {
      const int bit = 7 - x;
      const unsigned attr = ((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) |
                            (((p2 >> bit) & 1) << 2) | (((p3 >> bit) & 1) << 3);
      present |= static_cast<uint16_t>(1u << attr);
      out[y * kCellPixels + x] = m.palette[attr] & 0x0F;
    }
  }
  return present;
}

}  // namespace

void MarkPagePixels(Machine& m, int page, int x1, int y1, int x2, int y2) {
  if (page < 0 || page >= kPageCount) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  CellMarks& marks = m.pageChanges[page];
  auto& tags = m.cellTags[page];
  for (int row = y1 / kCellPixels; row <= y2 / kCellPixels; ++row) {
    for (int col = x1 / kCellPixels; col <= x2 / kCellPixels; ++col) {
      marks[row][col] = true;
      tags[row * kCellColumns + col] = 0;  // no longer the tile that was put there whole
    }
  }
}

void MarkWholePage(Machine& m, int page) {
  MarkPagePixels(m, page, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

void MarkTextCell(Machine& m, int row, int col) {
  if (row >= 1 && row <= kTextRows && col >= 1 && col <= kTextColumns) {
    m.textChanges[row - 1].set(col - 1);
  }
}

void MarkWholeText(Machine& m) {
  for (auto& row : m.textChanges) row.set();
}

void CellColours(const Machine& m, int row, int col, bool blinkPhaseOn,
                 std::array<uint8_t, kCellPixels * kCellPixels>& out) {
  if (m.mode == ScreenMode::Graphics) {
    GraphicsCellColours(m, row, col, out);
    return;
  }
  const TextCell& cell = m.textScreen[row * kTextColumns + col];
  const uint8_t fg = cell.attr & 0x0F;
  const uint8_t bg = (cell.attr >> 4) & 0x07;
  const bool inkShown = blinkPhaseOn || !(cell.attr & 0x80);
  for (int y = 0; y < kCellPixels; ++y) {
    const uint8_t bits = inkShown ? FontRow(cell.ch, y) : 0;
    for (int x = 0; x < kCellPixels; ++x) {
      out[y * kCellPixels + x] = (bits & (0x80 >> x)) ? fg : bg;
    }
  }
}

std::vector<PictureRect> UpdateShownPicture(Machine& m, ShownPicture& shown, bool blinkPhaseOn) {
  const bool text = m.mode == ScreenMode::Text;
  const int columns = text ? kTextColumns : kGraphicsCellColumns;
  // A new mode lays the picture out anew: every cell is shown again.
  const bool relayout = !shown.valid || shown.mode != m.mode;
  // Another page can change any cell: all are looked at. Another colour for an
  // attribute changes the cells that hold it.
  const bool lookAtAll = relayout || (!text && shown.page != m.visiblePage);
  uint16_t recoloured = 0;
  for (int a = 0; a < 16 && !text; ++a) {
    if (m.palette[a] != shown.palette[a]) recoloured |= static_cast<uint16_t>(1u << a);
  }
  const bool blinkTurned = text && shown.blinkPhaseOn != blinkPhaseOn;
  const CellMarks& marks = text ? m.textChanges : m.pageChanges[m.visiblePage];

  shown.valid = true;
  shown.mode = m.mode;
  shown.page = m.visiblePage;
  shown.palette = m.palette;
  shown.blinkPhaseOn = blinkPhaseOn;
  shown.width = columns * kCellPixels;
  shown.height = kScreenHeight;

  CellMarks changed{};
  bool anyChanged = false;
  std::array<uint8_t, kCellPixels * kCellPixels> cell{};
  for (int row = 0; row < kTextRows; ++row) {
    if (!lookAtAll && !blinkTurned && recoloured == 0 && marks[row].none()) continue;
    for (int col = 0; col < columns; ++col) {
      if (text) {
        const bool blinks = blinkTurned && (m.textScreen[row * kTextColumns + col].attr & 0x80);
        if (!lookAtAll && !blinks && !marks[row][col]) continue;
        CellColours(m, row, col, blinkPhaseOn, cell);
      } else {
        uint16_t& holds = shown.attributesHeld[row * kGraphicsCellColumns + col];
        if (!lookAtAll && !marks[row][col] && (recoloured & holds) == 0) continue;
        holds = GraphicsCellColours(m, row, col, cell);
      }
      uint8_t* at = shown.colours.data() + row * kCellPixels * shown.width + col * kCellPixels;
      bool differs = relayout;
      for (int y = 0; y < kCellPixels; ++y) {
        uint8_t* line = at + y * shown.width;
        const uint8_t* from = cell.data() + y * kCellPixels;
        if (std::memcmp(line, from, kCellPixels) != 0) {
          std::memcpy(line, from, kCellPixels);
          differs = true;
        }
      }
      if (differs) {
        changed[row].set(col);
        anyChanged = true;
      }
    }
  }
  for (CellMarks& page : m.pageChanges) page = CellMarks{};
  m.textChanges = CellMarks{};
  if (!anyChanged) return {};
  std::vector<PictureRect> rects = CellRects(changed, columns, false);
  if (rects.size() > kMaxRects) rects = CellRects(changed, columns, true);
  return rects;
}

bool HasBlinkingText(const Machine& m) {
  return m.mode == ScreenMode::Text &&
         std::any_of(m.textScreen.begin(), m.textScreen.end(),
                     [](const TextCell& c) { return (c.attr & 0x80) != 0; });
}

}  // namespace qtod
