// The flood from the player's start over the board's movement classes.
#include "level/level_reach.h"

#include <array>
#include <deque>

#include "level/tiles.h"

namespace qtod {
namespace {

// A copy of the file's rows inside a frame of solid wall, so the flood can look one cell past any
// level cell without a bounds test.
struct Board {
  BoardGrid cell{};

  explicit Board(const LevelFileData& level) {
    for (auto& row : cell) row.fill(tile::kSolWall);
    for (int r = 1; r <= kBoardSize; ++r) {
      for (int c = 1; c <= kBoardSize; ++c) {
        const char t = level.rows[r].size() >= static_cast<std::size_t>(c) ? level.rows[r][c - 1]
                                                                           : tile::kBlank;
        // The start marks leave a Blank; a cell that is no tile counts as one too.
        cell[r][c] =
            (t == tile::kPlayer || t == tile::kEnemy || FindTile(t) == nullptr) ? tile::kBlank : t;
      }
    }
  }
  // Takes the column first, while the grid is stored row first.
  char At(int col, int row) const { return cell[row][col]; }
};

}  // namespace

std::vector<std::pair<int, int>> UnreachedGold(const LevelFileData& level) {
  const Board board(level);
  std::array<std::array<bool, kBoardGridSize>, kBoardGridSize> seen{};
  std::deque<std::pair<int, int>> todo;
  // A cell is marked when it is queued, so it is queued once and the flood ends. The level test
  // comes first because teleporter targets come unchecked from the file and would otherwise index
  // outside seen.
  auto visit = [&](int col, int row) {
    if (!IsOnLevel(col, row) || seen[row][col]) return;
    const char t = board.At(col, row);
    // Brick is let through because it can be dug; the sideways and upward steps below refuse
    // blocking cells themselves before calling.
    if (HasClass(t, kBlocks) && t != tile::kDigWall) return;
    if (HasClass(t, kDeadly)) return;
    seen[row][col] = true;
    todo.emplace_back(col, row);
  };
  // The start is sought in the file's rows, since Board has already turned it into a Blank.
  for (int r = 1; r <= kBoardSize; ++r) {
    for (int c = 1; c <= kBoardSize; ++c) {
      if (c <= static_cast<int>(level.rows[r].size()) && level.rows[r][c - 1] == tile::kPlayer)
        visit(c, r);
    }
  }
  while (!todo.empty()) {
    const auto [col, row] = todo.front();
    todo.pop_front();
    // A brick cell is only ever entered as a freshly dug hole.
    const char here = board.At(col, row) == tile::kDigWall ? tile::kHole : board.At(col, row);
    // The flood does not go on from an immediate exit.
    if (here == tile::kImmedExit) continue;
    if (here == tile::kTeleporter) {
      for (int k = 1; k <= kTeleporterSlots; ++k) {
        if (level.teleporterCol[k] != col || level.teleporterRow[k] != row) continue;
        // Slots pair as 1 with 2, 3 with 4 and so on: slot 3 gives 4, slot 4 gives 3.
        const int partner = k % 2 == 1 ? k + 1 : k - 1;
        if (partner <= kTeleporterSlots)
          visit(level.teleporterCol[partner], level.teleporterRow[partner]);
      }
    }
    const char below = board.At(col, row + 1);
    const bool held = HasClass(here, kHolds) || HasClass(below, kFooting);
    // With nothing to hold and no footing below, the one way on is straight down, so sideways
    // steps are not tried.
    if (!held) {
      visit(col, row + 1);
      continue;
    }
    for (int side : {-1, 1}) {
      const char beside = board.At(col + side, row);
      if (!HasClass(beside, kBlocks)) visit(col + side, row);
      // Digging the brick under the cell beside, then stepping over into the hole.
      if (!HasClass(beside, kStopsDigging) && board.At(col + side, row + 1) == tile::kDigWall)
        visit(col + side, row + 1);
    }
    // Climbing depends on the cell being left, so the top of a ladder still leads into the open
    // cell above it.
    if (HasClass(here, kClimbable) && !HasClass(board.At(col, row - 1), kBlocks))
      visit(col, row - 1);
    // A held player may also go down by choice, where his cell allows it and the one below does
    // not block.
    if (HasClass(here, kLeavableDown) && !HasClass(below, kBlocks)) visit(col, row + 1);
  }
  std::vector<std::pair<int, int>> unreached;
  for (int r = 1; r <= kBoardSize; ++r) {
    for (int c = 1; c <= kBoardSize; ++c) {
      // Scanning row by row gives the reading order; with no player nothing is seen and all the
      // gold is listed.
      if (board.At(c, r) == tile::kGold && !seen[r][c]) unreached.emplace_back(c, r);
    }
  }
  return unreached;
}

}  // namespace qtod
