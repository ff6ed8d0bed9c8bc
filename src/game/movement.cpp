// The movement rules shared by the player and the enemies: one step of at most one
// cell in the direction letter held in the movement registers, with walking,
// climbing, hanging, falling, holes that close behind a figure leaving them
// downward, and invisible walls that turn solid at the first contact.
#include "game/game.h"
#include "game/play_cell.h"
#include "game/tile_classes.h"

namespace qtod {

void RevealInvisibleWall(MovementState p, int column, int row) {
  if (!IsOnGrid(column, row)) return;
  if (p.level.TerrainBoard[row][column] != tile::kInvisWall) return;
  SetPlayCell(p, column, row, tile::kSolWall);
}

namespace {

void WalkSideways(MovementState p, char own, char below, int step, int limit) {
  GameState& g = p.game;
  if (!IsHolding(own) && !IsFooting(below)) {
    g.MoveDir = 'D';
    return;
  }
  RevealInvisibleWall(p, g.MoveCol, g.MoveRow + 1);
  if (g.MoveCol == limit) return;
  const int beside = g.MoveCol + step;
  if (IsBlocking(p.level.TerrainBoard[g.MoveRow][beside])) {
    g.MoveDir = 'S';
    RevealInvisibleWall(p, beside, g.MoveRow);
  } else {
    g.MoveCol = static_cast<int16_t>(beside);
  }
}

void Climb(MovementState p, char own) {
  GameState& g = p.game;
  const char above = p.level.TerrainBoard[g.MoveRow - 1][g.MoveCol];
  // An exit ladder cannot be climbed while it is still hidden.
  if (!IsClimbable(own) || IsBlocking(above) || (own == tile::kExitLadder && g.ExitShown == 0)) {
    g.MoveDir = 'S';
    RevealInvisibleWall(p, g.MoveCol, g.MoveRow - 1);
    return;
  }
  g.MoveRow -= 1;
}

void GoDown(MovementState p, char own, char below) {
  GameState& g = p.game;
  const BoardGrid& terrain = p.level.TerrainBoard;
  if (!IsLeavableDownward(own)) return;
  if (IsBlocking(below)) {
    RevealInvisibleWall(p, g.MoveCol, g.MoveRow + 1);
    g.MoveDir = 'S';
  } else {
    g.MoveRow += 1;
    // A catwalk catches a figure that falls into it out of open space or a hole.
    const char left = terrain[g.MoveRow - 1][g.MoveCol];
    if ((left == tile::kBlank || left == tile::kHole) &&
        terrain[g.MoveRow][g.MoveCol] == tile::kCatwalk)
      g.MoveDir = 'S';
  }
  // The hole above closes, whether the figure has just left it or stands under it.
  if (terrain[g.MoveRow - 1][g.MoveCol] == tile::kHole)
    SetPlayCell(p, g.MoveCol, g.MoveRow - 1, tile::kDigWall);
}

void Stand(MovementState p, char own, char below) {
  GameState& g = p.game;
  if (IsHolding(own) || IsFooting(below)) {
    g.MoveDir = 'S';
    RevealInvisibleWall(p, g.MoveCol, g.MoveRow + 1);
  } else {
    g.MoveDir = 'D';
  }
}

}  // namespace

void MoveOneStep(MovementState p) {
  GameState& g = p.game;
  // A figure is always inside the level; a position outside it is left alone so
  // that no test ever reaches past the frame.
  if (!IsOnLevel(g.MoveCol, g.MoveRow)) return;
  const char own = p.level.TerrainBoard[g.MoveRow][g.MoveCol];
  const char below = p.level.TerrainBoard[g.MoveRow + 1][g.MoveCol];
  switch (g.MoveDir) {
    case 'L':
      WalkSideways(p, own, below, -1, 1);
      break;
    case 'R':
      WalkSideways(p, own, below, +1, kBoardSize);
      break;
    case 'U':
      Climb(p, own);
      break;
    case 'D':
      GoDown(p, own, below);
      break;
    case 'S':
      Stand(p, own, below);
      break;
    default:
      break;
  }
}

void StepMover(MovementState p, int16_t& col, int16_t& row, char& dir) {
  GameState& g = p.game;
  g.MoveCol = col;
  g.MoveRow = row;
  g.MoveDir = dir;
  MoveOneStep(p);
  col = g.MoveCol;
  row = g.MoveRow;
  dir = g.MoveDir;
}

}  // namespace qtod
