// What changed on the screen since a window showed it: the cells the screen services
// mark, and the picture a window keeps, which must always equal what the screen
// shows while naming only the rectangles whose colours changed.
#include "machine/screen_changes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "machine/screen.h"

namespace qtod {

void PrintTo(const PictureRect& r, std::ostream* out) {
  *out << "{" << r.x << "," << r.y << " " << r.w << "x" << r.h << "}";
}

namespace {

using Rects = std::vector<PictureRect>;

// A machine in the graphics mode on the headless backend, and the picture a window
// showed of it, brought up to date once.
class ShownPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    host_ = MakeHeadlessBackend(HostOptions{}, error);
    m().host = host_.get();
    SetGraphicsMode(m());
    Update();
  }

  Machine& m() { return *m_; }

  // Brings the picture up to date, checks that it shows what the screen shows, and
  // returns the changed rectangles.
  Rects Update(bool blinkOn = true) {
    Rects rects = UpdateShownPicture(m(), *shown_, blinkOn);
    auto image = std::make_unique<ScreenImage>();
    RenderScreen(m(), *image, blinkOn);
    EXPECT_EQ(shown_->width, image->width);
    for (int i = 0; i < image->width * image->height; ++i) {
      if (StandardColour(shown_->colours[i]) != image->pixels[i]) {
        ADD_FAILURE() << "the picture differs from the screen at x " << i % image->width << ", y "
                      << i / image->width;
        break;
      }
    }
    return rects;
  }

  // An 8 by 8 image of one attribute.
  static std::vector<uint16_t> Tile(int attribute) {
    Machine scratch;
    scratch.mode = ScreenMode::Graphics;
    FilledBox(scratch, 0, 0, 7, 7, attribute);
    std::vector<uint16_t> buffer(ImageBufferWords(8, 8));
    CaptureImage(scratch, 0, 0, 7, 7, buffer);
    return buffer;
  }

  std::unique_ptr<HostBackend> host_;
  std::unique_ptr<Machine> m_ = std::make_unique<Machine>();
  std::unique_ptr<ShownPicture> shown_ = std::make_unique<ShownPicture>();
};

TEST_F(ShownPictureTest, ANewModeShowsTheWholePictureOnce) {
  SetTextMode(m());
  EXPECT_EQ(Update(), (Rects{{0, 0, 640, 200}}));
  EXPECT_EQ(Update(), Rects{});
  SetGraphicsMode(m());
  EXPECT_EQ(Update(), (Rects{{0, 0, 320, 200}}));
}

TEST_F(ShownPictureTest, OnlyTheCellsADrawingTouchedAreShownAgain) {
  struct Case {
    const char* what;
    void (*draw)(Machine&);
    Rects want;
  };
  static const std::vector<uint16_t> tile = Tile(12);
  const Case cases[] = {
      {"a tile on its cell", [](Machine& m) { PutImage(m, 16, 24, tile); }, {{16, 24, 8, 8}}},
      {"a tile across four cells", [](Machine& m) { PutImage(m, 13, 5, tile); }, {{8, 0, 16, 16}}},
      {"a pixel", [](Machine& m) { SetPixel(m, 0, 319, 199, 3); }, {{312, 192, 8, 8}}},
      {"a box over two cells in two places",
       [](Machine& m) {
         FilledBox(m, 0, 0, 15, 7, 2);
         FilledBox(m, 40, 100, 47, 115, 2);
       },
       {{0, 0, 16, 8}, {40, 96, 8, 24}}},
      {"a character",
       [](Machine& m) { Locate(m, 3, 5), PrintText(m, "A", false); },
       {{32, 16, 8, 8}}},
      {"display memory of row 100",
       [](Machine& m) {
         const uint8_t bytes[] = {0xFF, 0x0F};
         WriteDisplayMemory(m, 100 * kRowBytes + 3, bytes);
       },
       {{24, 96, 16, 8}}},
  };
  for (const Case& c : cases) {
    c.draw(m());
    EXPECT_EQ(Update(), c.want) << c.what;
  }
}

TEST_F(ShownPictureTest, DrawingWhatIsAlreadyShownChangesNothing) {
  const std::vector<uint16_t> tile = Tile(5);
  PutImage(m(), 80, 80, tile);
  Update();
  PutImage(m(), 80, 80, tile);
  FilledBox(m(), 200, 0, 250, 40, 0);
  EXPECT_EQ(Update(), Rects{});
  // Nor does a palette entry that no pixel uses.
  SetPaletteEntry(m(), 9, 1);
  EXPECT_EQ(Update(), Rects{});
}

TEST_F(ShownPictureTest, APaletteChangeShowsOnlyThePixelsOfThatAttribute) {
  FilledBox(m(), 0, 0, 319, 199, 3);
  FilledBox(m(), 100, 50, 131, 57, 10);
  Update();
  SetPaletteEntry(m(), 10, 4);
  EXPECT_EQ(Update(), (Rects{{96, 48, 40, 16}}));
  // The background (attribute 0) is nowhere: its colour changes nothing.
  SetTextColour(m(), 15, 1);
  EXPECT_EQ(Update(), Rects{});
}

TEST_F(ShownPictureTest, AHiddenPageShowsWhenItIsMadeVisibleAndOnlyWhereItDiffers) {
  // The same picture on pages 0 and 1, but for one cell of page 1.
  for (int page : {0, 1}) {
    SetActivePage(m(), page);
    FilledBox(m(), 0, 0, 319, 99, 6);
  }
  SetPages(m(), 0, 0);
  Update();
  SetActivePage(m(), 1);
  FilledBox(m(), 64, 64, 71, 71, 14);
  EXPECT_EQ(Update(), Rects{});  // drawn on a page that nobody sees
  SetPages(m(), 1, 1);
  EXPECT_EQ(Update(), (Rects{{64, 64, 8, 8}}));
  SetPages(m(), 0, 0);
  EXPECT_EQ(Update(), (Rects{{64, 64, 8, 8}}));
}

TEST_F(ShownPictureTest, TextCellsAndTheirBlinkingShowCellByCell) {
  ::testing::internal::CaptureStdout();
  SetTextMode(m());
  Update();
  Locate(m(), 2, 10);
  PrintText(m(), "ab", false);
  EXPECT_EQ(Update(), (Rects{{72, 8, 16, 8}}));
  SetTextColour(m(), 31);  // blinking bright white
  Locate(m(), 12, 6);
  PrintText(m(), "Hi", false);
  EXPECT_EQ(Update(), (Rects{{40, 88, 16, 8}}));
  // The blink turns: only the blinking cells change.
  EXPECT_EQ(Update(false), (Rects{{40, 88, 16, 8}}));
  EXPECT_EQ(Update(false), Rects{});
  EXPECT_EQ(Update(true), (Rects{{40, 88, 16, 8}}));
  EXPECT_TRUE(HasBlinkingText(m()));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "abHi");
}

TEST_F(ShownPictureTest, ScrollingTheTextScreenShowsEveryRowThatMoved) {
  SetTextMode(m());
  ::testing::internal::CaptureStdout();
  for (int i = 0; i < 26; ++i) PrintText(m(), "line " + std::to_string(i), true);
  ::testing::internal::GetCapturedStdout();
  Update();
  ::testing::internal::CaptureStdout();
  PrintText(m(), "one more", true);
  ::testing::internal::GetCapturedStdout();
  const Rects rects = Update();
  ASSERT_FALSE(rects.empty());
  // Every row moved up but the bottom one, which was blank before and is blank again.
  EXPECT_EQ(rects.front().y, 0);
  EXPECT_EQ(rects.back().y + rects.back().h, 192);
}

TEST_F(ShownPictureTest, ScatteredCellsComeInFewRectanglesThatCoverThemAll) {
  // Every other cell of every row: hundreds of single cells.
  for (int row = 0; row < 25; ++row) {
    for (int col = row % 2; col < 40; col += 2) SetPixel(m(), 0, col * 8 + 3, row * 8 + 3, 15);
  }
  const Rects rects = Update();
  EXPECT_LE(rects.size(), 48u);
  for (int row = 0; row < 25; ++row) {
    for (int col = row % 2; col < 40; col += 2) {
      const int x = col * 8 + 3, y = row * 8 + 3;
      bool covered = false;
      for (const PictureRect& r : rects) {
        covered = covered || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
      }
      EXPECT_TRUE(covered) << "cell " << col << ", " << row;
    }
  }
}

}  // namespace
}  // namespace qtod
