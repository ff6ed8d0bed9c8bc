// Level start: the search for the level file with its skips and wraps, the two
// boards and the start marks, the bonus and token draws, RespawnRow, the three
// play pages drawn from the board, a damaged file going to the error screen, and
// odd entries under a level's name passed over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "game/game.h"
#include "level/level.h"
#include "level/level_test_support.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/numbers.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "support/odd_files.h"

namespace qtod {
namespace {

using leveltest::LevelText;
using leveltest::NoteCountingBackend;
using leveltest::WorkDir;

// Test sprites: sprite i has colour (i + dx * (1 + i / 16) + dy) % 16 at (dx, dy),
// so no two sprites look alike; the status strip has its own pattern.
int SpritePixel(int i, int dx, int dy) {
  // Sprites 16 apart, such as 3 and 19, agree wherever dx is 0: both give 3 at (0, 0). Elsewhere
  // they differ by dx, as at (2, 1), where sprite 3 gives 6 and sprite 19 gives 24 % 16 = 8. A
  // check that must tell them apart therefore has to sample a column other than 0.
  return (i + dx * (1 + i / 16) + dy) % 16;
}
int StripPixel(int x, int y) {
  return (3 * x + 5 * y + 1) % 16;
}

// Each sprite is painted on page 7 and captured from there into the display's own image store. The
// graphics mode must be set first, and ClearScreen has to run while page 7 is still the active
// page, before page 0 takes its place.
void MakeTestSprites(PlayPart& p) {
  Machine& m = p.machine;
  for (int i = 0; i < kTileSpriteCount; ++i) {
    for (int dy = 0; dy < 8; ++dy) {
      for (int dx = 0; dx < 8; ++dx) SetPixel(m, 7, dx, dy, SpritePixel(i, dx, dy));
    }
    // CaptureImage takes no page and so reads the active one, while SetPixel names its page. The
    // strip's capture further down relies on page 7 still being active from this loop.
    SetActivePage(m, 7);
    CaptureImage(m, 0, 0, 7, 7, p.display.TileSprites[i]);
  }
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 320; ++x) SetPixel(m, 7, x, y, StripPixel(x, y));
  }
  CaptureImage(m, 0, 0, 319, 39, p.display.GameStatusStrip);
  ClearScreen(m);
  SetActivePage(m, 0);
}

// Finds which slot SpriteFor picked by comparing data addresses, not pixels, so a copy with the
// same picture would not match. A result that points into no slot gives -1.
int SpriteIndex(const PlayPart& p, char c) {
  auto sprite = SpriteFor(p, std::string_view(&c, 1));
  for (int i = 0; i < kTileSpriteCount; ++i) {
    if (sprite.data() == p.display.TileSprites[i].data()) return i;
  }
  return -1;
}

class LevelStart : public ::testing::Test {
 protected:
  // Builds a whole new PlayPart, so a test may call it again between cases to drop the state left
  // by the last one. The directory and the backend are members of the fixture and carry over,
  // files included.
  void SetUp() override {
    p = std::make_unique<PlayPart>();
    p->machine.host = &backend;
    SetGraphicsMode(p->machine);
    MakeTestSprites(*p);
    p->shell.MaxLevel = 14;
    p->game.LevelNumber = "00";
    p->game.GameDelay = 1;
    p->game.EnemyHesitation = 4;
    // How many notes one beep gives, so beeps can be counted by their notes.
    Beep(p->machine);
    // Measured from one real beep and then taken off the count, so that Beeps() starts from 0 in
    // each test.
    notesPerBeep = backend.notes;
    backend.notes = 0;
  }
  // The machine holds a plain pointer to the fixture's backend, so the link is cut before the
  // members are destroyed.
  void TearDown() override { p->machine.host = nullptr; }

  // Whole beeps by integer division. If a beep gave no notes this would report 0, which is why
  // tests expecting a beep first assert that notesPerBeep is above 0.
  int Beeps() const { return notesPerBeep > 0 ? backend.notes / notesPerBeep : 0; }
  // Level files n for each number given, each marked with a ladder at row 1,
  // column n + 1 so the loaded one can be told.
  void WriteLevels(const std::vector<int>& numbers) {
    // Numbers must lie in 0 to 99, since the name is built from one tens digit and one units
    // digit: 14 gives '1' and '4'.
    for (int n : numbers) {
      LevelText t;
      // Level 14 gets its ladder in column 15. The column repeats after 40 levels, so levels 0 and
      // 40 could not be told apart. The player mark sits in row 40, clear of the ladder row.
      t.Set(1, n % 40 + 1, tile::kLadder).Set(40, 1, tile::kPlayer);
      dir.Write(LevelFileName(std::string(1, char('0' + n / 10)) + char('0' + n % 10)), t.Bytes());
    }
  }
  bool LoadedLevel(int n) const { return p->level.Board[1][n % 40 + 1] == tile::kLadder; }

  WorkDir dir;
  NoteCountingBackend backend;
  // Declared after the backend and so destroyed before it.
  std::unique_ptr<PlayPart> p;
  int notesPerBeep = 0;
};

// The state is filled with leftovers of an earlier game before the load, so each reset value
// checked afterwards must come from LoadLevel and not from a fresh PlayPart.
TEST_F(LevelStart, FillsBothBoardsAndTakesOutTheStartMarks) {
  LevelText t;
  t.Row(2, "$AI!@#%&RF.");
  t.Set(30, 7, tile::kPlayer)
      .Set(12, 3, tile::kEnemy)
      .Set(12, 9, tile::kEnemy)
      .Set(31, 40, tile::kEnemy);
  // A slot is written column first: {12, 7} is checked below as column 12, row 7.
  t.slots[1] = {10, 2};
  t.slots[2] = {12, 7};
  t.flag = -1;
  dir.Write("TOD00.SCR", t.Bytes());
  // All slots are dirtied, although the file has three enemies, to show that the unused ones are
  // reset too.
  for (int n = 1; n <= kEnemySlots; ++n) {
    p->level.EnemyTable[n].Dir = Direction::kLeft;
    p->level.EnemyTable[n].Alive = 'N';
    p->level.EnemyTable[n].RespawnTimer = 17;
  }
  p->game.PlayerDir = Direction::kUp;
  p->game.LevelWon = -1;
  p->game.ExitShown = -1;
  // Row 0 belongs to the frame around the 40 by 40 level; a load that cleared the whole array
  // would wipe this mark.
  p->level.Board[0][5] = tile::kSolWall;

  LoadLevel(*p);

  // The two boards part in the first three columns: a hidden exit ladder and an invisible wall
  // show as Blank, and a fake wall shows as solid wall. The terrain keeps the real tile, and the
  // other eight columns are equal on both.
  const std::string shown = ".@.!@#%&RF.";
  const std::string terrain = "$AI!@#%&RF.";
  for (int c = 1; c <= 11; ++c) {
    EXPECT_EQ(p->level.Board[2][c], shown[c - 1]) << "column " << c;
    EXPECT_EQ(p->level.TerrainBoard[2][c], terrain[c - 1]) << "column " << c;
  }
  EXPECT_EQ(p->game.PlayerRow, 30);
  EXPECT_EQ(p->game.PlayerCol, 7);
  EXPECT_EQ(p->level.Board[30][7], tile::kBlank);
  EXPECT_EQ(p->level.TerrainBoard[30][7], tile::kBlank);
  // Enemies take their slots in reading order: row 12 column 3, row 12 column 9, then row 31
  // column 40.
  ASSERT_EQ(p->level.EnemyCount, 3);
  EXPECT_EQ(p->level.EnemyTable[1].Row, 12);
  EXPECT_EQ(p->level.EnemyTable[1].Col, 3);
  EXPECT_EQ(p->level.EnemyTable[2].Col, 9);
  EXPECT_EQ(p->level.EnemyTable[3].Row, 31);
  EXPECT_EQ(p->level.EnemyTable[3].Col, 40);
  EXPECT_EQ(p->level.Board[31][40], tile::kBlank);
  EXPECT_EQ(p->level.TerrainBoard[31][40], tile::kBlank);
  for (int n = 1; n <= kEnemySlots; ++n) {
    EXPECT_EQ(p->level.EnemyTable[n].Dir, Direction::kStand);
    EXPECT_EQ(p->level.EnemyTable[n].Alive, 'Y');
    EXPECT_EQ(p->level.EnemyTable[n].RespawnTimer, 0);
  }
  EXPECT_EQ(p->level.TeleporterCol[2], 12);
  EXPECT_EQ(p->level.TeleporterRow[2], 7);
  EXPECT_EQ(p->level.NoWallWalk, -1);
  EXPECT_EQ(p->game.PlayerDir, Direction::kStand);
  EXPECT_EQ(p->game.LevelWon, 0);
  EXPECT_EQ(p->game.ExitShown, 0);
  EXPECT_EQ(p->game.GoldLeft, 0);
  EXPECT_EQ(p->game.RespawnRow, 1);
  EXPECT_EQ(p->level.Board[0][5], tile::kSolWall);  // the frame is not the level's
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(p->shell.QuitFlag, 0);
}

TEST_F(LevelStart, AnOldFormFileEmptiesTheTeleporterTable) {
  // Leftover values, so the zeros expected below show that the load cleared them although this
  // file carries no table to overwrite them with.
  p->level.TeleporterCol[3] = 9;
  p->level.NoWallWalk = -1;
  LevelText t;
  t.Set(1, 1, tile::kPlayer);
  dir.Write("TOD00.SCR", t.RowLines());
  LoadLevel(*p);
  EXPECT_EQ(p->level.TeleporterCol[3], 0);
  EXPECT_EQ(p->level.NoWallWalk, 0);
}

TEST_F(LevelStart, TheLaterOfTwoPlayerMarksIsTheStart) {
  LevelText t;
  // Reading order decides: row 25 is read after row 5, even though its column is lower. The
  // earlier mark must still be taken off both boards, or it would stay behind as a tile.
  t.Set(5, 20, tile::kPlayer).Set(25, 3, tile::kPlayer);
  dir.Write("TOD00.SCR", t.Bytes());
  LoadLevel(*p);
  EXPECT_EQ(p->game.PlayerRow, 25);
  EXPECT_EQ(p->game.PlayerCol, 3);
  EXPECT_EQ(p->level.Board[5][20], tile::kBlank);
  EXPECT_EQ(p->level.TerrainBoard[5][20], tile::kBlank);
  EXPECT_EQ(p->level.Board[25][3], tile::kBlank);
}

TEST_F(LevelStart, EnemiesPastTheSixthAreDropped) {
  LevelText t;
  t.Set(40, 40, tile::kPlayer);
  // Nine marks in columns 4, 8 and so on to 36. The first six fill the slots; the marks in columns
  // 28, 32 and 36 get no enemy but are still replaced by Blank.
  for (int c = 1; c <= 9; ++c) t.Set(10, 4 * c, tile::kEnemy);
  dir.Write("TOD00.SCR", t.Bytes());
  p->level.EnemyTable[0].Col = 99;  // slot 0 is no enemy's and stays untouched
  LoadLevel(*p);
  ASSERT_EQ(p->level.EnemyCount, 6);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(p->level.EnemyTable[n].Row, 10);
    EXPECT_EQ(p->level.EnemyTable[n].Col, 4 * n);
  }
  for (int c = 1; c <= 9; ++c) {
    EXPECT_EQ(p->level.Board[10][4 * c], tile::kBlank);
    EXPECT_EQ(p->level.TerrainBoard[10][4 * c], tile::kBlank);
  }
  EXPECT_EQ(p->level.EnemyTable[0].Col, 99);
}

TEST_F(LevelStart, RespawnRowIsTheFirstRowShowingABlank) {
  LevelText t;
  for (int r = 1; r <= 3; ++r) t.Row(r, std::string(40, tile::kSolWall));
  // The Blank is the last character of the row, so a search that stopped before column 40 would
  // miss it.
  t.Row(4, "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!.");
  t.Set(20, 20, tile::kPlayer);
  dir.Write("TOD00.SCR", t.Bytes());
  LoadLevel(*p);
  EXPECT_EQ(p->game.RespawnRow, 4);

  // A hidden exit ladder or an invisible wall shows as a Blank, and so counts.
  t.Set(3, 17, tile::kInvisWall);
  dir.Write("TOD00.SCR", t.Bytes());
  LoadLevel(*p);
  EXPECT_EQ(p->game.RespawnRow, 3);
  // Each reload adds a hidden tile one row higher, and RespawnRow follows it from 4 to 3 to 2. The
  // search therefore goes by the shown board, not the terrain.
  t.Set(2, 1, tile::kExitLadder);
  dir.Write("TOD00.SCR", t.Bytes());
  LoadLevel(*p);
  EXPECT_EQ(p->game.RespawnRow, 2);
}

TEST_F(LevelStart, APlayerWithoutAStartMarkBeginsOnTheFirstBlankOfRespawnRow) {
  LevelText t;
  t.Row(1, std::string(40, tile::kSolWall));
  t.Row(2, "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@");
  // Columns 1 to 12 are solid wall and 13 and 14 are ladder, so the first Blank is in column 15. A
  // ladder does not count as a place to start.
  t.Row(3, "@@@@@@@@@@@@##..!!......................");
  dir.Write("TOD00.SCR", t.Bytes());
  // A position left from an earlier level, which the load must replace even though the file gives
  // no start mark.
  p->game.PlayerRow = 17;
  p->game.PlayerCol = 17;
  LoadLevel(*p);
  EXPECT_EQ(p->game.RespawnRow, 3);
  EXPECT_EQ(p->game.PlayerRow, 3);
  EXPECT_EQ(p->game.PlayerCol, 15);
  EXPECT_EQ(p->display.CurrentPage, 1);
}

TEST_F(LevelStart, ABoardWithoutABlankStartsThePlayerAtTheTopLeft) {
  LevelText t;
  // With no Blank anywhere, RespawnRow falls back to 1 and the column to 1, so the player starts
  // inside a brick instead of keeping an old position.
  for (int r = 1; r <= 40; ++r) t.Row(r, std::string(40, tile::kDigWall));
  dir.Write("TOD00.SCR", t.Bytes());
  LoadLevel(*p);
  EXPECT_EQ(p->game.RespawnRow, 1);
  EXPECT_EQ(p->game.PlayerRow, 1);
  EXPECT_EQ(p->game.PlayerCol, 1);
}

// Replays the random draws on a second machine and compares cell by cell, which fixes the order
// and the number of draws as well as the outcome.
TEST_F(LevelStart, ScattersBonusesAndTokensAmongTheGoldWithTwoDrawsEach) {
  LevelText t;
  for (int r = 1; r <= 39; ++r) t.Row(r, std::string(40, tile::kGold));
  t.Row(40, "*.......................................");
  dir.Write("TOD00.SCR", t.Bytes());
  SeedRandom(p->machine, 12345);
  // The same draws made here, two per Gold cell in reading order.
  auto draws = std::make_unique<Machine>();
  // Copying the state after seeding puts both machines at the same point of the sequence.
  draws->randomState = p->machine.randomState;
  std::vector<char> expected;
  int bonuses = 0, tokens = 0, gold = 0;
  for (int i = 0; i < 39 * 40; ++i) {
    // The bonus draw comes first, at 1 in 100, then the token draw, at 1 in 200. Both are made for
    // each Gold cell even when the first one hits; leaving one out would shift the draws for the
    // cells that follow.
    const bool bonus = IntegerPart(RandomFraction(*draws) * 100) == 0;
    const bool token = IntegerPart(RandomFraction(*draws) * 200) == 0;
    // When both draws hit, the token wins, and the cell then counts as a token and not as a bonus.
    expected.push_back(token ? tile::kWallWalkToken : bonus ? tile::kBonus : tile::kGold);
    bonuses += bonus && !token;
    tokens += token;
    gold += !bonus && !token;
  }
  // The seed is chosen so that both kinds appear.
  ASSERT_GT(bonuses, 0);
  ASSERT_GT(tokens, 0);

  LoadLevel(*p);

  for (int r = 1; r <= 39; ++r) {
    for (int c = 1; c <= 40; ++c) {
      // The list runs in reading order with 40 cells a row, so row 2 column 1 is entry 40.
      EXPECT_EQ(p->level.Board[r][c], expected[(r - 1) * 40 + c - 1]) << r << "," << c;
      // The terrain keeps Gold under a bonus or token; the replacement is made on the shown board
      // alone.
      EXPECT_EQ(p->level.TerrainBoard[r][c], tile::kGold) << r << "," << c;
    }
  }
  // Cells turned into a bonus or a token are not part of the gold to be collected.
  EXPECT_EQ(p->game.GoldLeft, gold);
  // No other draw was made.
  EXPECT_EQ(p->machine.randomState, draws->randomState);
}

TEST_F(LevelStart, RunningPastTheHighestLevelWrapsToLevel00AndLowersTheHesitation) {
  std::vector<int> all;
  for (int n = 0; n <= 14; ++n) all.push_back(n);
  WriteLevels(all);
  ASSERT_GT(notesPerBeep, 0);
  // One above MaxLevel, which SetUp puts at 14. Going back to 00 lowers the hesitation from 4 to 3
  // and leaves the delay alone, because there was still hesitation to take away.
  p->game.LevelNumber = "15";
  LoadLevel(*p);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(p->game.LevelNumber, "00");
  EXPECT_TRUE(LoadedLevel(0));
  EXPECT_EQ(p->game.EnemyHesitation, 3);
  EXPECT_EQ(p->game.GameDelay, 1);
}

TEST_F(LevelStart, WithNoHesitationLeftTheWrapLowersTheDelayBelowZero) {
  WriteLevels({0});
  p->shell.MaxLevel = 0;
  p->game.EnemyHesitation = 0;
  p->game.GameDelay = 0;
  const int16_t expectedDelay[] = {-1, -2};
  // The second round starts from the delay the first one left, so two wraps go from 0 to -1 to -2
  // while the hesitation stays at 0.
  for (int16_t delay : expectedDelay) {
    p->game.LevelNumber = "01";
    LoadLevel(*p);
    EXPECT_EQ(p->game.LevelNumber, "00");
    EXPECT_EQ(p->game.EnemyHesitation, 0);
    EXPECT_EQ(p->game.GameDelay, delay);
  }
}

TEST_F(LevelStart, AGapInTheNumberingCostsOneBeepAndNoSetting) {
  WriteLevels({0, 1, 3, 4});
  ASSERT_GT(notesPerBeep, 0);
  // Number 02 has no file but lies below MaxLevel, so the search just steps on to 03. Only a wrap
  // past the highest level touches the settings.
  p->game.LevelNumber = "02";
  LoadLevel(*p);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(p->game.LevelNumber, "03");
  EXPECT_TRUE(LoadedLevel(3));
  EXPECT_EQ(p->game.EnemyHesitation, 4);
  EXPECT_EQ(p->game.GameDelay, 1);
}

TEST_F(LevelStart, AMissingLevel99WrapsByTheCarryAlone) {
  WriteLevels({0});
  ASSERT_GT(notesPerBeep, 0);
  // With the limit at 99 a two-digit number cannot exceed it. Counting on from 99 gives 00 through
  // the lost carry, so the level wraps without the change of settings that passing the limit
  // brings.
  p->shell.MaxLevel = 99;
  p->game.LevelNumber = "99";
  LoadLevel(*p);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(p->game.LevelNumber, "00");
  EXPECT_TRUE(LoadedLevel(0));
  EXPECT_EQ(p->game.EnemyHesitation, 4);
  EXPECT_EQ(p->game.GameDelay, 1);
}

struct NoLevelCase {
  int maxLevel;
  const char* start;
  int beeps;  // every number the search can reach, once
};

TEST_F(LevelStart, WithNoLevelFileAtAllTheSearchEndsAndThePlaySessionIsLeft) {
  ASSERT_GT(notesPerBeep, 0);
  // From 05 the search tries 05 to 14 and then 00 to 04, which is 15 numbers. From 20 it tries 20
  // itself and then 00 to 14, which is 16. From 37 with a limit of 99 it tries all 100, and with a
  // limit of 0 just 00.
  const NoLevelCase cases[] = {{14, "05", 15}, {14, "20", 16}, {99, "37", 100}, {0, "00", 1}};
  for (const NoLevelCase& c : cases) {
    SCOPED_TRACE(c.start);
    // The cases share one PlayPart, so the counters and flags checked below are set back for each.
    backend.notes = 0;
    p->shell.MaxLevel = static_cast<int16_t>(c.maxLevel);
    p->shell.QuitFlag = 0;
    p->game.LevelNumber = c.start;
    p->game.PlayerDied = 0;
    const double before = p->machine.nowMs;
    LoadLevel(*p);
    EXPECT_EQ(Beeps(), c.beeps);
    EXPECT_EQ(p->shell.QuitFlag, -1);
    EXPECT_EQ(p->game.LevelWon, 0);
    EXPECT_EQ(p->game.PlayerDied, 0);
    // The failed search changes neither the level number nor the settings.
    EXPECT_EQ(p->game.LevelNumber, c.start);
    EXPECT_EQ(p->game.EnemyHesitation, 4);
    EXPECT_EQ(p->game.GameDelay, 1);
    // The message is shown on page 1 for two seconds.
    EXPECT_EQ(p->machine.visiblePage, 1);
    EXPECT_EQ(p->machine.palette[15], 15);
    EXPECT_GE(p->machine.nowMs - before, 2000.0);
    bool drawn = false;
    for (int y = 0; y < 200 && !drawn; ++y) {
      for (int x = 0; x < 320 && !drawn; ++x) drawn = GetPixel(p->machine, 1, x, y) != 0;
    }
    EXPECT_TRUE(drawn);
  }
}

// Every cell of the three pages shows the sprite of its Board tile, band by band,
// and every page carries the status strip.
void ExpectPagesShowTheBoard(const PlayPart& p) {
  // A failed ASSERT leaves this helper only; the calling test goes on.
  for (int page = 1; page <= 3; ++page) {
    // The pages overlap by ten rows: page 1 shows rows 1 to 20, page 2 rows 11 to 30 and page 3
    // rows 21 to 40. Twenty tile rows fill pixel rows 0 to 159, and the strip takes the 40 below.
    const int top = 10 * (page - 1) + 1;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        const int i = SpriteIndex(p, p.level.Board[top + y][x + 1]);
        ASSERT_GE(i, 0);
        for (int dy = 0; dy < 8; ++dy) {
          for (int dx = 0; dx < 8; ++dx) {
            ASSERT_EQ(GetPixel(p.machine, page, 8 * x + dx, 8 * y + dy), SpritePixel(i, dx, dy))
                << "page " << page << " board row " << top + y << " column " << x + 1;
          }
        }
      }
    }
    for (int y = 160; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        ASSERT_EQ(GetPixel(p.machine, page, x, y), StripPixel(x, y - 160))
            << "page " << page << " strip " << x << "," << y;
      }
    }
  }
}

struct PageCase {
  int playerRow;
  int page;
  int viewTop;
};

TEST_F(LevelStart, DrawsTheThreePagesAndShowsThePlayersPage) {
  const std::string tiles = ".!@#$%&^IAR(F";
  // A row shown on two pages goes to the later one: row 11 is also on page 1 and row 21 also on
  // page 2. Rows 1 to 10 pick page 1, 11 to 20 page 2, and 21 to 40 page 3.
  const PageCase cases[] = {{1, 1, 1},   {10, 1, 1},  {11, 2, 11}, {20, 2, 11},
                            {21, 3, 21}, {30, 3, 21}, {40, 3, 21}};
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.playerRow);
    LevelText t;
    for (int r = 1; r <= 40; ++r) {
      // There are 13 tiles and a step of 3 per column, so each row runs through all of them; row 1
      // column 1 takes index 10, the 'R'. Gold may turn into a bonus or token during the load,
      // which does no harm because the pages are compared with Board and not with this text.
      for (int col = 1; col <= 40; ++col) t.Set(r, col, tiles[(r * 7 + col * 3) % tiles.size()]);
    }
    t.Set(c.playerRow, 20, tile::kPlayer);
    dir.Write("TOD00.SCR", t.Bytes());
    LoadLevel(*p);
    ExpectPagesShowTheBoard(*p);
    EXPECT_EQ(p->display.CurrentPage, c.page);
    EXPECT_EQ(p->display.ViewTop, c.viewTop);
    EXPECT_EQ(p->machine.activePage, c.page);
    EXPECT_EQ(p->machine.visiblePage, c.page);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p->machine.palette[i], i);
  }
}

TEST_F(LevelStart, DrawViewDrawsTheBandFromViewTop) {
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) p->level.Board[r][c] = (r % 2) ? tile::kDigWall : tile::kLadder;
  }
  p->display.ViewTop = 11;
  p->display.ViewLeft = 1;
  // DrawView draws on the active page, so page 2 is chosen here by hand and page 1 must stay
  // empty.
  SetActivePage(p->machine, 2);
  DrawView(*p);
  const int brick = SpriteIndex(*p, tile::kDigWall);
  const int ladder = SpriteIndex(*p, tile::kLadder);
  // Tile row 0 of the band is board row 11 (brick), tile row 19 is row 30 (ladder).
  EXPECT_EQ(GetPixel(p->machine, 2, 3, 1), SpritePixel(brick, 3, 1));
  EXPECT_EQ(GetPixel(p->machine, 2, 3, 8 * 19 + 1), SpritePixel(ladder, 3, 1));
  EXPECT_EQ(GetPixel(p->machine, 2, 5, 170), StripPixel(5, 10));
  EXPECT_EQ(GetPixel(p->machine, 1, 3, 1), 0);  // other pages untouched
}

// A short row of a hand-made file leaves cells without a picture; they show as
// Blank, not as what the page held before (here the brick of the level before).
TEST_F(LevelStart, CellsWithoutAPictureShowAsBlank) {
  LevelText bricks;
  for (int r = 1; r <= 40; ++r) bricks.rows[r] = std::string(40, tile::kDigWall);
  bricks.Set(40, 1, tile::kPlayer);
  dir.Write("TOD00.SCR", bricks.Bytes());
  LoadLevel(*p);
  LevelText shortRows;
  // Set straight into the rows, so the text stays short and the cells past its end come out as
  // spaces.
  shortRows.rows[2] = "....";
  shortRows.rows[15] = "#";
  shortRows.Set(40, 1, tile::kPlayer);
  dir.Write("TOD00.SCR", shortRows.Bytes());
  LoadLevel(*p);
  // Without these spaces the pixel checks below would prove nothing, since real Blanks would be
  // drawn anyway.
  ASSERT_EQ(p->level.Board[2][5], ' ');
  ASSERT_EQ(p->level.Board[15][2], ' ');
  const int blank = SpriteIndex(*p, tile::kBlank);
  const int ladder = SpriteIndex(*p, tile::kLadder);
  struct Seen {
    int page, x, y, sprite;
  };
  // Tiles count from 0 within the page. Tile (4, 1) of page 1 is row 2, column 5, the first cell
  // past the four Blanks; tile (1, 4) of page 2 is row 11 + 4 = 15, column 2, which page 1 shows
  // as tile (1, 14).
  for (const Seen& s : {Seen{1, 4, 1, blank}, Seen{1, 39, 1, blank}, Seen{1, 0, 14, ladder},
                        Seen{1, 1, 14, blank}, Seen{2, 1, 4, blank}, Seen{2, 39, 4, blank}}) {
    SCOPED_TRACE("page " + std::to_string(s.page) + " tile " + std::to_string(s.x) + ", " +
                 std::to_string(s.y));
    EXPECT_EQ(GetPixel(p->machine, s.page, 8 * s.x + 3, 8 * s.y + 2), SpritePixel(s.sprite, 3, 2));
    EXPECT_EQ(GetPixel(p->machine, s.page, 8 * s.x + 6, 8 * s.y + 5), SpritePixel(s.sprite, 6, 5));
  }
}

TEST_F(LevelStart, APlayerRowOffTheBoardLeavesThePageAsItIs) {
  p->display.CurrentPage = 2;
  p->display.ViewTop = 11;
  SetPages(p->machine, 2, 2);
  // Just before the first row, just past the last, and a negative one; none of them may change the
  // page or the band.
  for (int row : {0, 41, -5}) {
    p->game.PlayerRow = static_cast<int16_t>(row);
    ShowPlayerPage(*p);
    EXPECT_EQ(p->display.CurrentPage, 2);
    EXPECT_EQ(p->display.ViewTop, 11);
    EXPECT_EQ(p->machine.visiblePage, 2);
  }
}

TEST_F(LevelStart, ADamagedFileGoesToTheErrorScreenAtLocation200) {
  LevelText t;
  const std::string bytes = t.Bytes();
  // Forty rows of 44 bytes are 1760; the 15 bytes after them belong to the slots.
  dir.Write("TOD00.SCR", bytes.substr(0, 40 * 44 + 3 * 5));  // ends inside the slots
  PushKeyStroke(p->machine, {' ', scan::kSpace});
  ::testing::internal::CaptureStdout();
  try {
    LoadLevel(*p);
    // Reached only if LoadLevel returns, since the error screen ends by throwing ProgramEnd.
    ADD_FAILURE() << "the damaged file was loaded";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
  }
  // The error screen's lines reach standard output as text-mode lines do.
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Error : 62  in line  200"), std::string::npos) << printed;
  EXPECT_EQ(p->machine.mode, ScreenMode::Text);
}

// What the player sees when the level file is odd: an entry that is no file is
// passed over as a missing level is; a damaged file gives the error screen with its
// number at location 200; a file at the bound loads, what follows the flag unread.
TEST_F(LevelStart, OddAndDamagedLevelFiles) {
  LevelText t;
  t.Set(40, 1, '*');
  const std::string good = t.Bytes();
  std::string wrongSlot = good;
  // Same length as before, so the size of the file stays right and just the reading of the number
  // fails.
  wrongSlot.replace(wrongSlot.find("0,0"), 3, "0,x");
  struct Case {
    std::string what;
    std::string bytes;
    const char* errorLine;  // nullptr: the level loads
  };
  const Case cases[] = {
      {"at the bound", good + std::string(kLevelFileBound - good.size(), '\n'), nullptr},
      {"one byte over the bound", good + std::string(kLevelFileBound + 1 - good.size(), '\n'),
       "Error : 7  in line  200"},
      {"cut off in the slots", good.substr(0, 40 * 44 + 3 * 5), "Error : 62  in line  200"},
      {"the right size, a slot that is no number", wrongSlot, "Error : 13  in line  200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A damaged file leaves the machine in text mode, so each case starts on a new PlayPart. The
    // file of the case before is written over.
    SetUp();
    dir.Write("TOD00.SCR", c.bytes);
    PushKeyStroke(p->machine, {' ', scan::kSpace});
    ::testing::internal::CaptureStdout();
    // Stays -1 when no ProgramEnd is thrown, which tells a normal load from an ended program.
    int status = -1;
    try {
      LoadLevel(*p);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    const std::string printed = ::testing::internal::GetCapturedStdout();
    if (c.errorLine == nullptr) {
      EXPECT_EQ(status, -1) << printed;
      EXPECT_EQ(p->game.PlayerRow, 40);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(printed.find(c.errorLine), std::string::npos) << printed;
    }
  }
  for (testing::OddEntry kind : testing::kOddEntries) {
    SCOPED_TRACE(testing::OddName(kind));
    SetUp();
    // Level 01 is the next real file, so passing over the odd entry at 00 must end there.
    WriteLevels({1});
    testing::MakeOddEntry(dir.path() / "TOD00.SCR", kind);
    LoadLevel(*p);
    EXPECT_TRUE(LoadedLevel(1));
    EXPECT_EQ(p->game.LevelNumber, "01");
  }
}

}  // namespace
}  // namespace qtod
