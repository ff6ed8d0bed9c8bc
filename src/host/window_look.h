// What the window shows besides the screen, made without SDL so it can be tested:
// its title, which names the part of the program on screen, its icon, drawn from
// the player's sprite, and the "PAUSED" banner laid over the picture while paused.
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

// The banner "PAUSED": the word in the text font, white on dark blue with a frame.
HostPicture PausedBanner();

}  // namespace qtod
