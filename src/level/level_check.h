// The level designer's check: what in a level file breaks the rules a level for
// play must keep (one player, at most six enemies, a teleporter table that matches
// the teleporter cells, gold to collect, a way out to row 1, tiles of the alphabet).
#pragma once

#include <string>
#include <vector>

#include "level/level.h"

namespace qtod {

// One line per rule broken, in the order of the checks; empty when the level passes.
std::vector<std::string> CheckLevel(const LevelFileData& level);

}  // namespace qtod
