// The window's title for each screen, its icon drawn from the player's sprite at
// 32 and 64 pixels, and the paused banner.
#include "host/window_look.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "machine/screen.h"

namespace qtod {
namespace {

TEST(WindowLook, TheTitleNamesTheScreen) {
  Machine m;
  EXPECT_EQ(WindowTitle(m), "Quarrytod");
  m.hostScreen = HostScreen::Editor;
  EXPECT_EQ(WindowTitle(m), "Quarrytod - editor");
  m.paused = true;
  EXPECT_EQ(WindowTitle(m), "Quarrytod - paused");
  m.hostScreen = HostScreen::Game;
  EXPECT_EQ(WindowTitle(m), "Quarrytod - paused");
}

TEST(WindowLook, TheIconIsThePlayersSpriteAsTheArtHasIt) {
  // The icon's rows are the sprite "*" of the game's art, not a copy that drifts.
  std::ifstream art(std::string(QTOD_SOURCE_DIR) + "/assets/art/sprites.txt");
  std::string line;
  while (std::getline(art, line) && line.rfind("sprite * ", 0) != 0) {
  }
  ASSERT_TRUE(art) << "no player sprite in sprites.txt";
  for (int r = 0; r < 8; ++r) {
    ASSERT_TRUE(std::getline(art, line));
    EXPECT_EQ(line, kPlayerSpriteRows[r]) << "row " << r;
  }

  const uint32_t yellow = 0xFF000000u | StandardColour(14);
  const uint32_t white = 0xFF000000u | StandardColour(15);
  for (int size : {32, 64}) {
    const HostPicture icon = WindowIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    ASSERT_EQ(icon.pixels.size(), static_cast<size_t>(size * size));
    const int cell = size / 8;
    auto at = [&](int x, int y) { return icon.pixels[static_cast<size_t>(y) * size + x]; };
    // Each sprite pixel is a whole square: the hat's pixel (2, 0) in yellow, the
    // face's (3, 2) in white, and the black corner see-through.
    for (int d = 0; d < cell; ++d) {
      EXPECT_EQ(at(2 * cell + d, d), yellow) << size;
      EXPECT_EQ(at(3 * cell + d, 2 * cell + cell - 1 - d), white) << size;
      EXPECT_EQ(at(d, d), 0u) << size;
    }
    EXPECT_EQ(at(2 * cell - 1, 0), 0u) << size;  // just left of the hat
  }
}

TEST(WindowLook, TheBannerSpellsPausedInTheTextFont) {
  const HostPicture b = PausedBanner();
  ASSERT_EQ(b.width, 6 * 8 + 8);
  ASSERT_EQ(b.height, 16);
  const uint32_t ink = 0xFF000000u | StandardColour(15);
  // The letter P's top row in the font, at the banner's margin.
  const uint8_t top = FontRow('P', 0);
  ASSERT_NE(top, 0);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(b.pixels[4 * b.width + 4 + c] == ink, (top & (0x80 >> c)) != 0) << c;
  }
  EXPECT_EQ(b.pixels[0], ink);                                        // the frame
  EXPECT_EQ(b.pixels[b.width + 1], 0xFF000000u | StandardColour(1));  // the paper
}

// A hint's overlay frames the way's cells and puts its text at the top of the play
// view, or at its foot when the way runs along the top; the rest is see-through.
TEST(WindowLook, TheHintOverlayFramesTheWayAndKeepsTheTextOffIt) {
  const uint32_t ink = 0xFF000000u | StandardColour(15);
  const uint32_t way = 0xFF000000u | StandardColour(14);
  auto at = [](const HostPicture& o, int x, int y) { return o.pixels[y * o.width + x]; };
  HostOverlay low;
  low.lines = {"Dig here"};
  low.cells = {{10, 15}};
  const HostPicture a = OverlayPicture(low);
  ASSERT_EQ(a.width, 320);
  ASSERT_EQ(a.height, 200);
  EXPECT_EQ(at(a, 10 * 8 + 1, 15 * 8 + 1), way);
  EXPECT_EQ(at(a, 10 * 8 + 3, 15 * 8 + 3), 0u);  // the tile shows inside the frame
  EXPECT_EQ(at(a, 0, 100), 0u);
  const int left = (320 - (8 * 8 + 8)) / 2;
  EXPECT_EQ(at(a, left, 4), ink);  // the banner's frame, near the top

  HostOverlay high = low;
  high.cells = {{10, 2}};
  const HostPicture b = OverlayPicture(high);
  EXPECT_EQ(at(b, left, 4), 0u);
  EXPECT_EQ(at(b, left, kPlayViewHeight - 4 - 16), ink);
}

}  // namespace
}  // namespace qtod
