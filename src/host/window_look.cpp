// The window's title, its icon and the paused banner.
#include "host/window_look.h"

#include <string_view>

#include "machine/screen.h"

namespace qtod {

// The quarryman in his hard hat, as the sprite sheet has him.
const char* const kPlayerSpriteRows[8] = {
    "00EEEE00", "0EEEEEE0", "000FF000", "0BBBBBB0", "B00BB00B", "00999900", "00900900", "09900990",
};

std::string WindowTitle(const Machine& m) {
  if (m.paused) return "Quarrytod - paused";
  if (m.hostScreen == HostScreen::Editor) return "Quarrytod - editor";
  return "Quarrytod";
}

HostPicture WindowIcon(int size) {
  HostPicture icon;
  icon.width = icon.height = size;
  icon.pixels.assign(static_cast<std::size_t>(size) * size, 0);
  const int cell = size / 8;
  if (cell < 1) return icon;
  for (int y = 0; y < 8 * cell; ++y) {
    for (int x = 0; x < 8 * cell; ++x) {
      const char digit = kPlayerSpriteRows[y / cell][x / cell];
      const int colour = digit <= '9' ? digit - '0' : digit - 'A' + 10;
      if (colour != 0) {
        icon.pixels[static_cast<std::size_t>(y) * size + x] = 0xFF000000u | StandardColour(colour);
      }
    }
  }
  return icon;
}

HostPicture PausedBanner() {
  constexpr std::string_view kWord = "PAUSED";
  constexpr int kMargin = 4;  // blue around the letters, inside the frame
  const uint32_t ink = 0xFF000000u | StandardColour(15);
  const uint32_t paper = 0xFF000000u | StandardColour(1);
  HostPicture b;
  b.width = static_cast<int>(kWord.size()) * 8 + 2 * kMargin;
  b.height = 8 + 2 * kMargin;
  b.pixels.assign(static_cast<std::size_t>(b.width) * b.height, paper);
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      if (x == 0 || y == 0 || x == b.width - 1 || y == b.height - 1) {
        b.pixels[static_cast<std::size_t>(y) * b.width + x] = ink;
      }
    }
  }
  for (std::size_t i = 0; i < kWord.size(); ++i) {
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = FontRow(static_cast<uint8_t>(kWord[i]), r);
      for (int c = 0; c < 8; ++c) {
        if (bits & (0x80 >> c)) {
          const int x = kMargin + static_cast<int>(i) * 8 + c;
          b.pixels[static_cast<std::size_t>(kMargin + r) * b.width + x] = ink;
        }
      }
    }
  }
  return b;
}

}  // namespace qtod
