// The level designer's check: what in a level file breaks the rules a level for
// play must keep (one player, at most six enemies, a teleporter table that matches
// the teleporter cells, gold to collect, a way out to row 1, tiles of the alphabet),
// and what a level may hold but play trips over (a teleporter with no way on).
#pragma once

#include <string>
#include <vector>

#include "level/level.h"

namespace qtod {

// One line per rule broken, in the order of the checks; empty when the level passes.
std::vector<std::string> CheckLevel(const LevelFileData& level);

// One line per thing the level may hold but a player will trip over: a teleporter
// end that puts a player arriving at its partner where he cannot go on in the
// direction he came (he then stays on it and is sent back and forth every tick).
// Empty when there is none; a level with warnings is still a level.
std::vector<std::string> LevelWarnings(const LevelFileData& level);

}  // namespace qtod
