// A game header whose includes are all allowed.
#pragma once

#include "game/game_state.h"
#include "level/tiles.h"
#include "program.h"
