// The window's title, its icon, the paused banner and a hint's overlay.
#include "host/window_look.h"

#include <algorithm>
#include <string_view>

#include "machine/screen.h"

namespace qtod {

// The quarryman in his hard hat, as the sprite sheet has him.
const char* const kPlayerSpriteRows[8] = {
    "00EEEE00", "0EEEEEE0", "000FF000", "0BBBBBB0", "B00BB00B", "00999900", "00900900", "09900990",
};

// Pause is tested first, so a machine paused while the editor is on screen is titled as paused.
std::string WindowTitle(const Machine& m) {
  if (m.paused) return "Quarrytod - paused";
  if (m.hostScreen == HostScreen::Editor) return "Quarrytod - editor";
  return "Quarrytod";
}

HostPicture WindowIcon(int size) {
  HostPicture icon;
  icon.width = icon.height = size;
  icon.pixels.assign(static_cast<std::size_t>(size) * size, 0);
  // Integer division gives the side of one sprite pixel's square: 32 gives 4 and 64 gives 8. A
  // size such as 36 also gives 4, and the last 4 columns and rows then stay see-through.
  const int cell = size / 8;
  // Below 8 pixels there is no whole square per sprite pixel, so the picture is returned fully
  // see-through.
  if (cell < 1) return icon;
  for (int y = 0; y < 8 * cell; ++y) {
    for (int x = 0; x < 8 * cell; ++x) {
      const char digit = kPlayerSpriteRows[y / cell][x / cell];
      // The digits are hexadecimal with capital letters: '9' gives 9 and 'E' gives 14.
      const int colour = digit <= '9' ? digit - '0' : digit - 'A' + 10;
      if (colour != 0) {
        // The top byte is the alpha, set here to opaque; skipped pixels keep the 0 they were
        // filled with.
        icon.pixels[static_cast<std::size_t>(y) * size + x] = 0xFF000000u | StandardColour(colour);
      }
    }
  }
  return icon;
}

// The longest line sets the width and shorter ones are left-aligned. "PAUSED" gives 6 * 8 + 8 = 56
// by 16 pixels; an empty list still gives a framed box of 8 by 8.
HostPicture TextBanner(const std::vector<std::string>& lines) {
  constexpr int kMargin = 4;  // blue around the letters, inside the frame
  const uint32_t ink = 0xFF000000u | StandardColour(15);
  const uint32_t paper = 0xFF000000u | StandardColour(1);
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  HostPicture b;
  b.width = static_cast<int>(longest) * 8 + 2 * kMargin;
  b.height = static_cast<int>(lines.size()) * 8 + 2 * kMargin;
  b.pixels.assign(static_cast<std::size_t>(b.width) * b.height, paper);
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      if (x == 0 || y == 0 || x == b.width - 1 || y == b.height - 1) {
        b.pixels[static_cast<std::size_t>(y) * b.width + x] = ink;
      }
    }
  }
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const std::string& line = lines[row];
    for (std::size_t i = 0; i < line.size(); ++i) {
      for (int r = 0; r < 8; ++r) {
        // The cast keeps characters above 127 from becoming negative where char is signed.
        const uint8_t bits = FontRow(static_cast<uint8_t>(line[i]), r);
        for (int c = 0; c < 8; ++c) {
          // The highest bit is the leftmost pixel of the glyph row.
          if (bits & (0x80 >> c)) {
            const int x = kMargin + static_cast<int>(i) * 8 + c;
            const int y = kMargin + static_cast<int>(row) * 8 + r;
            b.pixels[static_cast<std::size_t>(y) * b.width + x] = ink;
          }
        }
      }
    }
  }
  return b;
}

HostPicture PausedBanner() {
  return TextBanner({"PAUSED"});
}

HostPicture OverlayPicture(const HostOverlay& overlay) {
  HostPicture o;
  o.width = kScreenWidth;
  o.height = kScreenHeight;
  o.pixels.assign(static_cast<std::size_t>(o.width) * o.height, 0);
  // The way: a yellow frame inside each cell, so the tile still shows through.
  const uint32_t way = 0xFF000000u | StandardColour(14);
  bool wayAtTop = false;
  for (const auto& [cx, cy] : overlay.cells) {
    // Cells off the screen are skipped before they can write outside the pixels or influence where
    // the text goes.
    if (cx < 0 || cy < 0 || cx >= kScreenWidth / 8 || cy >= kScreenHeight / 8) continue;
    // Rows 0 to 7 are the top 64 pixel rows; one framed cell there sends the text to the foot.
    if (cy < 8) wayAtTop = true;
    for (int y = 1; y < 7; ++y) {
      for (int x = 1; x < 7; ++x) {
        // The ring runs through pixels 1 and 6 of the cell, so frames of neighbouring cells stay
        // two pixels apart.
        if (x == 1 || y == 1 || x == 6 || y == 6) {
          o.pixels[static_cast<std::size_t>(cy * 8 + y) * o.width + cx * 8 + x] = way;
        }
      }
    }
  }
  // Without this return an empty hint would still draw TextBanner's 8 by 8 box.
  if (overlay.lines.empty()) return o;
  // The text at the top of the play view, or at its foot when the way runs there.
  const HostPicture text = TextBanner(overlay.lines);
  // A banner larger than the screen is cut at its right and bottom edges, which keeps the copy
  // below within both pictures.
  const int w = std::min(text.width, o.width), h = std::min(text.height, o.height);
  const int left = (o.width - w) / 2;
  // Two lines make a banner 24 high, so at the foot it starts at 160 - 4 - 24 = 132 and leaves 4
  // rows free beneath it.
  const int top = wayAtTop ? std::max(0, kPlayViewHeight - 4 - h) : 4;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The banner is opaque and replaces any cell frames under it. Its rows are stepped by its
      // full width, even when w is cut.
      o.pixels[static_cast<std::size_t>(top + y) * o.width + left + x] =
          text.pixels[static_cast<std::size_t>(y) * text.width + x];
    }
  }
  return o;
}

}  // namespace qtod
