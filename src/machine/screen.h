// Screen services: modes, pages, palette, text output, image buffers and boxes,
// over the planar display memory of the Machine.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "machine/machine.h"

namespace qtod {

// Size in 16-bit words of an image buffer for a width by height rectangle.
constexpr int ImageBufferWords(int width, int height) {
  return (4 + 4 * height * ((width + 7) / 8) + 1) / 2;
}

// Mode switches. Graphics: all eight pages blank, page 0 active and visible,
// default palette, text colour 15; throws BasicError{5} when no display can show it.
void SetGraphicsMode(Machine& m);
// Text mode with 80 columns; clears the text screen.
void SetTextMode(Machine& m);

void SetPages(Machine& m, int active, int visible);
void SetActivePage(Machine& m, int active);

// Fills the active page with attribute 0 (text mode: blanks the screen); cursor to 1, 1.
void ClearScreen(Machine& m);
void Locate(Machine& m, int row, int col);
// Prints text at the cursor; endLine moves the cursor to column 1 of the next row.
// In the text mode every printed line also goes to standard output.
void PrintText(Machine& m, std::string_view text, bool endLine);
// Prints a number in print form (blank or minus, digits, trailing blank).
void PrintNumber(Machine& m, long value, bool endLine);
void SetTextColour(Machine& m, int colour);
void SetTextColour(Machine& m, int colour, int background);

void SetPaletteEntry(Machine& m, int attribute, int colour);
void ResetPalette(Machine& m);
void PaletteBlack(Machine& m);
void PaletteDefault(Machine& m);

// Captures the inclusive rectangle (x1, y1)-(x2, y2) of the active page.
void CaptureImage(Machine& m, int x1, int y1, int x2, int y2, std::span<uint16_t> buffer);
// Draws an image buffer opaquely with its top-left pixel at (x, y) on the active page.
void PutImage(Machine& m, int x, int y, std::span<const uint16_t> buffer);
// The tile path of play: puts an 8 by 8 image buffer into cell (col, row) of the
// active page and marks that cell, with none of PutImage's checks. The caller sees
// to it that col is 0..39, row 0..24, the active page one of the eight and image an
// 8 by 8 buffer (size words 8 and 8, then 32 bytes). tag (1..255) names the image:
// when the cell still holds that tag the put is left out, as it would change no
// byte, so the image a tag names must stay the same while any cell holds the tag.
inline void PutTileImage(Machine& m, int col, int row, const uint16_t* image, uint8_t tag) {
  if (m.drawingOff) return;
  const int page = m.activePage;
  uint8_t& held = m.cellTags[page][row * kCellColumns + col];
  if (held == tag) return;
  if constexpr (std::endian::native == std::endian::little) {
    // The image words after the two size words hold each pixel row as the bytes
    // of planes 0 to 3, in the order display memory keeps them: a row is one store.
    const int start = page * kPageStride + row * 8 * kRowBytes + col;
    for (int r = 0; r < 8; ++r) {
      std::memcpy(m.planes[start + r * kRowBytes].data(), image + 2 + 2 * r, 4);
    }
    m.pageChanges[page][row][col] = true;
    ++m.screenVersion;
  } else {
    PutImage(m, 8 * col, 8 * row, std::span(image, ImageBufferWords(8, 8)));
  }
  held = tag;
}
// Forgets what every cell holds, for when the images the tags name are made again.
void ForgetTileTags(Machine& m);
void FilledBox(Machine& m, int x1, int y1, int x2, int y2, int attribute);
void DrawLine(Machine& m, double x1, double y1, double x2, double y2, int attribute);

// Pixel access on any page, for drawing and for tests.
int GetPixel(const Machine& m, int page, int x, int y);
void SetPixel(Machine& m, int page, int x, int y, int attribute);

// Display-memory writes as the picture loader makes them: offset is counted from
// the start of the display window (segment A000h); bytes reach the planes enabled
// in the plane mask.
void SetPlaneMask(Machine& m, uint8_t mask);
void WriteDisplayMemory(Machine& m, uint32_t offset, std::span<const uint8_t> bytes);

// What the screen shows now, as 0xRRGGBB pixels: the visible page through the
// palette (320 by 200), or the text screen at 8 by 8 cells (640 by 200).
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::array<uint32_t, 640 * 200> pixels{};
};
void RenderScreen(const Machine& m, ScreenImage& out, bool blinkPhaseOn = true);

// The 16 standard colours as 0xRRGGBB.
uint32_t StandardColour(int colour);

// The 8 by 8 text font: row r of character c, leftmost pixel in bit 7.
uint8_t FontRow(uint8_t c, int r);

}  // namespace qtod
