// Screen services over the Machine's planar display memory: the two modes, pages,
// palette, text output in both modes, image buffers, boxes and lines, and the
// picture of what the screen shows now.
#include "machine/screen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/errors.h"
#include "machine/screen_changes.h"

namespace qtod {
namespace {

constexpr int kPageBytes = kRowBytes * kScreenHeight;  // 8000 bytes of one plane per page
constexpr int kGraphicsColumns = 40;

void Changed(Machine& m) {
  ++m.screenVersion;
}

bool InsideScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void CheckPage(int page) {
  if (page < 0 || page >= kPageCount) throw BasicError{kErrIllegalFunctionCall};
}

int PixelOffset(int page, int x, int y) {
  return page * kPageStride + y * kRowBytes + x / 8;
}

// Image buffer bytes are packed two to a word, the first in the low byte.
// Only a big-endian host reads the bytes this way.
[[maybe_unused]] uint8_t BufferByte(std::span<const uint16_t> buffer, int index) {
  uint16_t word = buffer[2 + index / 2];
  return static_cast<uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
}

// The leftmost n pixels (1 to 8) of a display byte.
uint8_t LeftBits(int n) {
  return static_cast<uint8_t>(0xFF00 >> n);
}

// The bytes of an image buffer after its two size words, in order. On a
// little-endian host they are the words' own bytes and are read in place.
class ImageBytes {
 public:
  explicit ImageBytes(std::span<const uint16_t> buffer) : buffer_(buffer) {}
  uint8_t operator[](int index) const {
    if constexpr (std::endian::native == std::endian::little) {
      return reinterpret_cast<const uint8_t*>(buffer_.data() + 2)[index];
    } else {
      return BufferByte(buffer_, index);
    }
  }

 private:
  std::span<const uint16_t> buffer_;
};

void SetBufferByte(std::span<uint16_t> buffer, int index, uint8_t value) {
  uint16_t& word = buffer[2 + index / 2];
  if (index % 2 == 0) {
    word = static_cast<uint16_t>((word & 0xFF00) | value);
  } else {
    word = static_cast<uint16_t>((word & 0x00FF) | (value << 8));
  }
}

// The attribute byte of a text-mode cell for the current colours: foreground in the
// low nibble, background in bits 4-6, colours 16 and up blink (bit 7).
uint8_t TextAttribute(const Machine& m) {
  int fg = m.textColour & 0x1F;
  return static_cast<uint8_t>((fg & 0x0F) | ((m.backgroundColour & 0x07) << 4) |
                              ((fg & 0x10) ? 0x80 : 0));
}

void BlankTextRow(Machine& m, int row, uint8_t attr) {
  for (int c = 0; c < kTextColumns; ++c) {
    m.textScreen[(row - 1) * kTextColumns + c] = TextCell{' ', attr};
  }
}

void ScrollTextUp(Machine& m) {
  std::copy(m.textScreen.begin() + kTextColumns, m.textScreen.end(), m.textScreen.begin());
  BlankTextRow(m, kTextRows, TextAttribute(m));
  MarkWholeText(m);
}

// Moves the cursor to column 1 of the next row. The text screen scrolls when the
// bottom row is left; the graphics screen keeps the cursor on its bottom row.
void NewLine(Machine& m) {
  m.cursorCol = 1;
  if (m.cursorRow < kTextRows) {
    ++m.cursorRow;
  } else {
    m.cursorRow = kTextRows;
    if (m.mode == ScreenMode::Text) ScrollTextUp(m);
  }
  if (m.mode == ScreenMode::Text && m.textToTerminal) {
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void DrawCharCell(Machine& m, int row, int col, uint8_t ch) {
  int attr = m.textColour & 0x0F;
  int x0 = (col - 1) * 8;
  int y0 = (row - 1) * 8;
  for (int r = 0; r < 8; ++r) {
    uint8_t bits = FontRow(ch, r);
    int offset = PixelOffset(m.activePage, x0, y0 + r);
    for (int plane = 0; plane < 4; ++plane) {
      m.planes[offset][plane] = (attr & (1 << plane)) ? bits : 0;
    }
  }
  MarkPagePixels(m, m.activePage, x0, y0, x0 + 7, y0 + 7);
}

void PutChar(Machine& m, uint8_t ch) {
  int columns = m.mode == ScreenMode::Text ? kTextColumns : kGraphicsColumns;
  if (m.cursorCol > columns) NewLine(m);
  int row = std::clamp(m.cursorRow, 1, kTextRows);
  int col = std::clamp(m.cursorCol, 1, columns);
  if (m.mode == ScreenMode::Text) {
    m.textScreen[(row - 1) * kTextColumns + (col - 1)] = TextCell{ch, TextAttribute(m)};
    MarkTextCell(m, row, col);
    if (m.textToTerminal) std::fputc(ch, stdout);
  } else {
    DrawCharCell(m, row, col, ch);
  }
  m.cursorRow = row;
  m.cursorCol = col + 1;
}

void ClearTextScreen(Machine& m) {
  uint8_t attr = TextAttribute(m);
  for (int r = 1; r <= kTextRows; ++r) BlankTextRow(m, r, attr);
  MarkWholeText(m);
  m.cursorRow = 1;
  m.cursorCol = 1;
}

// An 8 by 8 image (a board tile) at a byte boundary: each pixel row is one byte
// per plane, four bytes to a row in the buffer.
void PutTile(Machine& m, int start, const uint8_t* tile) {
  for (int row = 0; row < 8; ++row)
    std::memcpy(m.planes[start + row * kRowBytes].data(), tile + 4 * row, 4);
}

// The image bytes of a buffer after its two size words, where the host's byte order
// keeps them in order in memory.
const uint8_t* BytesInPlace(const uint16_t* buffer) {
  return reinterpret_cast<const uint8_t*>(buffer + 2);
}

// Any image, plane by plane and row by row, from display byte start on; shift is
// its left edge's pixel within that byte.
void PutRows(Machine& m, int start, int shift, int width, int height, const ImageBytes& src) {
  const int rowBytes = (width + 7) / 8;
  const int stride = 4 * rowBytes;  // image bytes from one pixel row to the next
  const int last = rowBytes - 1;
  const unsigned lastMask = LeftBits(width - 8 * last);
  for (int plane = 0; plane < 4; ++plane) {
    PlaneLine line = PlaneFrom(m, plane, start);
    int at = plane * rowBytes;
    if (shift == 0 && lastMask == 0xFF) {
      // On a byte boundary with a whole last byte: a straight copy, row by row.
      for (int row = 0; row < height; ++row, line += kRowBytes, at += stride) {
        for (int b = 0; b < rowBytes; ++b) line[b] = src[at + b];
      }
      continue;
    }
    if (shift == 0) {
      // On a byte boundary each image byte is one display byte; in the last one
      // the pixels past the image's right edge keep what they were.
      for (int row = 0; row < height; ++row, line += kRowBytes, at += stride) {
        for (int b = 0; b < last; ++b) line[b] = src[at + b];
        line[last] = static_cast<uint8_t>((line[last] & ~lastMask) | (src[at + last] & lastMask));
      }
      continue;
    }
    // Otherwise each image byte lands on two display bytes, shifted right.
    const int back = 8 - shift;
    for (int row = 0; row < height; ++row, line += kRowBytes, at += stride) {
      for (int b = 0; b <= last; ++b) {
        const unsigned mask = b == last ? lastMask : 0xFFu;
        const unsigned bits = src[at + b] & mask;
        const unsigned leftMask = mask >> shift;
        line[b] = static_cast<uint8_t>((line[b] & ~leftMask) | (bits >> shift));
        const unsigned rightMask = (mask << back) & 0xFFu;
        if (rightMask != 0) {
          line[b + 1] =
              static_cast<uint8_t>((line[b + 1] & ~rightMask) | ((bits << back) & rightMask));
        }
      }
    }
  }
}

}  // namespace

void SetGraphicsMode(Machine& m) {
  if (!m.host->OpenGraphics(m)) throw BasicError{kErrIllegalFunctionCall};
  m.mode = ScreenMode::Graphics;
  m.planes.fill({});
  m.planeMask = 0x0F;
  m.activePage = 0;
  m.visiblePage = 0;
  ResetPalette(m);
  m.textColour = 15;
  m.backgroundColour = 0;
  m.cursorRow = 1;
  m.cursorCol = 1;
  for (int page = 0; page < kPageCount; ++page) MarkWholePage(m, page);
  Changed(m);
}

void SetTextMode(Machine& m) {
  if (m.mode != ScreenMode::Text) {
    // Leaving the graphics mode brings back the text screen's own colours.
    m.textColour = 7;
    m.backgroundColour = 0;
  }
  m.mode = ScreenMode::Text;
  m.activePage = 0;
  m.visiblePage = 0;
  ClearTextScreen(m);
  Changed(m);
}

void SetPages(Machine& m, int active, int visible) {
  CheckPage(active);
  CheckPage(visible);
  m.activePage = active;
  if (m.visiblePage != visible) {
    m.visiblePage = visible;
    Changed(m);
  }
}

void SetActivePage(Machine& m, int active) {
  CheckPage(active);
  m.activePage = active;
}

void ClearScreen(Machine& m) {
  if (m.mode == ScreenMode::Text) {
    ClearTextScreen(m);
  } else {
    int start = m.activePage * kPageStride;
    std::fill_n(m.planes.begin() + start, kPageBytes, std::array<uint8_t, 4>{});
    MarkWholePage(m, m.activePage);
    m.cursorRow = 1;
    m.cursorCol = 1;
  }
  Changed(m);
}

void Locate(Machine& m, int row, int col) {
  int columns = m.mode == ScreenMode::Text ? kTextColumns : kGraphicsColumns;
  if (row < 1 || row > kTextRows || col < 1 || col > columns) {
    throw BasicError{kErrIllegalFunctionCall};
  }
  m.cursorRow = row;
  m.cursorCol = col;
}

void PrintText(Machine& m, std::string_view text, bool endLine) {
  for (char c : text) PutChar(m, static_cast<uint8_t>(c));
  if (endLine) {
    NewLine(m);
  } else if (m.mode == ScreenMode::Text) {
    std::fflush(stdout);
  }
  if (!text.empty() || endLine) Changed(m);
}

void PrintNumber(Machine& m, long value, bool endLine) {
  std::string form = value < 0 ? "-" : " ";
  form += std::to_string(value < 0 ? -static_cast<unsigned long>(value)
                                   : static_cast<unsigned long>(value));
  form += ' ';
  PrintText(m, form, endLine);
}

void SetTextColour(Machine& m, int colour) {
  if (colour < 0 || colour > 31) throw BasicError{kErrIllegalFunctionCall};
  m.textColour = colour;
}

void SetTextColour(Machine& m, int colour, int background) {
  if (background < 0 || background > 15) throw BasicError{kErrIllegalFunctionCall};
  SetTextColour(m, colour);
  m.backgroundColour = background;
  if (m.mode == ScreenMode::Graphics) {
    // In the graphics mode the background is the colour shown for attribute 0.
    m.palette[0] = static_cast<uint8_t>(background);
    Changed(m);
  }
}

void SetPaletteEntry(Machine& m, int attribute, int colour) {
  if (attribute < 0 || attribute > 15 || colour < 0 || colour > 15) {
    throw BasicError{kErrIllegalFunctionCall};
  }
  m.palette[attribute] = static_cast<uint8_t>(colour);
  Changed(m);
}

void ResetPalette(Machine& m) {
  for (int i = 0; i < 16; ++i) m.palette[i] = static_cast<uint8_t>(i);
  Changed(m);
}

void PaletteBlack(Machine& m) {
  for (int i = 0; i < 16; ++i) SetPaletteEntry(m, i, 0);
}

void PaletteDefault(Machine& m) {
  for (int i = 15; i >= 0; --i) SetPaletteEntry(m, i, i);
}

void CaptureImage(Machine& m, int x1, int y1, int x2, int y2, std::span<uint16_t> buffer) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!InsideScreen(x1, y1) || !InsideScreen(x2, y2)) throw BasicError{kErrIllegalFunctionCall};
  int width = x2 - x1 + 1;
  int height = y2 - y1 + 1;
  if (buffer.size() < static_cast<std::size_t>(ImageBufferWords(width, height))) {
    throw BasicError{kErrIllegalFunctionCall};
  }
  int rowBytes = (width + 7) / 8;
  buffer[0] = static_cast<uint16_t>(width);
  buffer[1] = static_cast<uint16_t>(height);
  const bool pageShown = m.activePage >= 0 && m.activePage < kPageCount;
  const int shift = x1 % 8;
  const uint8_t lastMask = LeftBits(width - 8 * (rowBytes - 1));
  int index = 0;
  for (int y = 0; y < height; ++y) {
    const int rowStart = pageShown ? PixelOffset(m.activePage, 0, y1 + y) : 0;
    const int first = x1 / 8;
    for (int plane = 0; plane < 4; ++plane) {
      const auto line = PlaneFrom(m, plane, rowStart);
      for (int b = 0; b < rowBytes; ++b) {
        uint8_t value = 0;
        if (pageShown) {
          // The eight pixels from x1 + 8b on straddle two display bytes unless x1 is
          // a multiple of 8; the second one is read only while it lies in the row.
          const int at = first + b;
          unsigned bits = static_cast<unsigned>(line[at]) << shift;
          if (shift != 0 && at + 1 < kRowBytes) bits |= line[at + 1] >> (8 - shift);
          value = static_cast<uint8_t>(bits & (b == rowBytes - 1 ? lastMask : 0xFF));
        }
        SetBufferByte(buffer, index++, value);
      }
    }
  }
}

void PutImage(Machine& m, int x, int y, std::span<const uint16_t> buffer) {
  if (buffer.size() < 2) throw BasicError{kErrIllegalFunctionCall};
  int width = buffer[0];
  int height = buffer[1];
  if (width == 0 || height == 0) return;
  if (buffer.size() < static_cast<std::size_t>(ImageBufferWords(width, height)) ||
      !InsideScreen(x, y) || !InsideScreen(x + width - 1, y + height - 1)) {
    throw BasicError{kErrIllegalFunctionCall};
  }
  if (m.drawingOff) return;
  if (m.activePage >= 0 && m.activePage < kPageCount) {
    const int start = PixelOffset(m.activePage, x, y);
    const ImageBytes src(buffer);
    if (width == 8 && height == 8 && x % 8 == 0 && std::endian::native == std::endian::little) {
      PutTile(m, start, BytesInPlace(buffer.data()));
    } else {
      PutRows(m, start, x % 8, width, height, src);
    }
    MarkPagePixels(m, m.activePage, x, y, x + width - 1, y + height - 1);
  }
  Changed(m);
}

void ForgetTileTags(Machine& m) {
  for (auto& page : m.cellTags) page.fill(0);
}

void FilledBox(Machine& m, int x1, int y1, int x2, int y2, int attribute) {
  if (m.drawingOff) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 <= x2 && y1 <= y2 && m.activePage >= 0 && m.activePage < kPageCount) {
    const int first = x1 / 8;
    const int last = x2 / 8;
    // Pixels x1 % 8 and on of the first byte, up to x2 % 8 of the last one.
    const uint8_t firstMask = static_cast<uint8_t>(0xFF >> (x1 % 8));
    const uint8_t lastMask = LeftBits(x2 % 8 + 1);
    for (int plane = 0; plane < 4; ++plane) {
      const uint8_t fill = (attribute & (1 << plane)) ? 0xFF : 0x00;
      for (int y = y1; y <= y2; ++y) {
        PlaneLine line = PlaneFrom(m, plane, PixelOffset(m.activePage, 0, y));
        if (first == last) {
          const uint8_t mask = firstMask & lastMask;
          line[first] = static_cast<uint8_t>((line[first] & ~mask) | (fill & mask));
          continue;
        }
        line[first] = static_cast<uint8_t>((line[first] & ~firstMask) | (fill & firstMask));
        for (int b = first + 1; b < last; ++b) line[b] = fill;
        line[last] = static_cast<uint8_t>((line[last] & ~lastMask) | (fill & lastMask));
      }
    }
    MarkPagePixels(m, m.activePage, x1, y1, x2, y2);
  }
  Changed(m);
}

void DrawLine(Machine& m, double x1, double y1, double x2, double y2, int attribute) {
  // Coordinates go to the nearest pixel (halves to the even neighbour).
  long ax = std::lrint(x1), ay = std::lrint(y1), bx = std::lrint(x2), by = std::lrint(y2);
  long dx = std::labs(bx - ax), dy = -std::labs(by - ay);
  long sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    if (ax >= 0 && ax < kScreenWidth && ay >= 0 && ay < kScreenHeight) {
      SetPixel(m, m.activePage, static_cast<int>(ax), static_cast<int>(ay), attribute);
    }
    if (ax == bx && ay == by) break;
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sy;
    }
  }
  Changed(m);
}

int GetPixel(const Machine& m, int page, int x, int y) {
  if (page < 0 || page >= kPageCount || !InsideScreen(x, y)) return 0;
  int offset = PixelOffset(page, x, y);
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  int attr = 0;
  for (int plane = 0; plane < 4; ++plane) {
    if (m.planes[offset][plane] & bit) attr |= 1 << plane;
  }
  return attr;
}

void SetPixel(Machine& m, int page, int x, int y, int attribute) {
  if (page < 0 || page >= kPageCount || !InsideScreen(x, y)) return;
  Changed(m);
  MarkPagePixels(m, page, x, y, x, y);
  int offset = PixelOffset(page, x, y);
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  for (int plane = 0; plane < 4; ++plane) {
    if (attribute & (1 << plane)) {
      m.planes[offset][plane] |= bit;
    } else {
      m.planes[offset][plane] &= static_cast<uint8_t>(~bit);
    }
  }
}

void SetPlaneMask(Machine& m, uint8_t mask) {
  m.planeMask = mask & 0x0F;
}

void WriteDisplayMemory(Machine& m, uint32_t offset, std::span<const uint8_t> bytes) {
  std::size_t i = 0;
  for (; i < bytes.size() && offset + i < kPlaneBytes; ++i) {
    for (int plane = 0; plane < 4; ++plane) {
      if (m.planeMask & (1 << plane)) m.planes[offset + i][plane] = bytes[i];
    }
  }
  // The pixel rows the bytes reached, page by page; the bytes between one page's
  // last row and the next page show nowhere.
  if (i > 0 && offset < kPlaneBytes) {
    const uint32_t last = offset + static_cast<uint32_t>(i) - 1;
    for (uint32_t page = offset / kPageStride; page <= last / kPageStride && page < kPageCount;
         ++page) {
      const uint32_t base = page * kPageStride;
      const uint32_t from = std::max(offset, base) - base;
      const uint32_t to = std::min(last - base, static_cast<uint32_t>(kPageBytes - 1));
      if (from < kPageBytes) {
        MarkPagePixels(m, static_cast<int>(page), 0, static_cast<int>(from / kRowBytes),
                       kScreenWidth - 1, static_cast<int>(to / kRowBytes));
      }
    }
  }
  Changed(m);
}

uint32_t StandardColour(int colour) {
  static constexpr uint32_t kColours[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kColours[colour & 0x0F];
}

void RenderScreen(const Machine& m, ScreenImage& out, bool blinkPhaseOn) {
  const int columns = m.mode == ScreenMode::Graphics ? kGraphicsCellColumns : kTextColumns;
  out.width = columns * kCellPixels;
  out.height = kScreenHeight;
  std::array<uint8_t, kCellPixels * kCellPixels> cell{};
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      CellColours(m, row, col, blinkPhaseOn, cell);
      for (int y = 0; y < kCellPixels; ++y) {
        uint32_t* line = &out.pixels[(row * kCellPixels + y) * out.width + col * kCellPixels];
        for (int x = 0; x < kCellPixels; ++x) line[x] = StandardColour(cell[y * kCellPixels + x]);
      }
    }
  }
}

}  // namespace qtod
