// The level editor's state: cursor, current tile, draw mode, counts and the level
// being edited.
#pragma once

#include <cstdint>
#include <string>

namespace qtod {

struct EditorState {
  int16_t CursorCol = 1;
  int16_t CursorRow = 1;
  char CurrentTile = '.';
  int16_t DrawMode = 0;
  int16_t PlayersPlaced = 0;
  int16_t EnemiesPlaced = 0;
  int16_t TeleporterCount = 0;
  std::string EditorLevel = "..";
  std::string XText = "  ";
  std::string YText = "  ";
  std::string FKeyTiles = ".@!#$%^*(&";
  int16_t LegendSuppressed = 0;
  std::string EditorFileName;
};

}  // namespace qtod
