// What the window shows besides the screen, made without SDL so it can be tested:
// its title, which names the part of the program on screen, its icon, drawn from
// the player's sprite, the "PAUSED" banner laid over the picture while paused, and
// the overlay of a hint.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace qtod {

// "Quarrytod", "Quarrytod - editor" or "Quarrytod - paused".
std::string WindowTitle(const Machine& m);

// A small picture as 0xAARRGGBB pixels, row by row.
struct HostPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// The player's 8 by 8 sprite as colour digits, row by row (0 is see-through).
extern const char* const kPlayerSpriteRows[8];

// The window icon, size by size pixels (a multiple of 8: 32 and 64 are used): the
// player's sprite, each of its pixels a square, black see-through.
HostPicture WindowIcon(int size);

// Lines in the text font, white on dark blue with a frame.
HostPicture TextBanner(const std::vector<std::string>& lines);
// The banner "PAUSED".
HostPicture PausedBanner();

// How many pixel rows of the screen the play view takes (the status strip below).
constexpr int kPlayViewHeight = 160;
// A hint's overlay as a screen-sized picture, see-through where it shows nothing:
// the way's cells framed, the text in a banner at the top of the play view (at its
// foot when the way runs along the top).
HostPicture OverlayPicture(const HostOverlay& overlay);

}  // namespace qtod
