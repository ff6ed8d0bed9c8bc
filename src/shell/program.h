// The whole program-wide state in one plain struct: the machine it runs on and the
// variables of every part of the game. Routines are free functions over it.
#pragma once

#include "display/display_state.h"
#include "editor/editor_state.h"
#include "game/game_state.h"
#include "level/level_state.h"
#include "platform/machine.h"
#include "shell/shell_state.h"

namespace qtod {

struct Program {
  Machine machine;
  ShellState shell;
  DisplayState display;
  LevelState level;
  GameState game;
  EditorState editor;
};

}  // namespace qtod
