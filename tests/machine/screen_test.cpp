// The screen services: planar display memory and plane-mask writes, image buffers,
// palette, printing in the graphics and the text mode, and the font.
#include "machine/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"
#include "machine/errors.h"
#include "support/quiet_host.h"

namespace qtod {
namespace {

// A machine in the graphics mode on the headless backend.
struct GraphicsMachine {
  // The backend goes into the machine before SetGraphicsMode runs, because the mode switch asks
  // the host for a display and fails with an error when it is refused.
  GraphicsMachine() {
    std::string error;
    host = MakeHeadlessBackend(HostOptions{}, error);
    m->host = host.get();
    SetGraphicsMode(*m);
  }
  // Declared before the machine, so it is destroyed after it: the machine keeps a raw pointer to
  // this backend and does not own it.
  std::unique_ptr<HostBackend> host;
  std::unique_ptr<Machine> m = std::make_unique<Machine>();
};

// A page is 0x2000 bytes in each plane and a row is 40 bytes. Attribute 5 is binary 0101, so it
// sets bits in planes 0 and 2 and leaves plane 1 clear. Pixel x 9 falls in byte 9 / 8 = 1, under
// the bit 0x80 >> 1 = 0x40.
TEST(PlanarMemory, PixelsOfPageOneLandAt2000h) {
  GraphicsMachine g;
  Machine& m = *g.m;
  SetPixel(m, 1, 0, 0, 5);  // planes 0 and 2
  SetPixel(m, 1, 9, 2, 8);  // plane 3, second byte of row 2, bit 6
  EXPECT_EQ(m.planes[0x2000][0], 0x80);
  EXPECT_EQ(m.planes[0x2000][1], 0x00);
  EXPECT_EQ(m.planes[0x2000][2], 0x80);
  EXPECT_EQ(m.planes[0x2000 + 2 * 40 + 1][3], 0x40);
  EXPECT_EQ(GetPixel(m, 1, 0, 0), 5);
  // The same position on page 0 stays blank, so the page number really moves the write.
  EXPECT_EQ(GetPixel(m, 0, 0, 0), 0);
  EXPECT_EQ(GetPixel(m, 1, 9, 2), 8);
}

// The same bytes go to each plane the mask selects, so on blank memory the mask itself becomes the
// attribute of every pixel whose bit is set: mask 0x5 gives attribute 5, and mask 0x0 leaves the
// pixel at 0.
TEST(PlanarMemory, WritesReachOnlyThePlanesInTheMask) {
  struct Case {
    uint8_t mask;
    int attribute;  // what pixel (0, 1) of page 3 becomes
  };
  const Case cases[] = {{0x1, 1}, {0x2, 2}, {0x4, 4}, {0x8, 8}, {0x5, 5}, {0xF, 15}, {0x0, 0}};
  for (const Case& c : cases) {
    // A fresh machine for each case: planes outside the mask keep their old contents, so bits left
    // by the case before would show up in the attribute.
    GraphicsMachine g;
    Machine& m = *g.m;
    SetPlaneMask(m, c.mask);
    // 0x81 sets pixels 0 and 7 of the row and leaves 1 to 6 clear; 0xFF sets pixels 8 to 15. Pixel
    // 16 is therefore the first one past the write.
    const uint8_t bytes[] = {0x81, 0xFF};
    WriteDisplayMemory(m, 3 * 0x2000 + 40, bytes);
    EXPECT_EQ(GetPixel(m, 3, 0, 1), c.attribute) << "mask " << int(c.mask);
    EXPECT_EQ(GetPixel(m, 3, 7, 1), c.attribute) << "mask " << int(c.mask);
    EXPECT_EQ(GetPixel(m, 3, 1, 1), 0) << "mask " << int(c.mask);
    EXPECT_EQ(GetPixel(m, 3, 15, 1), c.attribute) << "mask " << int(c.mask);
    EXPECT_EQ(GetPixel(m, 3, 16, 1), 0) << "mask " << int(c.mask);
    EXPECT_EQ(GetPixel(m, 2, 0, 1), 0) << "mask " << int(c.mask);
  }
}

TEST(PlanarMemory, WritesStopAtTheEndOfTheDisplayWindow) {
  GraphicsMachine g;
  Machine& m = *g.m;
  const std::vector<uint8_t> bytes(16, 0xFF);
  // Sixteen bytes are offered where four fit. The last byte of the plane must be filled, and the
  // rest must be dropped, not wrapped round to offset 0.
  WriteDisplayMemory(*g.m, kPlaneBytes - 4, bytes);
  EXPECT_EQ(m.planes[kPlaneBytes - 1][0], 0xFF);
  EXPECT_EQ(m.planes[0][0], 0x00);
}

// Traced by hand: in row 0, pixel 0 sets plane 0 to the bytes 80 00, the word 0x0080, and pixel 8
// sets plane 1 to 00 80, the word 0x8000. In row 1, pixel 0 sets all four planes, and pixel 1 adds
// 0x40 to plane 3, making 0xC0.
TEST(ImageBuffer, NineByTwoCaptureHasTheExactWordLayout) {
  GraphicsMachine g;
  Machine& m = *g.m;
  SetPixel(m, 0, 0, 0, 1);
  SetPixel(m, 0, 8, 0, 2);
  SetPixel(m, 0, 0, 1, 15);
  SetPixel(m, 0, 1, 1, 8);
  // Shares its plane bytes with pixel 8, so the capture has to mask off the unused bits of the
  // last byte, not copy it whole.
  SetPixel(m, 0, 9, 0, 15);               // outside the rectangle
  ASSERT_EQ(ImageBufferWords(9, 2), 10);  // 4 + 4 * 2 * 2 = 20 bytes
  // The filler differs from every expected word, so a word that the capture fails to write shows
  // up in the comparison.
  std::vector<uint16_t> buffer(ImageBufferWords(9, 2), 0xEEEE);
  CaptureImage(m, 0, 0, 8, 1, buffer);
  // Per row, per plane, two bytes, the first byte in the low half of each word.
  const std::vector<uint16_t> expected = {9,      2,      0x0080, 0x8000, 0x0000,
                                          0x0000, 0x0080, 0x0080, 0x0080, 0x00C0};
  EXPECT_EQ(buffer, expected);
}

// The size is two words for width and height, then four planes per row, each row of a plane
// rounded up to whole bytes. For 320 by 40 that is 4 + 4 * 40 * 40 = 6404 bytes.
TEST(ImageBuffer, SizeRuleForOddWidths) {
  EXPECT_EQ(ImageBufferWords(8, 8) * 2, 4 + 4 * 8 * 1);
  EXPECT_EQ(ImageBufferWords(16, 8) * 2, 4 + 4 * 8 * 2);
  EXPECT_EQ(ImageBufferWords(320, 40) * 2, 4 + 4 * 40 * 40);
  EXPECT_EQ(ImageBufferWords(1, 1), 4);  // one byte per plane row: 8 bytes
}

TEST(ImageBuffer, CaptureIntoTooSmallBufferIsAnError) {
  GraphicsMachine g;
  // One word short of the ten that a 9 by 2 image needs, the closest a buffer can come to fitting.
  std::vector<uint16_t> buffer(ImageBufferWords(9, 2) - 1);
  EXPECT_THROW(CaptureImage(*g.m, 0, 0, 8, 1, buffer), BasicError);
}

// x 100 is four pixels into a byte, so the put has to shift the image, and the 12-pixel width
// leaves four padding bits in each plane row. The pixels at x 99 and 112 and at y 53 border the
// image and must keep the fill.
TEST(ImageBuffer, PutIsOpaqueIncludingAttributeZero) {
  GraphicsMachine g;
  Machine& m = *g.m;
  // A 12 by 3 image of stripes 0 and 3, captured on page 0.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 12; ++x) SetPixel(m, 0, x, y, (x + y) % 2 ? 3 : 0);
  }
  std::vector<uint16_t> buffer(ImageBufferWords(12, 3));
  CaptureImage(m, 0, 0, 11, 2, buffer);
  // The first argument is the active page, which drawing goes to, and the second the visible one.
  // Page 2 is filled with 7 so that a skipped attribute 0 would show as 7.
  SetPages(m, 2, 0);
  FilledBox(m, 0, 0, 319, 199, 7);
  PutImage(m, 100, 50, buffer);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(GetPixel(m, 2, 100 + x, 50 + y), (x + y) % 2 ? 3 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(GetPixel(m, 2, 99, 50), 7);
  EXPECT_EQ(GetPixel(m, 2, 112, 50), 7);
  EXPECT_EQ(GetPixel(m, 2, 100, 53), 7);
  EXPECT_EQ(GetPixel(m, 0, 100, 50), 0);  // the visible page is untouched
}

TEST(ImageBuffer, PutOutsideTheScreenIsAnError) {
  GraphicsMachine g;
  std::vector<uint16_t> buffer(ImageBufferWords(8, 8));
  // Capturing a blank corner gives the buffer valid size words, which PutImage reads to find the
  // extent it checks.
  CaptureImage(*g.m, 0, 0, 7, 7, buffer);
  // 313 + 8 = 321 is one pixel past the right edge, while 312 + 8 = 320 and 192 + 8 = 200 below
  // end exactly at the edges.
  EXPECT_THROW(PutImage(*g.m, 313, 0, buffer), BasicError);
  EXPECT_NO_THROW(PutImage(*g.m, 312, 192, buffer));
}

TEST(Drawing, BoxAndLineWithRoundedCoordinates) {
  GraphicsMachine g;
  Machine& m = *g.m;
  FilledBox(m, 12, 7, 10, 5, 6);  // corners in either order
  EXPECT_EQ(GetPixel(m, 0, 10, 5), 6);
  EXPECT_EQ(GetPixel(m, 0, 12, 7), 6);
  EXPECT_EQ(GetPixel(m, 0, 13, 7), 0);
  EXPECT_EQ(GetPixel(m, 0, 12, 8), 0);
  DrawLine(m, 19.6, 30.4, 29.7, 30.2, 12);  // (20, 30) to (30, 30)
  EXPECT_EQ(GetPixel(m, 0, 19, 30), 0);
  EXPECT_EQ(GetPixel(m, 0, 20, 30), 12);
  EXPECT_EQ(GetPixel(m, 0, 30, 30), 12);
  EXPECT_EQ(GetPixel(m, 0, 31, 30), 0);
  DrawLine(m, 0, 100, 9, 109, 4);  // a diagonal touches one pixel per row
  for (int i = 0; i < 10; ++i) EXPECT_EQ(GetPixel(m, 0, i, 100 + i), 4);
}

// The pixels are written once and keep their attributes 10 and 1 throughout. What changes is the
// palette, which RenderScreen looks up anew each time.
TEST(Palette, BlackAndDefaultAndOneEntryShowInTheRenderedScreen) {
  GraphicsMachine g;
  Machine& m = *g.m;
  SetPixel(m, 0, 5, 5, 10);
  SetPixel(m, 0, 6, 5, 1);
  auto image = std::make_unique<ScreenImage>();
  RenderScreen(m, *image);
  ASSERT_EQ(image->width, 320);
  ASSERT_EQ(image->height, 200);
  EXPECT_EQ(image->pixels[5 * 320 + 5], 0x55FF55u);
  EXPECT_EQ(image->pixels[5 * 320 + 6], 0x0000AAu);
  PaletteBlack(m);
  RenderScreen(m, *image);
  EXPECT_EQ(image->pixels[5 * 320 + 5], 0x000000u);
  PaletteDefault(m);
  // Remaps one attribute: pixels of attribute 10 now show colour 4, while attribute 1 keeps its
  // default blue.
  SetPaletteEntry(m, 10, 4);
  // Taken after the last palette change, so the rise checked at the end can't come from the
  // earlier palette calls.
  uint64_t version = m.screenVersion;
  RenderScreen(m, *image);
  EXPECT_EQ(image->pixels[5 * 320 + 5], 0xAA0000u);
  EXPECT_EQ(image->pixels[5 * 320 + 6], 0x0000AAu);
  ResetPalette(m);
  EXPECT_GT(m.screenVersion, version);
}

TEST(Palette, StandardColours) {
  const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(StandardColour(i), expected[i]) << i;
}

TEST(Pages, VisibleAndActiveAreIndependent) {
  GraphicsMachine g;
  Machine& m = *g.m;
  SetPages(m, 0, 3);
  FilledBox(m, 0, 0, 319, 199, 2);  // drawn on page 0 while page 3 shows
  auto image = std::make_unique<ScreenImage>();
  RenderScreen(m, *image);
  EXPECT_EQ(image->pixels[0], 0x000000u);
  SetPages(m, 0, 0);
  RenderScreen(m, *image);
  EXPECT_EQ(image->pixels[0], 0x00AA00u);
  // Pages run from 0 to 7, so 8 is the first number refused.
  EXPECT_THROW(SetPages(m, 8, 0), BasicError);
}

TEST(GraphicsText, EachCharacterFillsItsWholeCell) {
  GraphicsMachine g;
  Machine& m = *g.m;
  // A fill other than 0 makes the cell's background visible: pixels without ink must turn to 0,
  // while the neighbours at x 15 and 32 stay 9.
  FilledBox(m, 0, 0, 319, 199, 9);
  SetTextColour(m, 14);
  // Rows and columns count from 1, so row 2, column 3 starts at pixel (16, 8). Two characters then
  // leave the cursor in column 5.
  Locate(m, 2, 3);
  PrintText(m, "Ag", false);
  EXPECT_EQ(m.cursorRow, 2);
  EXPECT_EQ(m.cursorCol, 5);
  for (int c = 0; c < 2; ++c) {
    uint8_t ch = static_cast<uint8_t>("Ag"[c]);
    for (int r = 0; r < 8; ++r) {
      for (int x = 0; x < 8; ++x) {
        int want = (FontRow(ch, r) & (0x80 >> x)) ? 14 : 0;
        EXPECT_EQ(GetPixel(m, 0, 16 + 8 * c + x, 8 + r), want);
      }
    }
  }
  EXPECT_EQ(GetPixel(m, 0, 15, 8), 9);
  EXPECT_EQ(GetPixel(m, 0, 32, 8), 9);
}

TEST(GraphicsText, LineEndsAndWrapsWithoutScrolling) {
  GraphicsMachine g;
  Machine& m = *g.m;
  Locate(m, 23, 3);
  // The 36 characters fill columns 3 to 38 and don't reach the edge, so the move to row 24 comes
  // from the line end alone.
  PrintText(m, std::string(36, 'x'), true);
  EXPECT_EQ(m.cursorRow, 24);
  EXPECT_EQ(m.cursorCol, 1);
  Locate(m, 25, 1);
  PrintText(m, "bottom", true);  // the bottom row keeps the cursor
  EXPECT_EQ(m.cursorRow, 25);
  EXPECT_EQ(m.cursorCol, 1);
  int ink = 0;  // "b" was drawn in cell (25, 1)
  for (int y = 192; y < 200; ++y) {
    for (int x = 0; x < 8; ++x) ink += GetPixel(m, 0, x, y) == 15;
  }
  EXPECT_GT(ink, 0);
  Locate(m, 5, 39);
  PrintText(m, "abc", false);  // wraps at column 40
  EXPECT_EQ(m.cursorRow, 6);
  EXPECT_EQ(m.cursorCol, 2);
  Locate(m, 7, 1);
  // The wrap after column 40 and the requested line end must not both count, or the cursor would
  // land on row 9.
  PrintText(m, std::string(40, 'y'), true);  // a full row ends the line once
  EXPECT_EQ(m.cursorRow, 8);
}

TEST(GraphicsText, BackgroundIsTheColourOfAttributeZero) {
  GraphicsMachine g;
  Machine& m = *g.m;
  // In the graphics mode the background argument changes palette entry 0 and draws nothing, so the
  // whole blank screen turns red at once.
  SetTextColour(m, 15, 4);
  EXPECT_EQ(m.palette[0], 4);
  auto image = std::make_unique<ScreenImage>();
  RenderScreen(m, *image);
  EXPECT_EQ(image->pixels[0], 0xAA0000u);
  SetTextColour(m, 15, 0);
  EXPECT_EQ(m.palette[0], 0);
  EXPECT_EQ(m.textColour, 15);
}

TEST(GraphicsText, NumbersInPrintForm) {
  GraphicsMachine g;
  Machine& m = *g.m;
  // A number that isn't negative gets a space in place of the sign, and each number is followed by
  // a space: four characters move the cursor from column 1 to 5, then three more to 8.
  PrintNumber(m, 62, false);
  EXPECT_EQ(m.cursorCol, 5);  // " 62 "
  PrintNumber(m, -5, false);
  EXPECT_EQ(m.cursorCol, 8);  // "-5 "
}

TEST(TextMode, PrintsEchoToStandardOutputAndScroll) {
  auto m = std::make_unique<Machine>();
  ::testing::internal::CaptureStdout();
  SetTextMode(*m);
  std::string expected;
  for (int i = 1; i <= 26; ++i) {
    PrintText(*m, "Line", false);
    PrintNumber(*m, i, true);
    expected += "Line " + std::to_string(i) + " \n";
  }
  // Printed without a line end, so it stays on the bottom row and causes no third scroll.
  PrintText(*m, "tail", false);
  expected += "tail";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
  // 26 line ends on 25 rows: two scrolls, "Line 3" is on top.
  auto row = [&](int r) {
    std::string s;
    for (int c = 0; c < kTextColumns; ++c)
      s += static_cast<char>(m->textScreen[(r - 1) * 80 + c].ch);
    // Trims trailing blanks. On a blank row find_last_not_of returns npos, and adding 1 wraps it
    // to 0, which gives an empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(row(1), "Line 3");
  EXPECT_EQ(row(24), "Line 26");
  EXPECT_EQ(row(25), "tail");
  EXPECT_EQ(m->cursorRow, 25);
}

TEST(TextMode, BlinkingBrightWhiteAndTheRenderedCells) {
  auto m = std::make_unique<Machine>();
  ::testing::internal::CaptureStdout();
  SetTextMode(*m);
  // 31 is 16 + 15: the 16 asks for blinking and is stored as bit 7 of the cell's attribute, and 15
  // stays in the low bits, giving 0x8F.
  SetTextColour(*m, 31);
  Locate(*m, 12, 6);
  PrintText(*m, "T", false);
  SetTextColour(*m, 8);
  PrintText(*m, "d", false);
  ::testing::internal::GetCapturedStdout();
  // The screen array counts from 0 with 80 cells to a row, so row 12, column 6 is at 11 * 80 + 5.
  const TextCell& t = m->textScreen[11 * 80 + 5];
  EXPECT_EQ(t.ch, 'T');
  EXPECT_EQ(t.attr, 0x8F);
  EXPECT_EQ(m->textScreen[11 * 80 + 6].attr, 0x08);
  auto image = std::make_unique<ScreenImage>();
  RenderScreen(*m, *image, true);
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 200);
  // Row 1 of 'T' has ink in its cell at pixel row 89.
  auto inkInCell = [&](int col, int row) {
    int ink = 0;
    for (int y = 0; y < 8; ++y) {
      // Counts any pixel that isn't black as ink, which works because both cells have a black
      // background.
      for (int x = 0; x < 8; ++x) ink += image->pixels[(row * 8 + y) * 640 + col * 8 + x] != 0;
    }
    return ink;
  };
  EXPECT_GT(inkInCell(5, 11), 0);
  RenderScreen(*m, *image, false);
  EXPECT_EQ(inkInCell(5, 11), 0);  // blinking text is dark in the off phase
  EXPECT_GT(inkInCell(6, 11), 0);  // the grey 'd' does not blink
}

TEST(Modes, GraphicsSwitchResetsEverythingAndNeedsADisplay) {
  GraphicsMachine g;
  Machine& m = *g.m;
  // Drawn on the last page, which is neither active nor visible, to show that the mode switch
  // clears the hidden pages too.
  SetPixel(m, 7, 3, 3, 9);
  SetPages(m, 4, 5);
  SetPaletteEntry(m, 2, 9);
  SetTextColour(m, 3);
  Locate(m, 10, 10);
  SetGraphicsMode(m);
  EXPECT_EQ(GetPixel(m, 7, 3, 3), 0);
  EXPECT_EQ(m.activePage, 0);
  EXPECT_EQ(m.visiblePage, 0);
  EXPECT_EQ(m.palette[2], 2);
  EXPECT_EQ(m.textColour, 15);
  EXPECT_EQ(m.cursorRow, 1);
  EXPECT_EQ(m.cursorCol, 1);

  // A backend without a display refuses the graphics mode.
  struct NoDisplay : QuietBackend {
    bool OpenGraphics(Machine&) override { return false; }
  } noDisplay;
  auto bare = std::make_unique<Machine>();
  bare->host = &noDisplay;
  // Caught by hand, not with EXPECT_THROW, because the error number is checked as well as the
  // type.
  try {
    SetGraphicsMode(*bare);
    FAIL() << "no display, no graphics mode";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, 5);
  }
}

TEST(Font, EveryPrintableCharacterHasItsOwnGlyph) {
  std::set<uint64_t> glyphs;  // each glyph's eight rows packed into one number
  for (int c = 32; c <= 126; ++c) {
    uint64_t rows = 0;
    int ink = 0;
    for (int r = 0; r < 8; ++r) {
      uint8_t bits = FontRow(static_cast<uint8_t>(c), r);
      // Eight rows of eight bits fill the 64-bit number exactly, so two glyphs share a value only
      // if every row is the same.
      rows = rows << 8 | bits;
      ink += __builtin_popcount(bits);
    }
    if (c == ' ') {
      EXPECT_EQ(ink, 0);
    } else {
      EXPECT_GT(ink, 0) << "character " << c;
    }
    glyphs.insert(rows);
  }
  // Codes 32 to 126 are 95 characters. The set drops duplicates, so a smaller count means that two
  // characters look alike.
  EXPECT_EQ(glyphs.size(), 95u);
  EXPECT_EQ(FontRow(200, 3), 0);
}

}  // namespace
}  // namespace qtod
