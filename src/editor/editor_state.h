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

// What the editor works on: play's state below (the editor tries its level in
// play and views its pages) and the editor's own.
struct EditorPart : PlayPart {
  EditorState editor;
};

}  // namespace qtod
