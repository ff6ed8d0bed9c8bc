// The level contact sheet: every level file of a run directory drawn whole.
#pragma once

#include <string>

#include "artlib/art_png.h"

namespace qtod::art {

// Draws every TOD00.SCR to TOD99.SCR found in dir, whole (40 by 40 tiles of 8 by 8
// pixels), five to a row in level order, each under its name. Tiles are drawn as
// the editor shows them: hidden exit ladders, invisible and fake walls, the player
// and the enemies in their own pictures. A line joins the two ends of every
// teleporter pair. Fails when no level file can be read.
bool LevelSheet(const Picture& sprites, const std::string& dir, RgbImage& out, std::string& error);

}  // namespace qtod::art
