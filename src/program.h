// The whole program-wide state in one plain struct: the machine it runs on and the
// variables of every part of the game, for the shell, the state dump, the tools
// and the tests. Routines are free functions over it or over a part of it.
#pragma once

#include "editor/editor_state.h"

namespace qtod {

// Each part's state is built on the parts below it (services, display, play), so
// a routine takes the smallest of them that holds what it uses, and the whole
// program is passed to any of them; the editor's commands take an EditorPart, a
// view of the display's part, the level and the editor's state.
struct Program : PlayPart {
  EditorState editor;
};

}  // namespace qtod
