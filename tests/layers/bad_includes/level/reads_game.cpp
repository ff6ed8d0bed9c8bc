// A level source that reaches into the game past the include stage, twice, beside
// includes that are allowed: its own folder's header by the stage and bare.
#include "../game/tile_classes.h"
#include "/src/game/game_state.h"
#include "level/level.h"
#include "level_state.h"
