// The level editor's state: cursor, current tile, draw mode, counts and the level
// being edited.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "editor/editor_keys.h"
#include "game/game_state.h"
#include "level/tiles.h"

namespace qtod {

struct EditorState {
  int16_t CursorCol = 1;
  int16_t CursorRow = 1;
  char CurrentTile = tile::kBlank;
  int16_t DrawMode = 0;
  int16_t PlayersPlaced = 0;
  int16_t EnemiesPlaced = 0;
  int16_t TeleporterCount = 0;
  std::string EditorLevel = "..";
  std::string XText = "  ";
  std::string YText = "  ";
  std::string FKeyTiles{editor_keys::kFunctionKeyTiles};
  int16_t LegendSuppressed = 0;
  std::string EditorFileName;
};

// Every field of a EditorState under its own name, in order, for the state dump and
// the tests' reader of it: f(name, field) for each. A field added to the struct
// gets its line here (a test holds the count of lines to the struct's fields).
template <class S, class F>
requires std::is_same_v<std::remove_const_t<S>, EditorState>
void VisitFields(S& e, F&& f) {
  f("CursorCol", e.CursorCol);
  f("CursorRow", e.CursorRow);
  f("CurrentTile", e.CurrentTile);
  f("DrawMode", e.DrawMode);
  f("PlayersPlaced", e.PlayersPlaced);
  f("EnemiesPlaced", e.EnemiesPlaced);
  f("TeleporterCount", e.TeleporterCount);
  f("EditorLevel", e.EditorLevel);
  f("XText", e.XText);
  f("YText", e.YText);
  f("FKeyTiles", e.FKeyTiles);
  f("LegendSuppressed", e.LegendSuppressed);
  f("EditorFileName", e.EditorFileName);
}

// What the editor's commands work on, and all they reach: the machine, the shell's
// page windows, the display's pictures and window onto the board, the board being
// edited and the editor's own state. It holds no play variables. Like the movement
// rules' MovementState it is a view onto the program's state, taken by value; it
// stands for the display's part wherever a display or services routine wants one.
// Only the session (RunEditor, EditorStep, TestPlay), which plays the board and
// shows the page viewer, is given play's part beside the editor's state.
struct EditorPart {
  EditorPart(DisplayPart& below, LevelState& level, EditorState& editor)
      : machine(below.machine),
        shell(below.shell),
        display(below.display),
        level(level),
        editor(editor),
        below(below) {}
  // The program's state, or any part that holds the display's, a level and an editor.
  template <class Whole>
  requires std::is_base_of_v<DisplayPart, Whole> && requires(Whole& w) {
    w.level;
    w.editor;
  }
  EditorPart(Whole& whole)  // NOLINT(google-explicit-constructor)
      : EditorPart(whole, whole.level, whole.editor) {}

  operator DisplayPart&() const { return below; }  // NOLINT(google-explicit-constructor)

  Machine& machine;
  ShellState& shell;
  DisplayState& display;
  LevelState& level;
  EditorState& editor;
  DisplayPart& below;
};

}  // namespace qtod
