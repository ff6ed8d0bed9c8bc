// The movement rules shared by the player and the enemies: one step of at most one
// cell in the direction letter held in the movement registers, with walking,
// climbing, hanging, falling, holes that close behind a figure leaving them
// downward, and invisible walls that turn solid at the first contact.
#include "game/game.h"
#include "game/play_cell.h"
#include "game/tile_classes.h"

namespace qtod {

namespace {

// The step's helpers take the movement state by reference: it is the same for the
// whole step.
void RevealAt(const MovementState& p, int column, int row) {
  if (!IsOnGrid(column, row)) return;
  if (p.level.TerrainBoard[row][column] != tile::kInvisWall) return;
  SetPlayCell(p, column, row, tile::kSolWall);
}

// The mover's place and direction during a step. They live here rather than in the
// registers, which the step reads at its start and writes at its end, so that the
// drawing of a changed cell in between does not make every test read them again.
struct Mover {
  int col;
  int row;
  Direction dir;
};

void WalkSideways(const MovementState& p, Mover& m, char own, char below, int step, int limit) {
  if (!IsHolding(own) && !IsFooting(below)) {
    m.dir = Direction::kDown;
    return;
  }
  RevealAt(p, m.col, m.row + 1);
  if (m.col == limit) return;
  const int beside = m.col + step;
  if (IsBlocking(p.level.TerrainBoard[m.row][beside])) {
    m.dir = Direction::kStand;
    RevealAt(p, beside, m.row);
  } else {
    m.col = beside;
  }
}

void Climb(const MovementState& p, Mover& m, char own) {
  const char above = p.level.TerrainBoard[m.row - 1][m.col];
  // An exit ladder cannot be climbed while it is still hidden.
  if (!IsClimbable(own) || IsBlocking(above) ||
      (own == tile::kExitLadder && p.game.ExitShown == 0)) {
    m.dir = Direction::kStand;
    RevealAt(p, m.col, m.row - 1);
    return;
  }
  m.row -= 1;
}

void GoDown(const MovementState& p, Mover& m, char own, char below) {
  const BoardGrid& terrain = p.level.TerrainBoard;
  if (!IsLeavableDownward(own)) return;
  if (IsBlocking(below)) {
    RevealAt(p, m.col, m.row + 1);
    m.dir = Direction::kStand;
  } else {
    m.row += 1;
    // A catwalk catches a figure that falls into it out of open space or a hole;
    // the cell left is the own cell, the new one the cell below.
    if ((own == tile::kBlank || own == tile::kHole) && below == tile::kCatwalk)
      m.dir = Direction::kStand;
  }
  // The hole above closes, whether the figure has just left it or stands under it.
  if (terrain[m.row - 1][m.col] == tile::kHole) SetPlayCell(p, m.col, m.row - 1, tile::kDigWall);
}

void Stand(const MovementState& p, Mover& m, char own, char below) {
  if (IsHolding(own) || IsFooting(below)) {
    m.dir = Direction::kStand;
    RevealAt(p, m.col, m.row + 1);
  } else {
    m.dir = Direction::kDown;
  }
}

}  // namespace

void RevealInvisibleWall(const MovementState& p, int column, int row) {
  RevealAt(p, column, row);
}

void StepMover(const MovementState& p, int16_t& col, int16_t& row, Direction& dir) {
  Mover m{col, row, dir};
  // A figure is always inside the level; a position outside it is left alone so
  // that no test ever reaches past the frame.
  if (IsOnLevel(m.col, m.row)) {
    const char own = p.level.TerrainBoard[m.row][m.col];
    const char below = p.level.TerrainBoard[m.row + 1][m.col];
    switch (m.dir) {
      case Direction::kLeft:
      case Direction::kRight:
        WalkSideways(p, m, own, below, m.dir == Direction::kLeft ? -1 : +1,
                     m.dir == Direction::kLeft ? 1 : kBoardSize);
        break;
      case Direction::kUp:
        Climb(p, m, own);
        break;
      case Direction::kDown:
        GoDown(p, m, own, below);
        break;
      case Direction::kStand:
        Stand(p, m, own, below);
        break;
      default:
        break;
    }
  }
  GameState& g = p.game;
  g.MoveCol = static_cast<int16_t>(m.col);
  g.MoveRow = static_cast<int16_t>(m.row);
  g.MoveDir = m.dir;
  col = g.MoveCol;
  row = g.MoveRow;
  dir = g.MoveDir;
}

void MoveOneStep(const MovementState& p) {
  GameState& g = p.game;
  StepMover(p, g.MoveCol, g.MoveRow, g.MoveDir);
}

}  // namespace qtod
