// Small play boards for the rule tests: a level built from rows of terrain
// characters, shown the way the level start shows them, inside the frame of
// solid wall, with the player and the enemies taken out of the rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "level/tiles.h"
#include "support/quiet_host.h"

namespace qtod::test {

// Both boards all Blank inside the frame; then the rows are laid in from
// (topRow, leftCol). '*' places the player and '(' adds an enemy, both on a Blank.
inline void SetBoards(PlayPart& p, const std::vector<std::string>& rows, int topRow = 1,
                      int leftCol = 1) {
  for (int r = 0; r <= 41; ++r) {
    for (int c = 0; c <= 41; ++c) {
      const bool frame = r == 0 || r == 41 || c == 0 || c == 41;
      p.level.Board[r][c] = frame ? tile::kSolWall : tile::kBlank;
      p.level.TerrainBoard[r][c] = frame ? tile::kSolWall : tile::kBlank;
    }
  }
  p.level.EnemyCount = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) {
      const int r = topRow + static_cast<int>(i);
      const int c = leftCol + static_cast<int>(j);
      char t = rows[i][j];
      if (t == tile::kPlayer) {
        p.game.PlayerRow = static_cast<int16_t>(r);
        p.game.PlayerCol = static_cast<int16_t>(c);
        t = tile::kBlank;
      } else if (t == tile::kEnemy) {
        EnemyRecord& e = p.level.EnemyTable[++p.level.EnemyCount];
        e = EnemyRecord{};
        e.Col = e.PrevCol = static_cast<int16_t>(c);
        e.Row = e.PrevRow = static_cast<int16_t>(r);
        t = tile::kBlank;
      }
      p.level.TerrainBoard[r][c] = t;
      p.level.Board[r][c] = ShownAtStart(t);
    }
  }
}

// A program in play on page 1 with an empty level.
inline std::unique_ptr<PlayPart> MakePlay() {
  auto p = std::make_unique<PlayPart>();
  p->machine.host = &testing::SharedQuietBackend();
  p->display.CurrentPage = 1;
  p->display.ViewTop = 1;
  p->display.ViewLeft = 1;
  p->machine.activePage = 1;
  p->machine.visiblePage = 1;
  p->game.PlayerDir = Direction::kStand;
  p->game.Lives = 3;
  p->game.WallWalks = 1;
  SetBoards(*p, {});
  return p;
}

}  // namespace qtod::test
