// The step of one mover through the movement rules, inline where the player's and
// the enemies' steps take it, for it is the inner step of all movement in play: the
// step's tests run on the true terrain with the mover's place in registers, and the
// cells it changes are written and drawn after them (movement.cpp).
#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/tile_classes.h"
#include "level/level_state.h"

namespace qtod {

// Writes and draws the cells a step changed, as the step held them (see Step).
void MakeStepChanges(const MovementState& p, int firstCell, char firstTile, int secondCell,
                     char secondTile);

namespace mover {

// The mover's place and direction during a step, and the cells it changes: two at
// most (the wall below and one beside or above, or the wall below and the hole
// above). No test of a step reads a cell the same step changes, so the changes are
// written and drawn once its tests are done: the tests then call nothing, and the
// mover's place stays in registers all through them. A change is held as its cell's
// offset in the grid plus one (0 for none) and the tile the cell becomes.
struct Step {
  const BoardGrid& terrain;
  int col;
  int row;
  Direction dir;
  int firstCell = 0;
  char firstTile = 0;
  int secondCell = 0;
  char secondTile = 0;

  void Change(int column, int r, char tile) {
    const int cell = r * kBoardGridSize + column + 1;
    if (firstCell == 0) {
      firstCell = cell;
      firstTile = tile;
    } else {
      secondCell = cell;
      secondTile = tile;
    }
  }
  // An invisible wall touched turns solid.
  void Reveal(int column, int r) {
    if (IsOnGrid(column, r) && terrain[r][column] == tile::kInvisWall) {
      Change(column, r, tile::kSolWall);
    }
  }
};

// kStep is -1 for "L" and +1 for "R", each walk its own code.
template <int kStep>
inline void WalkSideways(Step& s, char own, char below) {
  constexpr int kLimit = kStep < 0 ? 1 : kBoardSize;
  if (!IsHolding(own) && !IsFooting(below)) {
    s.dir = Direction::kDown;
    return;
  }
  s.Reveal(s.col, s.row + 1);
  if (s.col == kLimit) return;
  const int beside = s.col + kStep;
  if (IsBlocking(s.terrain[s.row][beside])) {
    s.dir = Direction::kStand;
    s.Reveal(beside, s.row);
  } else {
    s.col = beside;
  }
}

inline void Climb(Step& s, char own, bool exitShown) {
  const char above = s.terrain[s.row - 1][s.col];
  // An exit ladder cannot be climbed while it is still hidden.
  if (!IsClimbable(own) || IsBlocking(above) || (own == tile::kExitLadder && !exitShown)) {
    s.dir = Direction::kStand;
    s.Reveal(s.col, s.row - 1);
    return;
  }
  s.row -= 1;
}

inline void GoDown(Step& s, char own, char below) {
  if (!IsLeavableDownward(own)) return;
  if (IsBlocking(below)) {
    s.Reveal(s.col, s.row + 1);
    s.dir = Direction::kStand;
  } else {
    s.row += 1;
    // A catwalk catches a figure that falls into it out of open space or a hole;
    // the cell left is the own cell, the new one the cell below.
    if ((own == tile::kBlank || own == tile::kHole) && below == tile::kCatwalk)
      s.dir = Direction::kStand;
  }
  // The hole above closes, whether the figure has just left it or stands under it.
  if (s.terrain[s.row - 1][s.col] == tile::kHole) s.Change(s.col, s.row - 1, tile::kDigWall);
}

inline void Stand(Step& s, char own, char below) {
  if (IsHolding(own) || IsFooting(below)) {
    s.dir = Direction::kStand;
    s.Reveal(s.col, s.row + 1);
  } else {
    s.dir = Direction::kDown;
  }
}

}  // namespace mover

// One step of a mover (the player or an enemy): its place and direction go into the
// movement registers, MoveOneStep's rules move them, and they are taken back.
inline void StepMover(const MovementState& p, int16_t& col, int16_t& row, Direction& dir) {
  GameState& g = p.game;
  mover::Step s{p.level.TerrainBoard, col, row, dir};
  // A figure is always inside the level; a position outside it is left alone so
  // that no test ever reaches past the frame.
  if (IsOnLevel(s.col, s.row)) {
    const char own = s.terrain[s.row][s.col];
    const char below = s.terrain[s.row + 1][s.col];
    switch (s.dir) {
      case Direction::kLeft:
        mover::WalkSideways<-1>(s, own, below);
        break;
      case Direction::kRight:
        mover::WalkSideways<+1>(s, own, below);
        break;
      case Direction::kUp:
        mover::Climb(s, own, g.ExitShown != 0);
        break;
      case Direction::kDown:
        mover::GoDown(s, own, below);
        break;
      case Direction::kStand:
        mover::Stand(s, own, below);
        break;
      default:
        break;
    }
  }
  g.MoveCol = static_cast<int16_t>(s.col);
  g.MoveRow = static_cast<int16_t>(s.row);
  g.MoveDir = s.dir;
  col = static_cast<int16_t>(s.col);
  row = static_cast<int16_t>(s.row);
  dir = s.dir;
  if (s.firstCell != 0) MakeStepChanges(p, s.firstCell, s.firstTile, s.secondCell, s.secondTile);
}

}  // namespace qtod
