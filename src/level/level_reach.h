// Where the player can go on a board as its file holds it, by a flood over the
// movement classes of the tile table: walking, climbing, hanging, falling, digging
// into the brick beside him and the teleporter pairs; enemies, the wall walk and the
// timing of holes are left out. The way it allows is a generous one, so gold it
// cannot reach no way reaches without the wall walk.
#pragma once

#include <utility>
#include <vector>

#include "level/level.h"

namespace qtod {

// The gold cells (column, row) the flood from the player's start does not reach, in
// reading order. A board without a player reaches nothing.
std::vector<std::pair<int, int>> UnreachedGold(const LevelFileData& level);

}  // namespace qtod
