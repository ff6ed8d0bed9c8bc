// Cutting the sprite sheet: every rectangle lands in its own buffer, and page 0 is
// left blank and shown under the default palette.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "display/display.h"
#include "machine/screen.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using HeadlessProgram = testing::HeadlessState<DisplayPart>;
using testing::SheetPixel;
using testing::WorkDir;

// Puts the buffer at (0, 0) of page 4 and compares it with the sheet rectangle.
void ExpectCapture(DisplayPart& p, std::span<const uint16_t> buffer, int x1, int y1, int x2, int y2,
                   const std::string& what) {
  Machine& m = p.machine;
  // Both corners belong to the rectangle, hence the + 1: columns 0 to 101 make a width of 102.
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  // A captured image starts with its width and height, ahead of the pixels. These are asserted
  // first because PutImage draws by them, and a wrong size would make the pixel comparison
  // meaningless.
  ASSERT_EQ(buffer[0], w) << what;
  ASSERT_EQ(buffer[1], h) << what;
  // Page 4 serves as scratch space and is cleared each time, so that nothing of the buffer drawn
  // before can pass for part of this one. The helper leaves page 4 active and visible.
  SetPages(m, 4, 4);
  ClearScreen(m);
  PutImage(m, 0, 0, buffer);
  int wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) wrong += GetPixel(m, 4, x, y) != SheetPixel(x1 + x, y1 + y);
  }
  EXPECT_EQ(wrong, 0) << what;
}

// Writes the sheet and enters graphics mode but does not cut. Each test calls CutSpriteSheet
// itself, which lets it first dirty the page or damage a plane file.
class SpriteSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSheet(dir);
    SetGraphicsMode(hp.m());
  }
  WorkDir dir;
  HeadlessProgram hp;
};

TEST_F(SpriteSheet, PanelsStripsAndIndicatorsLandInTheirBuffers) {
  CutSpriteSheet(*hp);
  DisplayState& d = hp->display;
  ExpectCapture(*hp, d.LevelDonePanel, 0, 106, 101, 152, "LevelDonePanel");
  ExpectCapture(*hp, d.GameOverPanel, 0, 153, 101, 199, "GameOverPanel");
  ExpectCapture(*hp, d.OptionsPanel, 102, 81, 218, 199, "OptionsPanel");
  ExpectCapture(*hp, d.GameStatusStrip, 0, 41, 319, 80, "GameStatusStrip");
  ExpectCapture(*hp, d.EditorStatusStrip, 0, 0, 319, 39, "EditorStatusStrip");
  // This rectangle lies inside the editor strip's rows 0 to 39, so the same sheet pixels must end
  // up in two buffers.
  ExpectCapture(*hp, d.WallWalkFlagOff, 78, 29, 112, 35, "WallWalkFlagOff");
  ExpectCapture(*hp, d.WallWalkFlagOn, 228, 175, 262, 181, "WallWalkFlagOn");
  ExpectCapture(*hp, d.DrawModeOff, 228, 159, 254, 165, "DrawModeOff");
  ExpectCapture(*hp, d.DrawModeOn, 228, 167, 254, 173, "DrawModeOn");
}

TEST_F(SpriteSheet, TileSpritesFollowTheCaptureOrder) {
  CutSpriteSheet(*hp);
  // Capture step n fills TileSprites[n - 1].
  const std::vector<std::pair<int, int>> squares = {
      {272, 184}, {280, 184}, {288, 184}, {296, 184}, {304, 184}, {312, 184},
      {272, 192}, {280, 192}, {288, 192}, {296, 192}, {304, 192}, {312, 192},
      {288, 160}, {296, 160}, {304, 160}, {312, 160}, {272, 160}, {272, 168},
      {280, 168}, {288, 168}, {296, 168}, {304, 168}, {312, 168}, {272, 176},
      {280, 176}, {288, 176}, {296, 176}, {304, 176}, {312, 176}, {280, 160},
  };
  // Stops the test before the loop could index past the end of the list.
  ASSERT_EQ(squares.size(), static_cast<size_t>(kTileSpriteCount));
  for (int i = 0; i < kTileSpriteCount; ++i) {
    auto [x, y] = squares[i];
    // Each tile is an 8 by 8 square, so with inclusive corners the far one is 7 pixels on.
    ExpectCapture(*hp, hp->display.TileSprites[i], x, y, x + 7, y + 7,
                  "tile step " + std::to_string(i + 1));
  }
  // The tiles the drawing routines name are those buffers.
  EXPECT_EQ(SpriteFor(*hp, "@").data(), hp->display.TileSprites[0].data());
  // The closing parenthesis is captured in step 17 and so sits at index 16.
  EXPECT_EQ(SpriteFor(*hp, ")").data(), hp->display.TileSprites[16].data());
  EXPECT_EQ(SpriteFor(*hp, "B").data(), hp->display.TileSprites[29].data());
  // A dug hole has no square of its own; it shares index 10, the buffer of the empty cell.
  EXPECT_EQ(SpriteFor(*hp, "X").data(), hp->display.TileSprites[10].data());
}

TEST_F(SpriteSheet, LeavesPageZeroBlankUnderTheDefaultPalette) {
  Machine& m = hp.m();
  // Colour 9 is put there first so that the blank page found afterwards must be the work of the
  // cut, not the state it began with.
  FilledBox(m, 0, 0, 319, 199, 9);
  CutSpriteSheet(*hp);
  EXPECT_EQ(m.activePage, 0);
  EXPECT_EQ(m.visiblePage, 0);
  int lit = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) lit += GetPixel(m, 0, x, y) != 0;
  }
  EXPECT_EQ(lit, 0);
  // The default palette maps each colour number to itself.
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.palette[a], a);
}

TEST_F(SpriteSheet, UnreadablePlaneLeavesItsBitsClear) {
  // The sheet's plane 3 file has a wrong marker: page 0 was cleared first, so every
  // captured pixel lacks the value 8.
  dir.Write("sprsheet.bp4", testing::PlaneFile(SheetPixel, 3, 0x00));
  // The cut has to follow the overwriting of the plane file, since it reads the files at this
  // point.
  CutSpriteSheet(*hp);
  Machine& m = hp.m();
  SetPages(m, 4, 4);
  PutImage(m, 0, 0, hp->display.GameStatusStrip);
  int wrong = 0;
  for (int y = 0; y < 40; ++y) {
    // The strip begins at sheet row 41, so its row y is compared with row 41 + y. The mask 7 drops
    // the bit of the rejected plane: a sheet pixel of 13 must read 5.
    for (int x = 0; x < 320; ++x) wrong += GetPixel(m, 4, x, y) != (SheetPixel(x, 41 + y) & 7);
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace qtod
