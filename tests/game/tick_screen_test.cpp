// The tick draws only what changed: the status line when one of its values did, and
// no sprite onto a cell that still shows it. A long run of play with those savings
// must leave every page exactly as the same run does when each tick starts with
// the status line and the cells' pictures forgotten, so that it draws them afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "flow_fixture.h"
#include "game/game.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "rules_board.h"

namespace qtod {
namespace {

using flowtest::Flow;

// Floors of brick with invisible walls in them every sixth row, ladders through all
// three pages, gold above the floors, a catwalk, a deadly tile, a bonus, a wall-walk
// token, a fake wall, hidden exit ladders and a teleporter pair; the player and six
// enemies spread over the floors.
std::vector<std::string> Board() {
  std::vector<std::string> rows(40, std::string(40, tile::kBlank));
  for (int r = 0; r < 40; ++r) {
    for (int c = 0; c < 40; ++c) {
      char& t = rows[r][c];
      if ((r + 1) % 6 == 0 || r == 39) t = c % 9 == 4 ? tile::kInvisWall : tile::kDigWall;
      if (c == 4 || c == 19 || c == 34) t = tile::kLadder;
      if ((r + 1) % 6 == 5 && c % 5 == 2) t = tile::kGold;
    }
  }
  for (int c = 9; c < 16; ++c) rows[8][c] = tile::kCatwalk;
  for (int r = 0; r < 5; ++r) rows[r][37] = tile::kExitLadder;
  rows[16][25] = tile::kDeath;
  rows[22][12] = tile::kBonus;
  rows[28][30] = tile::kWallWalkToken;
  rows[10][38] = tile::kFakeWall;
  rows[4][10] = tile::kTeleporter;
  rows[34][28] = tile::kTeleporter;
  rows[16][12] = tile::kPlayer;
  for (auto [r, c] : {std::pair{4, 7}, {10, 29}, {22, 5}, {28, 21}, {34, 13}, {38, 36}}) {
    rows[r][c] = tile::kEnemy;
  }
  return rows;
}

// The level as its start leaves it: the three pages drawn, the player's shown.
void StartLevel(PlayPart& p) {
  test::SetBoards(p, Board());
  p.level.TeleporterCol[1] = 11;
  p.level.TeleporterRow[1] = 5;
  p.level.TeleporterCol[2] = 29;
  p.level.TeleporterRow[2] = 35;
  GameState& g = p.game;
  g.PlayerDir = Direction::kStand;
  g.GameDelay = 0;
  g.EnemyHesitation = 2;
  // Thirteen spare lives reach the charges' first cell; the next life is near.
  g.Lives = 14;
  g.Score = 9500;
  g.NextLifeScore = 10000;
  g.WallWalks = 2;
  g.GoldLeft = 0;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) g.GoldLeft += p.level.Board[r][c] == tile::kGold;
  }
  g.RespawnRow = 1;
  for (int page = 1; page <= 3; ++page) {
    p.display.ViewTop = static_cast<int16_t>(10 * (page - 1) + 1);
    p.display.CurrentPage = static_cast<int16_t>(page);
    SetPages(p.machine, page, page);
    DrawView(p);
  }
  ShowPlayerPage(p);
}

TEST(TickScreen, DrawingOnlyWhatChangedLeavesThePagesAsDrawingAfreshDoes) {
  Flow saving;
  Flow afresh;
  StartLevel(saving.p);
  StartLevel(afresh.p);
  const int startLives = saving.p.game.Lives;

  // Steering, digging and now and then a wall walk, from a fixed sequence.
  static constexpr std::string_view kKeys = "44466688822255zxzx4646t";
  uint32_t noise = 12345;
  for (int tick = 0; tick < 4000; ++tick) {
    noise = noise * 1664525u + 1013904223u;
    const bool keyNow = tick % 6 == 0;
    const char key = kKeys[(noise >> 16) % kKeys.size()];
    // Now and then the pages are drawn again whole, as after a lost life.
    const bool redraw = tick % 997 == 500;
    for (Flow* f : {&saving, &afresh}) {
      PlayPart& p = f->p;
      if (keyNow) PushKeyStroke(f->m, KeyStroke{static_cast<uint8_t>(key), 0});
      if (redraw) DrawView(p);
      if (f == &afresh) {
        ForgetStatusLine(p.display);
        ForgetTileTags(p.machine);
      }
      GameTick(p);
      // Play goes on after a death or a win, so that the run stays long.
      p.game.PlayerDied = 0;
      p.game.LevelWon = 0;
    }
    ASSERT_EQ(saving.p.game.Score, afresh.p.game.Score) << "tick " << tick;
    ASSERT_TRUE(saving.m.planes == afresh.m.planes) << "the pages differ after tick " << tick;
  }
  // The run went through what the savings must get right: new lives and scores,
  // and ticks whose drawing was left out.
  EXPECT_GT(saving.p.game.Lives, startLives);
  EXPECT_LT(saving.m.screenVersion, afresh.m.screenVersion);
}

}  // namespace
}  // namespace qtod
