// The play session: its start, lives and restarts with typed-ahead keys thrown
// away, the game over that waits for the space bar, the level end with its
// panel, tune and every-fifth-level charge, the wrap from 99 to 00, and the way
// back to the title when no level file exists.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "flow_fixture.h"
#include "game/game.h"
#include "level/tiles.h"
#include "machine/sound.h"

namespace qtod {
namespace {

using flowtest::Flow;
using flowtest::LevelFileText;
using flowtest::TimedKey;
using flowtest::Typed;
using flowtest::WorkDir;

// The player on a floor with an immediate exit to his right and one gold far off.
const std::vector<std::string> kExitLevel = {
    "", "", "", "", "....*R.......................^", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
};
// The player elsewhere, with nothing to reach.
const std::vector<std::string> kOtherLevel = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "...................*...........^",
    "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
};

// What the program state was when the session first waited after a game over.
struct GameOverView {
  int16_t lives, wallWalks, levelsCompleted, playerRow, playerCol, levelWon, hesitation;
  std::string levelNumber;
  int visiblePage;
  bool panel;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p.shell.MaxLevel = 14;
    m.music.background = true;
    flow.host->onIdle = [this] {
      if (p.game.GameOver == -1 && !gameOver) {
        const GameState& g = p.game;
        gameOver = GameOverView{
            g.Lives,           g.WallWalks,
            g.LevelsCompleted, g.PlayerRow,
            g.PlayerCol,       g.LevelWon,
            g.EnemyHesitation, g.LevelNumber,
            m.visiblePage,     flow.ShowsPanel(m.visiblePage, 108, 80, Flow::kGameOverId)};
      }
      if (pages.empty() || pages.back() != m.visiblePage) pages.push_back(m.visiblePage);
    };
  }
  void Keys(const std::string& text, double afterMs = 0) { flow.host->Type(Typed(text, afterMs)); }
  // After a game over: the space bar, then Exit from the options screen.
  void LeaveAfterGameOver() { Keys(" EY", 100); }

  WorkDir dir;
  Flow flow;
  PlayPart& p = flow.p;
  Machine& m = flow.m;
  std::optional<GameOverView> gameOver;
  std::vector<int> pages;  // the visible pages, as the session waited for keys
};

TEST_F(SessionTest, StartsTheSessionAndLeavesThroughTheOptionsScreen) {
  p.game.GameDelay = 7;
  p.shell.QuitFlag = -1;
  Keys("EY", 10);
  PlaySession(p);
  EXPECT_EQ(p.shell.QuitFlag, -1);
  EXPECT_EQ(p.game.GameDelay, 1);
  EXPECT_EQ(p.game.EnemyHesitation, 4);
  EXPECT_EQ(p.display.SoundOn, -1);
  EXPECT_EQ(p.display.ViewLeft, 1);
  for (int i = 0; i <= 41; ++i) {
    for (const BoardGrid* b : {&p.level.Board, &p.level.TerrainBoard}) {
      EXPECT_EQ((*b)[0][i], tile::kSolWall);
      EXPECT_EQ((*b)[41][i], tile::kSolWall);
      EXPECT_EQ((*b)[i][0], tile::kSolWall);
      EXPECT_EQ((*b)[i][41], tile::kSolWall);
    }
  }
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.front(), 4);
}

TEST_F(SessionTest, ALostLifeRestartsTheLevelAndThrowsTypedKeysAway) {
  dir.Write("TOD00.SCR", LevelFileText(kExitLevel));
  Keys("B");
  flow.host->Type({{200, flowtest::Char('D')},     // give up a life
                   {300, flowtest::Char('6')},     // typed during the pause
                   {1500, flowtest::Char('E')}});  // end the game after the restart
  LeaveAfterGameOver();
  PlaySession(p);
  ASSERT_TRUE(gameOver);
  EXPECT_EQ(gameOver->lives, 0);
  EXPECT_EQ(gameOver->playerCol, 5);  // the 6 did not walk him onto the exit
  EXPECT_EQ(gameOver->levelWon, 0);
  EXPECT_EQ(gameOver->levelNumber, "00");
  EXPECT_TRUE(gameOver->panel);
  EXPECT_EQ(p.shell.QuitFlag, -1);
  // A game over counts as a level end.
  EXPECT_EQ(p.game.LevelNumber, "01");
  EXPECT_EQ(p.game.LevelsCompleted, 1);
}

TEST_F(SessionTest, GameOverWaitsForTheSpaceBarThenTheOptionsScreenComes) {
  dir.Write("TOD00.SCR", LevelFileText(kExitLevel));
  Keys("B");
  flow.host->Type({{200, flowtest::Char('E')},
                   {300, flowtest::Char('x')},
                   {100, flowtest::Char('\r')},
                   {100, flowtest::Extended(scan::kUp)},
                   {100, flowtest::Char('y')}});
  LeaveAfterGameOver();
  PlaySession(p);
  ASSERT_TRUE(gameOver);
  EXPECT_EQ(gameOver->visiblePage, 1);
  EXPECT_TRUE(gameOver->panel);
  // The play page stayed up through the other keys; then the options screen.
  EXPECT_EQ(pages, (std::vector<int>{1, 4}));
  EXPECT_EQ(p.game.Lives, 3);  // the options screen set up a new game
}

TEST_F(SessionTest, ADeathWinsOverACompletedLevelInTheSameTick) {
  dir.Write("TOD00.SCR", LevelFileText(kExitLevel));
  Keys("B");
  // The 6 is read in one tick; the next tick steps onto the exit and reads the D.
  flow.host->Type({{200, flowtest::Char('6')}, {0, flowtest::Char('D')}});
  flow.host->Type({{1500, flowtest::Char('E')}});
  LeaveAfterGameOver();
  PlaySession(p);
  ASSERT_TRUE(gameOver);
  EXPECT_EQ(gameOver->levelsCompleted, 0);
  EXPECT_EQ(gameOver->levelNumber, "00");
  EXPECT_EQ(gameOver->hesitation, 4);
  EXPECT_EQ(gameOver->playerCol, 5);     // the level started again
  EXPECT_EQ(p.game.LevelsCompleted, 1);  // the game over only
}

TEST_F(SessionTest, TheFifthLevelEndGivesAChargeAndTheLevelDonePanelShows) {
  dir.Write("TOD00.SCR", LevelFileText(kExitLevel));
  dir.Write("TOD01.SCR", LevelFileText(kOtherLevel));
  p.game.LevelsCompleted = 4;
  MusicState music = m.music;
  const std::vector<Note> tune4 = ParseMusicString(music, TuneString(Tune::kLevelDone));
  bool panelWithNumber = false;
  flow.host->onNote = [&](const Note& n) {
    if (n.frequency == tune4[0].frequency && p.game.LevelNumber == "01" && !panelWithNumber) {
      const int page = p.display.CurrentPage;
      panelWithNumber = flow.ShowsPanel(page, 110, 60, Flow::kLevelDoneId) &&
                        flow.Shows(page, 19, 11, '0') && flow.Shows(page, 20, 11, '1');
    }
  };
  Keys("B");
  flow.host->Type({{200, flowtest::Char('6')}, {500, flowtest::Char('E')}});
  LeaveAfterGameOver();
  PlaySession(p);
  EXPECT_TRUE(panelWithNumber);
  ASSERT_TRUE(gameOver);
  EXPECT_EQ(gameOver->wallWalks, 2);
  EXPECT_EQ(gameOver->levelsCompleted, 5);
  EXPECT_EQ(gameOver->levelNumber, "01");
  EXPECT_EQ(gameOver->playerRow, 8);  // level 01 was played
  EXPECT_TRUE(flow.Shows(1, 30, 22, 'G'));
  EXPECT_TRUE(flow.Shows(1, 31, 22, 'G'));
  // A new game starts with one charge again; the game over was a level end too.
  EXPECT_EQ(p.game.WallWalks, 1);
  EXPECT_EQ(p.game.LevelsCompleted, 6);
}

TEST_F(SessionTest, CompletingLevel99LeadsToLevel00) {
  p.shell.MaxLevel = 99;
  dir.Write("TOD99.SCR", LevelFileText(kExitLevel));
  dir.Write("TOD00.SCR", LevelFileText(kOtherLevel));
  Keys(std::string(99, 'S') + "B", 1);  // no more at once than the keyboard buffer holds
  flow.host->Type({{200, flowtest::Char('6')}, {500, flowtest::Char('E')}});
  LeaveAfterGameOver();
  PlaySession(p);
  ASSERT_TRUE(gameOver);
  EXPECT_EQ(gameOver->playerRow, 8);
  EXPECT_EQ(gameOver->playerCol, 20);
  EXPECT_EQ(gameOver->levelNumber, "00");
  EXPECT_EQ(gameOver->hesitation, 4);  // no wrap past the highest level
  EXPECT_EQ(gameOver->levelsCompleted, 1);
}

TEST_F(SessionTest, NoLevelFileAtAllReturnsToTheTitle) {
  Keys("B");
  EXPECT_NO_THROW(PlaySession(p));
  EXPECT_EQ(p.shell.QuitFlag, -1);
  EXPECT_FALSE(gameOver);
}

}  // namespace
}  // namespace qtod
