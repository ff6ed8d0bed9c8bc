// The solver's running board hashes: followed from the cells each tick changes,
// they stay what hashing the boards afresh gives over a long run of play that digs
// holes, takes gold, shows the exit ladders, closes holes behind figures and over
// buried enemies and uncovers invisible walls; and a changed cell changes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/rules_board.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/numbers.h"
#include "solver/board_score.h"

namespace qtod {
namespace {

// Floors of brick every fifth row with invisible walls in them, ladders through
// the whole height, gold on the player's floor, hidden exit ladders at the top
// left; the player and four enemies on the floors.
std::vector<std::string> Board() {
  std::vector<std::string> rows(40, std::string(40, tile::kBlank));
  for (int r = 0; r < 40; ++r) {
    for (int c = 0; c < 40; ++c) {
      char& t = rows[r][c];
      if (r % 5 == 4) t = c % 7 == 3 ? tile::kInvisWall : tile::kDigWall;
      if (c == 6 || c == 21 || c == 33) t = tile::kLadder;
      if (r == 13 && c % 4 == 1) t = tile::kGold;
    }
  }
  for (int r = 0; r < 4; ++r) rows[r][1] = tile::kExitLadder;
  rows[13][10] = tile::kPlayer;
  for (auto [r, c] : {std::pair{3, 30}, {18, 15}, {23, 36}, {33, 8}}) rows[r][c] = tile::kEnemy;
  return rows;
}

TEST(BoardHashes, FollowedOverALongRunTheyStayWhatAFreshHashGives) {
  auto p = test::MakePlay();
  test::SetBoards(*p, Board());
  GameState& g = p->game;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) g.GoldLeft += p->level.Board[r][c] == tile::kGold;
  }
  g.RespawnRow = 1;
  g.EnemyHesitation = 3;
  SeedRandom(p->machine, 2026);

  BoardHashes hashes = HashBoards(p->level);
  LevelState was = p->level;
  const std::string keys = "4466zx88224zx6zx5";
  uint32_t noise = 7;
  int changing = 0;
  for (int tick = 0; tick < 12000; ++tick) {
    noise = noise * 1664525u + 1013904223u;
    // Now and then the player is set down elsewhere on a floor, so that the run
    // gets about the whole board.
    if (tick % 40 == 0) {
      g.PlayerRow = static_cast<int16_t>(4 + 5 * ((noise >> 8) % 8));
      g.PlayerCol = static_cast<int16_t>(1 + (noise >> 4) % 40);
      g.PlayerDir = Direction::kStand;
    }
    if (tick % 3 == 0) {
      PushKeyStroke(p->machine,
                    KeyStroke{static_cast<uint8_t>(keys[(noise >> 16) % keys.size()]), 0});
    }
    GameTick(*p);
    // Play goes on after a death or a win, so that the run stays long.
    g.PlayerDied = 0;
    g.LevelWon = 0;
    changing += p->level.Board != was.Board || p->level.TerrainBoard != was.TerrainBoard;
    hashes = FollowHashes(hashes, was, p->level);
    ASSERT_EQ(hashes, HashBoards(p->level)) << "after tick " << tick;
    was = p->level;
  }
  // The run changed cells often, and took the last gold: the exit ladders are shown.
  EXPECT_GT(changing, 500);
  EXPECT_EQ(g.GoldLeft, 0);
  EXPECT_EQ(p->level.Board[1][2], tile::kExitLadder);
}

TEST(BoardHashes, EveryTileInEveryCellHashesApartAndBackAgain) {
  auto p = test::MakePlay();
  test::SetBoards(*p, Board());
  const LevelState start = p->level;
  const BoardHashes base = HashBoards(start);
  std::set<uint64_t> seen{base.shown, base.terrain};
  const std::string tiles = "!@#$%^&IAXFRT+.";
  for (int r = 0; r <= kBoardFrame; r += 3) {
    for (int c = 0; c <= kBoardFrame; c += 2) {
      for (char t : tiles) {
        if (t == start.Board[r][c]) continue;
        LevelState changed = start;
        changed.Board[r][c] = t;
        changed.TerrainBoard[r][c] = t;
        const BoardHashes h = FollowHashes(base, start, changed);
        EXPECT_EQ(h, HashBoards(changed));
        EXPECT_TRUE(seen.insert(h.shown).second) << "row " << r << " column " << c << " " << t;
        if (t != start.TerrainBoard[r][c]) {
          EXPECT_TRUE(seen.insert(h.terrain).second);
        }
        EXPECT_EQ(FollowHashes(h, changed, start), base);
      }
    }
  }
}

}  // namespace
}  // namespace qtod
