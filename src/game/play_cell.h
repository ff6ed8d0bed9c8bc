// One cell of play: the rules change a cell on both boards at once and draw it on
// every play page that shows its row; the tick draws the figures at their cells.
#pragma once

#include <string_view>

#include "display/display.h"
#include "game/game.h"
#include "game/game_state.h"
#include "level/tiles.h"

namespace qtod {

inline void SetPlayCell(const MovementState& p, int column, int row, char tile) {
  p.level.Board[row][column] = tile;
  p.level.TerrainBoard[row][column] = tile;
  p.drawCell(column, row, tile);
}

// The enemy slots in use, never more than the table holds.
inline int EnemySlotsInUse(const PlayPart& p) {
  const int count = p.level.EnemyCount;
  return count < 0 ? 0 : count > kEnemySlots ? kEnemySlots : count;
}

// What a shown tile looks like in play: the tile itself, or a Blank for a tile
// without a picture (the blanks of a short row in a hand-made file), so that such
// a cell never keeps an old picture or a figure that has left it.
constexpr char PictureOf(char tile) {
  return SheetSquareOf(tile) < 0 ? tile::kBlank : tile;
}

// The picture of a cell's shown tile, or a space (no sprite) for a position off
// the board, so that a stale position never reads outside it.
inline char ShownAt(const PlayPart& p, int column, int row) {
  if (!IsOnGrid(column, row)) return ' ';
  return PictureOf(p.level.Board[row][column]);
}

// Draws a character at the screen cell of a board position on the active page; a
// cell that would lie off the screen is not drawn.
inline void DrawAtCell(PlayPart& p, char c, int row, int col) {
  const int x = col - p.display.ViewLeft;
  const int y = row - p.display.ViewTop;
  if (x >= 0 && x < kTileColumns && y >= 0 && y < kTileRows) DrawTile(p, c, x, y);
}

}  // namespace qtod
