// The game tick: its wait, the pickups with their points and tunes, the exit
// ladders, the win, the extra life, the status line, the enemies' redraw and
// return, and a death that lets the rest of the tick run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "display/display.h"
#include "flow_fixture.h"
#include "game/game.h"
#include "game/pacing.h"
#include "level/tiles.h"
#include "machine/sound.h"
#include "machine/timing.h"
#include "rules_board.h"

namespace qtod {
namespace {

using flowtest::Flow;
using test::SetBoards;

// A level with a floor of Dig. Wall under row 5 and the player at (5, 5).
const std::vector<std::string> kFloorLevel = {
    "........................................",  //
    "........................................",  //
    "........................................",  //
    "........................................",  //
    "....*...................................",  //
    "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",  //
};

class TickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBoards(p, kFloorLevel);
    GameState& g = p.game;
    g.PlayerDir = Direction::kStand;
    g.GameDelay = 1;
    g.EnemyHesitation = 4;
    g.Lives = 3;
    g.Score = 0;
    g.NextLifeScore = 10000;
    g.WallWalks = 1;
    g.GoldLeft = 5;
    g.ExitShown = 0;
    g.LevelWon = 0;
    g.PlayerDied = 0;
    g.RespawnRow = 1;
    p.display.SoundOn = -1;
    m.music.background = true;
  }

  // Puts a tile under the player: shown and terrain.
  void UnderPlayer(char shown, char terrain) {
    p.level.Board[p.game.PlayerRow][p.game.PlayerCol] = shown;
    p.level.TerrainBoard[p.game.PlayerRow][p.game.PlayerCol] = terrain;
  }

  // The frequencies of the tunes, in order, as the loudspeaker gets them.
  std::vector<int> TuneFrequencies(std::initializer_list<Tune> tunes) {
    MusicState state = m.music;
    std::vector<int> out;
    for (Tune t : tunes) {
      for (const Note& n : ParseMusicString(state, TuneString(t))) out.push_back(n.frequency);
    }
    return out;
  }
  std::vector<int> Played() const {
    std::vector<int> out;
    for (const Note& n : flow.host->notes) out.push_back(n.frequency);
    return out;
  }

  Flow flow;
  PlayPart& p = flow.p;
  Machine& m = flow.m;
};

TEST_F(TickTest, WaitsItsBaseTimeAndTwentyFivePassesPerDelayStep) {
  struct Case {
    int delay;
    double passes;
  };
  for (Case c : {Case{0, 1}, Case{1, 26}, Case{10, 251}, Case{-1, 0}, Case{-7, 0}}) {
    p.game.GameDelay = static_cast<int16_t>(c.delay);
    const double before = m.nowMs;
    GameTick(p);
    EXPECT_DOUBLE_EQ(m.nowMs - before, kTickBaseMs + c.passes * kPassMs) << "delay " << c.delay;
  }
}

TEST_F(TickTest, ThePlayerCrossesNineToTenCellsASecondAtTheDefaultDelay) {
  struct Case {
    int delay;
    int pace;
    double lowest, highest;  // cells a second
  };
  const Case cases[] = {
      {0, 100, 11.5, 13.0},  // the fastest setting
      {1, 100, 9.0, 10.0},   // the default
      {10, 100, 2.8, 3.2},   // the slowest
      {1, 200, 18.0, 20.0},  // twice the normal pace
      {1, 50, 4.5, 5.0},
  };
  for (const Case& c : cases) {
    SetUp();
    p.game.GameDelay = static_cast<int16_t>(c.delay);
    m.pacePercent = c.pace;
    p.game.PlayerDir = Direction::kRight;
    const int startCol = p.game.PlayerCol;
    const double before = m.nowMs;
    for (int tick = 0; tick < 20; ++tick) GameTick(p);
    const double cellsPerSecond = (p.game.PlayerCol - startCol) * 1000.0 / (m.nowMs - before);
    std::printf("delay %d, pace %d%%: %.2f cells a second\n", c.delay, c.pace, cellsPerSecond);
    EXPECT_GE(cellsPerSecond, c.lowest) << "delay " << c.delay << ", pace " << c.pace;
    EXPECT_LE(cellsPerSecond, c.highest) << "delay " << c.delay << ", pace " << c.pace;
  }
}

struct Pickup {
  char shown;
  char terrain;
  int points;
  int goldTaken;
  int charges;
  bool dies;
  Tune tune;
};

TEST_F(TickTest, TakesWhatLiesUnderThePlayer) {
  const Pickup cases[] = {
      {tile::kGold, tile::kGold, 100, 1, 0, false, Tune::kPickup},
      {tile::kBonus, tile::kGold, 1000, 0, 0, false, Tune::kPickup},
      {tile::kWallWalkToken, tile::kGold, 5000, 0, 1, false, Tune::kPickup},
      {tile::kDeath, tile::kDeath, 0, 0, 0, true, Tune::kDeath},
  };
  for (const Pickup& c : cases) {
    SetUp();
    flow.host->notes.clear();
    UnderPlayer(c.shown, c.terrain);
    const std::vector<int> tune = TuneFrequencies({c.tune});
    GameTick(p);
    SCOPED_TRACE(std::string("tile ") + c.shown);
    EXPECT_EQ(p.game.Score, c.points);
    EXPECT_EQ(p.game.GoldLeft, 5 - c.goldTaken);
    EXPECT_EQ(p.game.WallWalks, 1 + c.charges);
    EXPECT_EQ(p.game.PlayerDied, c.dies ? -1 : 0);
    EXPECT_EQ(Played(), tune);
    const char left = c.dies ? tile::kDeath : tile::kBlank;
    EXPECT_EQ(p.level.Board[5][5], left);
    EXPECT_EQ(p.level.TerrainBoard[5][5], left);
    // A taken pickup is drawn as a Blank over the player's sprite; Death is not.
    EXPECT_TRUE(flow.Shows(1, 4, 4, c.dies ? tile::kPlayer : tile::kBlank));
  }
}

TEST_F(TickTest, ShowsTheExitLaddersInTheTickThatTakesTheLastGold) {
  UnderPlayer(tile::kGold, tile::kGold);
  p.game.GoldLeft = 1;
  for (auto [row, col] : {std::array{1, 10}, std::array{2, 10}, std::array{30, 10}}) {
    p.level.TerrainBoard[row][col] = tile::kExitLadder;
  }
  const std::vector<int> tunes = TuneFrequencies({Tune::kPickup, Tune::kExitShown});
  GameTick(p);
  EXPECT_EQ(p.game.GoldLeft, 0);
  EXPECT_EQ(p.game.ExitShown, -1);
  EXPECT_EQ(p.level.Board[1][10], tile::kExitLadder);
  EXPECT_EQ(p.level.Board[30][10], tile::kExitLadder);
  EXPECT_TRUE(flow.Shows(1, 9, 0, tile::kExitLadder));
  EXPECT_TRUE(flow.Shows(1, 9, 1, tile::kExitLadder));
  EXPECT_TRUE(flow.Shows(2, 9, 19, tile::kExitLadder));
  EXPECT_TRUE(flow.Shows(3, 9, 9, tile::kExitLadder));
  EXPECT_EQ(Played(), tunes);
  // Shown once per level.
  GameTick(p);
  EXPECT_EQ(Played(), tunes);
}

TEST_F(TickTest, WinsOnlyOnAShownExitLadderInTheTopRow) {
  struct Case {
    int row;
    bool shown;
    bool wins;
  };
  for (Case c : {Case{1, true, true}, Case{1, false, false}, Case{5, true, false}}) {
    SetUp();
    p.game.PlayerRow = static_cast<int16_t>(c.row);
    UnderPlayer(c.shown ? tile::kExitLadder : tile::kBlank, tile::kExitLadder);
    p.level.Board[c.row + 1][5] = p.level.TerrainBoard[c.row + 1][5] = tile::kDigWall;
    p.game.GoldLeft = c.shown ? 0 : 1;
    p.game.ExitShown = c.shown ? -1 : 0;
    GameTick(p);
    EXPECT_EQ(p.game.LevelWon, c.wins ? -1 : 0) << "row " << c.row << " shown " << c.shown;
  }
}

TEST_F(TickTest, GivesOneExtraLifePerTickAtEveryTenThousand) {
  p.game.Score = 9950;
  UnderPlayer(tile::kGold, tile::kGold);
  GameTick(p);
  EXPECT_EQ(p.game.Lives, 4);
  EXPECT_EQ(p.game.NextLifeScore, 20000);

  // A score far past the threshold pays its lives out one tick at a time.
  SetUp();
  p.game.Score = 29900;
  UnderPlayer(tile::kGold, tile::kGold);
  GameTick(p);
  EXPECT_EQ(p.game.Score, 30000);
  EXPECT_EQ(p.game.Lives, 4);
  EXPECT_EQ(p.game.NextLifeScore, 20000);
  GameTick(p);
  GameTick(p);
  EXPECT_EQ(p.game.Lives, 6);
  EXPECT_EQ(p.game.NextLifeScore, 40000);
  GameTick(p);
  EXPECT_EQ(p.game.Lives, 6);

  SetUp();
  p.game.Score = 9800;
  UnderPlayer(tile::kGold, tile::kGold);
  GameTick(p);
  EXPECT_EQ(p.game.Lives, 3);
}

TEST_F(TickTest, DrawsScoreSpareLivesAndCharges) {
  p.game.Score = 1250;
  p.game.WallWalks = 2;
  GameTick(p);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(flow.Shows(1, 6 + i, 22, "1250"[i]));
  EXPECT_TRUE(flow.Shows(1, 18, 22, 'M'));
  EXPECT_TRUE(flow.Shows(1, 19, 22, 'M'));
  EXPECT_FALSE(flow.Shows(1, 20, 22, 'M'));
  EXPECT_TRUE(flow.Shows(1, 30, 22, 'G'));
  EXPECT_TRUE(flow.Shows(1, 31, 22, 'G'));

  p.game.WallWalks = 0;
  GameTick(p);
  EXPECT_TRUE(flow.Shows(1, 30, 22, glyph::kStatusBlank));
  // The second charge's icon stays until the strip is drawn again.
  EXPECT_TRUE(flow.Shows(1, 31, 22, 'G'));
}

// The line is drawn again only when a value changes, but in full on a new page and
// after the strip was drawn over it.
TEST_F(TickTest, DrawsTheStatusLineInFullOnANewPageAndAfterAWholeRedraw) {
  auto expectLine = [&](int page) {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(flow.Shows(page, 6 + i, 22, "1250"[i])) << i;
    EXPECT_TRUE(flow.Shows(page, 18, 22, 'M'));
    EXPECT_TRUE(flow.Shows(page, 19, 22, 'M'));
    EXPECT_TRUE(flow.Shows(page, 30, 22, 'G'));
  };
  p.game.Score = 1250;
  GameTick(p);
  expectLine(1);

  DrawView(p);  // the strip covers the line
  ASSERT_FALSE(flow.Shows(1, 6, 22, '1'));
  GameTick(p);
  expectLine(1);

  // Falling past row 15 flips to page 2, which has shown no status line yet.
  p.game.PlayerRow = 15;
  p.game.PlayerCol = 20;
  p.game.PlayerDir = Direction::kDown;
  GameTick(p);
  ASSERT_EQ(p.display.CurrentPage, 2);
  expectLine(2);
}

TEST_F(TickTest, ADeathLetsTheRestOfTheTickRun) {
  UnderPlayer(tile::kDeath, tile::kDeath);
  p.level.Board[5][10] = p.level.TerrainBoard[5][10] = tile::kBlank;
  p.level.EnemyCount = 1;
  p.level.EnemyTable[1] = EnemyRecord{10, 5, 10, 5, Direction::kStand, 'Y', 0};
  p.game.EnemyHesitation = 1;  // the chase rule every tick
  p.game.GoldLeft = 0;
  p.level.TerrainBoard[1][20] = tile::kExitLadder;
  const std::vector<int> tunes = TuneFrequencies({Tune::kDeath, Tune::kExitShown});
  GameTick(p);
  EXPECT_EQ(p.game.PlayerDied, -1);
  EXPECT_EQ(p.level.EnemyTable[1].Col, 9);  // the enemy still moved towards him
  EXPECT_EQ(p.game.ExitShown, -1);
  EXPECT_EQ(p.level.Board[1][20], tile::kExitLadder);
  EXPECT_TRUE(flow.Shows(1, 6, 22, '0'));  // and the status line was drawn
  EXPECT_EQ(Played(), tunes);
}

TEST_F(TickTest, RedrawsEachEnemyOnTheShownPageOnly) {
  p.level.EnemyCount = 2;
  p.level.EnemyTable[1] = EnemyRecord{10, 5, 10, 5, Direction::kLeft, 'Y', 0};
  p.level.EnemyTable[2] = EnemyRecord{1, 25, 1, 25, Direction::kStand, 'Y', 0};
  for (int c = 1; c <= 40; ++c) p.level.Board[26][c] = p.level.TerrainBoard[26][c] = tile::kDigWall;
  p.game.EnemyHesitation = 1;
  flow.p.display.CurrentPage = 1;
  // The enemy's old cell shows something else beforehand, to see it redrawn.
  DrawTile(p, tile::kEnemy, 9, 4);
  GameTick(p);
  EXPECT_EQ(p.level.EnemyTable[1].Col, 9);
  EXPECT_TRUE(flow.Shows(1, 8, 4, tile::kEnemy));
  EXPECT_TRUE(flow.Shows(1, 9, 4, tile::kBlank));
  // Row 25 lies on pages 2 and 3, neither of them shown.
  EXPECT_FALSE(flow.Shows(2, 0, 14, tile::kEnemy));
  EXPECT_FALSE(flow.Shows(3, 0, 4, tile::kEnemy));
}

TEST_F(TickTest, DrawsOnlyTheCellsThatChanged) {
  p.game.PlayerDir = Direction::kRight;
  GameTick(p);  // the first tick also draws the status line
  std::array<std::vector<int>, 4> before;
  for (int page = 1; page <= 3; ++page) {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) before[page].push_back(GetPixel(m, page, x, y));
    }
  }
  const int col = p.game.PlayerCol;
  GameTick(p);
  ASSERT_EQ(p.game.PlayerCol, col + 1);
  for (int page = 1; page <= 3; ++page) {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool playerCells = page == 1 && y / 8 == 4 && (x / 8 == col - 1 || x / 8 == col);
        if (!playerCells) {
          ASSERT_EQ(GetPixel(m, page, x, y), before[page][y * 320 + x])
              << "page " << page << " pixel (" << x << ", " << y << ")";
        }
      }
    }
  }
  EXPECT_TRUE(flow.Shows(1, col, 4, tile::kPlayer));
  EXPECT_TRUE(flow.Shows(1, col - 1, 4, tile::kBlank));
}

class RespawnTest : public TickTest {
 protected:
  void Bury(int timer) {
    p.level.EnemyCount = 1;
    p.level.EnemyTable[1] =
        EnemyRecord{20, 20, 20, 20, Direction::kDown, 'N', static_cast<int16_t>(timer)};
  }
  void WallRow(int row, int blankCol = 0) {
    for (int c = 1; c <= 40; ++c) {
      const char t = c == blankCol ? tile::kBlank : tile::kDigWall;
      p.level.Board[row][c] = p.level.TerrainBoard[row][c] = t;
    }
  }
};

TEST_F(RespawnTest, AnEnemyComesBackOnTheRespawnRowWhenItsTimerRunsOut) {
  WallRow(3, 7);
  p.level.Board[3][33] = p.level.TerrainBoard[3][33] = tile::kBlank;
  p.game.RespawnRow = 3;
  Bury(2);
  GameTick(p);
  EXPECT_EQ(p.level.EnemyTable[1].Alive, 'N');
  EXPECT_EQ(p.level.EnemyTable[1].RespawnTimer, 1);
  GameTick(p);
  const EnemyRecord& e = p.level.EnemyTable[1];
  EXPECT_EQ(e.Alive, 'Y');
  EXPECT_EQ(e.Row, 3);
  EXPECT_TRUE(e.Col == 7 || e.Col == 33) << e.Col;
  EXPECT_EQ(e.Dir, Direction::kDown);  // the letter it had when it was buried
  EXPECT_TRUE(flow.Shows(1, e.Col - 1, 2, tile::kEnemy));
}

TEST_F(RespawnTest, ARespawnRowWithoutBlankSendsTheEnemyToTheTopmostBlank) {
  for (int r = 1; r <= 3; ++r) WallRow(r);
  WallRow(4, 12);
  p.game.RespawnRow = 2;
  Bury(1);
  GameTick(p);
  const EnemyRecord& e = p.level.EnemyTable[1];
  EXPECT_EQ(e.Alive, 'Y');
  EXPECT_EQ(e.Row, 4);
  EXPECT_EQ(e.Col, 12);
}

TEST_F(RespawnTest, ABoardWithoutBlankKeepsTheEnemyWaiting) {
  for (int r = 1; r <= 40; ++r) WallRow(r);
  p.game.RespawnRow = 1;
  Bury(1);
  for (int tick = 0; tick < 3; ++tick) {
    GameTick(p);
    EXPECT_EQ(p.level.EnemyTable[1].Alive, 'N');
    EXPECT_EQ(p.level.EnemyTable[1].RespawnTimer, 1);
  }
  WallRow(9, 30);  // a Blank again: it comes back at once
  GameTick(p);
  EXPECT_EQ(p.level.EnemyTable[1].Alive, 'Y');
  EXPECT_EQ(p.level.EnemyTable[1].Row, 9);
  EXPECT_EQ(p.level.EnemyTable[1].Col, 30);
}

// The player walks from (5, 5) onto the teleporter at (5, 6), which sends him to
// page 3: the picture the last tick drew of him on page 1 goes as well.
TEST_F(TickTest, ATeleportLeavesNoPictureOfThePlayerBehind) {
  p.level.Board[5][6] = p.level.TerrainBoard[5][6] = tile::kTeleporter;
  p.level.Board[30][20] = p.level.TerrainBoard[30][20] = tile::kTeleporter;
  p.level.Board[31][20] = p.level.TerrainBoard[31][20] = tile::kDigWall;
  p.level.TeleporterCol[1] = 6;
  p.level.TeleporterRow[1] = 5;
  p.level.TeleporterCol[2] = 20;
  p.level.TeleporterRow[2] = 30;
  p.game.PlayerDir = Direction::kRight;
  DrawTile(p, tile::kPlayer, 4, 4);  // as the tick before drew him
  GameTick(p);
  ASSERT_EQ(p.game.PlayerRow, 30);
  ASSERT_EQ(p.display.CurrentPage, 3);
  EXPECT_TRUE(flow.Shows(1, 4, 4, tile::kBlank));
  EXPECT_TRUE(flow.Shows(1, 5, 4, tile::kTeleporter));
  EXPECT_TRUE(flow.Shows(3, 19, 9, tile::kPlayer));
}

// T pressed while walking: the step has already taken the player to (5, 6) when
// the walk starts; it stops at once there, and (5, 5) shows no player.
TEST_F(TickTest, AWallWalkLeavesNoPictureOfThePlayerBehind) {
  p.game.PlayerDir = Direction::kRight;
  DrawTile(p, tile::kPlayer, 4, 4);  // as the tick before drew him
  flow.host->Type(flowtest::Typed("T"));
  flow.host->Type({{1, flowtest::Char('x')}});
  GameTick(p);
  ASSERT_EQ(p.game.WallWalks, 0);
  EXPECT_EQ(p.game.PlayerCol, 6);
  EXPECT_TRUE(flow.Shows(1, 4, 4, tile::kBlank));
  EXPECT_TRUE(flow.Shows(1, 5, 4, tile::kPlayer));
}

// A cell without a picture (a blank of a short row in a hand-made file) shows as
// Blank once the player has walked off it, not as the player.
TEST_F(TickTest, ACellWithoutAPictureShowsBlankWhenThePlayerLeavesIt) {
  UnderPlayer(' ', ' ');
  p.game.PlayerDir = Direction::kRight;
  DrawTile(p, tile::kPlayer, 4, 4);  // as the tick before drew him
  GameTick(p);
  ASSERT_EQ(p.game.PlayerCol, 6);
  EXPECT_TRUE(flow.Shows(1, 4, 4, tile::kBlank));
  EXPECT_TRUE(flow.Shows(1, 5, 4, tile::kPlayer));
}

}  // namespace
}  // namespace qtod
