// The tick draws only what changed: the status line when one of its values did, and
// no sprite onto a cell that still shows it. A long run of play with those savings
// must leave every page exactly as the same run does when each tick starts with
// the status line and the cells' pictures forgotten, so that it draws them afresh.
// A machine nobody sees draws nothing at all, and its play runs the same.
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

// What the long run does before the tick given: a key now and then (steering,
// digging, now and then a wall walk, from a fixed sequence), and now and then the
// pages drawn again whole, as after a lost life.
class PlayRun {
 public:
  void BeforeTick(int tick, Flow& f) {
    if (tick % 6 == 0) PushKeyStroke(f.m, KeyStroke{static_cast<uint8_t>(key_), 0});
    if (tick % 997 == 500) DrawView(f.p);
  }
  // The next tick's key; call once per tick, before BeforeTick.
  void Next() {
    static constexpr std::string_view kKeys = "44466688822255zxzx4646t";
    noise_ = noise_ * 1664525u + 1013904223u;
    key_ = kKeys[(noise_ >> 16) % kKeys.size()];
  }

 private:
  uint32_t noise_ = 12345;
  char key_ = '5';
};

// The tick, with play going on after a death or a win, so that the run stays long.
void Tick(PlayPart& p) {
  GameTick(p);
  p.game.PlayerDied = 0;
  p.game.LevelWon = 0;
}

TEST(TickScreen, DrawingOnlyWhatChangedLeavesThePagesAsDrawingAfreshDoes) {
  Flow saving;
  Flow afresh;
  StartLevel(saving.p);
  StartLevel(afresh.p);
  const int startLives = saving.p.game.Lives;

  PlayRun run;
  for (int tick = 0; tick < 4000; ++tick) {
    run.Next();
    for (Flow* f : {&saving, &afresh}) {
      run.BeforeTick(tick, *f);
      if (f == &afresh) {
        ForgetStatusLine(f->p.display);
        ForgetTileTags(f->m);
      }
      Tick(f->p);
    }
    ASSERT_EQ(saving.p.game.Score, afresh.p.game.Score) << "tick " << tick;
    ASSERT_TRUE(saving.m.planes == afresh.m.planes) << "the pages differ after tick " << tick;
  }
  // The run went through what the savings must get right: new lives and scores,
  // and ticks whose drawing was left out.
  EXPECT_GT(saving.p.game.Lives, startLives);
  EXPECT_LT(saving.m.screenVersion, afresh.m.screenVersion);
}

// Where the state of two runs of play parts ways, or "" while they go alike.
std::string Difference(const PlayPart& a, const PlayPart& b) {
  const GameState& g = a.game;
  const GameState& h = b.game;
  if (a.level.Board != b.level.Board) return "Board";
  if (a.level.TerrainBoard != b.level.TerrainBoard) return "TerrainBoard";
  for (int n = 1; n <= kEnemySlots; ++n) {
    const EnemyRecord& e = a.level.EnemyTable[n];
    const EnemyRecord& f = b.level.EnemyTable[n];
    if (e.Col != f.Col || e.Row != f.Row || e.Dir != f.Dir || e.Alive != f.Alive ||
        e.RespawnTimer != f.RespawnTimer) {
      return "enemy " + std::to_string(n);
    }
  }
  if (g.PlayerRow != h.PlayerRow || g.PlayerCol != h.PlayerCol || g.PlayerDir != h.PlayerDir ||
      g.MoveRow != h.MoveRow || g.MoveCol != h.MoveCol || g.MoveDir != h.MoveDir) {
    return "the movers";
  }
  if (g.Score != h.Score || g.Lives != h.Lives || g.WallWalks != h.WallWalks ||
      g.GoldLeft != h.GoldLeft || g.ExitShown != h.ExitShown) {
    return "the counts";
  }
  if (a.display.CurrentPage != b.display.CurrentPage || a.display.ViewTop != b.display.ViewTop) {
    return "the view";
  }
  const Machine& m = a.machine;
  const Machine& n = b.machine;
  if (m.activePage != n.activePage || m.visiblePage != n.visiblePage || m.palette != n.palette) {
    return "the pages or palette";
  }
  if (m.randomState != n.randomState || m.nowMs != n.nowMs || m.keyCount != n.keyCount) {
    return "the machine";
  }
  return "";
}

TEST(TickScreen, AMachineNobodySeesDrawsNothingAndPlaysTheSame) {
  Flow shown;
  Flow unseen;
  StartLevel(shown.p);
  StartLevel(unseen.p);
  const auto pages = unseen.m.planes;
  const uint64_t version = unseen.m.screenVersion;
  unseen.m.drawingOff = true;

  PlayRun run;
  for (int tick = 0; tick < 4000; ++tick) {
    run.Next();
    for (Flow* f : {&shown, &unseen}) {
      run.BeforeTick(tick, *f);
      Tick(f->p);
    }
    ASSERT_EQ(Difference(shown.p, unseen.p), "") << "after tick " << tick;
  }
  // Its pages are as the level's start drew them, while the run it kept pace with
  // drew on them; the window was told of no change.
  EXPECT_TRUE(unseen.m.planes == pages);
  EXPECT_FALSE(shown.m.planes == pages);
  EXPECT_EQ(unseen.m.screenVersion, version);
}

}  // namespace
}  // namespace qtod
