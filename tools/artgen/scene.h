// The art sources and the small scene language that composes the game's three
// pictures from them: 8 by 8 sprites drawn as grids of colour digits, a 7-pixel-high
// font of our own, and scene files of drawing commands (boxes, text in the game's
// 8 by 8 font, sprites, tiled fills, enlarged text, inline pixel grids).
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "artlib/art_picture.h"

namespace qtod::art {

using Sprite = std::array<uint8_t, 64>;

struct FlashRect {
  int x1, y1, x2, y2;
};

struct ArtSources {
  std::map<std::string, Sprite> sprites;
  std::map<char, std::vector<std::string>> smallFont;  // rows of 'X' (ink) and '.' (paper)
};

// Loads sprites.txt and font7.txt from dir; false with a message "file:line: what".
bool LoadArtSources(const std::string& dir, ArtSources& out, std::string& error);

// Runs the scene file on pic. Areas marked with "flash" are added to flashes.
bool RunScene(const std::string& path, const ArtSources& src, Picture& pic,
              std::vector<FlashRect>& flashes, std::string& error);

}  // namespace qtod::art
