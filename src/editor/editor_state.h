// The level editor's state: cursor, current tile, draw mode, counts and the level
// being edited.
#pragma once

#include <cstdint>
#include <string>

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

// What the editor works on: play's state below (the editor tries its level in
// play and views its pages) and the editor's own.
struct EditorPart : PlayPart {
  EditorState editor;
};

}  // namespace qtod
