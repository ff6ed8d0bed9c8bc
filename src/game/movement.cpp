// The movement rules shared by the player and the enemies: one step of at most one
// cell in the direction letter held in the movement registers, with walking,
// climbing, hanging, falling, holes that close behind a figure leaving them
// downward, and invisible walls that turn solid at the first contact. The step's
// tests are inline in game/mover.h; here are the cells it changes, the uncovering
// of an invisible wall and the step on the registers themselves.
#include "game/game.h"
#include "game/mover.h"
#include "game/play_cell.h"
#include "game/tile_classes.h"

namespace qtod {

namespace {

void MakeChange(const MovementState& p, int cell, char tile) {
  SetPlayCell(p, (cell - 1) % kBoardGridSize, (cell - 1) / kBoardGridSize, tile);
}

}  // namespace

// The cells a step changed, on both boards and on screen, in the order it met them.
void MakeStepChanges(const MovementState& p, int firstCell, char firstTile, int secondCell,
                     char secondTile) {
  MakeChange(p, firstCell, firstTile);
  if (secondCell != 0) MakeChange(p, secondCell, secondTile);
}

void RevealInvisibleWall(const MovementState& p, int column, int row) {
  if (!IsOnGrid(column, row)) return;
  if (p.level.TerrainBoard[row][column] != tile::kInvisWall) return;
  SetPlayCell(p, column, row, tile::kSolWall);
}

void MoveOneStep(const MovementState& p) {
  GameState& g = p.game;
  StepMover(p, g.MoveCol, g.MoveRow, g.MoveDir);
}

}  // namespace qtod
