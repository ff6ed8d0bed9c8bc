// The options screen (start level, delay, hesitation, exit, begin) and the page
// viewer over the help pages and the board bands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.h"
#include "game/game.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "rules_board.h"

namespace qtod {
namespace {

using flowtest::Flow;
using flowtest::Typed;

// Drives the options screen by queuing keys on a scripted host and letting the screen run until a
// key leaves it, then checks the game state it wrote and the characters it left on page 4. The
// settings live in the same part that the tests read back, so a value changed by one run carries
// into the next unless the test sets it again. The later fixture does the same for the page
// viewer, and samples the visible page from the host's idle callback, because the viewer puts the
// play page back before it returns.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPages(m, 4, 4);
    p.shell.MaxLevel = 14;
    p.game.GameDelay = 1;
    p.game.EnemyHesitation = 4;
    p.shell.QuitFlag = 0;
  }
  void Run(const std::string& keys) {
    // The keys are queued before the screen opens, so the string has to end with a key that leaves
    // it, such as B, or E followed by y.
    flow.host->Type(Typed(keys));
    OptionsScreen(p);
  }
  // The text stands at text cell (row, col) of page 4 in colour 15.
  bool ShowsText(int row, int col, const std::string& text) const {
    for (size_t i = 0; i < text.size(); ++i) {
      // Text cells count from 1 and are 8 pixels square: row 12, column 7 starts at x 48, y 88.
      const int x0 = 8 * (col - 1 + static_cast<int>(i)), y0 = 8 * (row - 1);
      for (int r = 0; r < 8; ++r) {
        const uint8_t bits = FontRow(static_cast<uint8_t>(text[i]), r);
        for (int b = 0; b < 8; ++b) {
          // Bit 0x80 is the leftmost pixel. Unset bits must be colour 0, so leftovers behind the
          // text fail the match too.
          const int want = (bits & (0x80 >> b)) ? 15 : 0;
          if (GetPixel(m, 4, x0 + b, y0 + r) != want) return false;
        }
      }
    }
    return true;
  }

  // Must stay ahead of p and m: members are initialised in declaration order and both references
  // are taken from it.
  Flow flow;
  PlayPart& p = flow.p;
  Machine& m = flow.m;
};

TEST_F(OptionsTest, ResetsTheGameAndBeginsOnB) {
  // Each value differs from the one expected after B, so a field that the reset skipped would
  // show.
  p.game.Lives = 1;
  p.game.Score = 777;
  p.game.WallWalks = 4;
  p.game.GameOver = -1;
  p.game.PlayerDied = -1;
  p.game.NextLifeScore = 50000;
  p.game.LevelNumber = "07";
  Run("b");
  EXPECT_EQ(p.game.Lives, 3);
  EXPECT_EQ(p.game.Score, 0);
  EXPECT_EQ(p.game.WallWalks, 1);
  EXPECT_EQ(p.game.GameOver, 0);
  EXPECT_EQ(p.game.PlayerDied, 0);
  EXPECT_EQ(p.game.NextLifeScore, 10000);
  EXPECT_EQ(p.game.StartLevel, "00");
  EXPECT_EQ(p.game.LevelNumber, "00");
  EXPECT_EQ(p.shell.QuitFlag, 0);
  EXPECT_TRUE(flow.Shows(4, 20, 16, '1'));
  EXPECT_TRUE(flow.Shows(4, 20, 17, '4'));
  EXPECT_TRUE(flow.Shows(4, 20, 18, '0'));
  EXPECT_TRUE(flow.Shows(4, 21, 18, '0'));
}

TEST_F(OptionsTest, SCountsTheStartLevelUpToMaxLevelThenBeepsAndWraps) {
  struct Case {
    int presses;
    std::string level;
    size_t beeps;
  };
  // With MaxLevel 14 from SetUp, the 15th press wraps to 00 and sounds one note; the 16th goes on
  // to 01 without another.
  for (const Case& c : {Case{1, "01", 0}, Case{9, "09", 0}, Case{10, "10", 0}, Case{14, "14", 0},
                        Case{15, "00", 1}, Case{16, "01", 1}}) {
    flow.host->notes.clear();
    Run(std::string(c.presses, 'S') + "B");
    EXPECT_EQ(p.game.LevelNumber, c.level) << c.presses;
    EXPECT_EQ(flow.host->notes.size(), c.beeps) << c.presses;
    EXPECT_TRUE(flow.Shows(4, 20, 18, c.level[0]));
    EXPECT_TRUE(flow.Shows(4, 21, 18, c.level[1]));
  }
  // The counter starts again at 0 each time the screen opens; lower case works.
  Run("sB");
  EXPECT_EQ(p.game.LevelNumber, "01");
}

TEST_F(OptionsTest, ALowersTheDelayAndWrapsToTen) {
  struct Case {
    std::string keys;
    int delay;
    std::string shown;  // the two cells from (20, 16)
  };
  // From 1 the delay goes 0, 10, 9. The last case passes through "10", so its second cell proves
  // that the old 0 was overwritten.
  for (const Case& c : {Case{"A", 0, "0B"}, Case{"AA", 10, "10"}, Case{"aAA", 9, "9B"}}) {
    p.game.GameDelay = 1;
    Run(c.keys + "B");
    EXPECT_EQ(p.game.GameDelay, c.delay) << c.keys;
    EXPECT_TRUE(flow.Shows(4, 20, 16, c.shown[0])) << c.keys;
    EXPECT_TRUE(flow.Shows(4, 21, 16, c.shown[1])) << c.keys;
  }
}

TEST_F(OptionsTest, KLowersTheHesitationAndWrapsToSeven) {
  const int expected[] = {3, 2, 1, 0, 7, 6};
  for (int presses = 1; presses <= 6; ++presses) {
    p.game.EnemyHesitation = 4;
    Run(std::string(presses, 'K') + "B");
    EXPECT_EQ(p.game.EnemyHesitation, expected[presses - 1]) << presses;
    EXPECT_TRUE(flow.Shows(4, 20, 17, static_cast<char>('0' + expected[presses - 1])));
  }
}

// The keys a run types to start a board as a proof of it assumed: every delay and
// hesitation the screen offers, and start levels up to the highest.
TEST_F(OptionsTest, OptionsScreenKeysReachEverySettingFromTheSessionsStart) {
  const int levels[] = {0, 7, 14};
  for (int16_t delay = 0; delay <= kSlowestGameDelay; ++delay) {
    for (int16_t hesitation = 0; hesitation <= kHighestEnemyHesitation; ++hesitation) {
      // One level per pair, rotated by the sum: delay 2 with hesitation 3 gives index 2, level 14.
      const int level = levels[(delay + hesitation) % 3];
      // The key string is built from the wanted values alone, so it holds only when counted from
      // the defaults, not from what the previous pass left.
      p.game.GameDelay = kDefaultGameDelay;
      p.game.EnemyHesitation = kDefaultEnemyHesitation;
      Run(OptionsScreenKeys(delay, hesitation, level));
      EXPECT_EQ(p.game.GameDelay, delay);
      EXPECT_EQ(p.game.EnemyHesitation, hesitation) << delay;
      EXPECT_EQ(p.game.StartLevel, (level < 10 ? "0" : "") + std::to_string(level));
    }
  }
}

TEST_F(OptionsTest, ANegativeDelayShowsWithoutItsSignAndALowersItToTen) {
  p.game.GameDelay = -2;
  Run("B");
  EXPECT_TRUE(flow.Shows(4, 20, 16, '2'));
  EXPECT_EQ(p.game.GameDelay, -2);
  Run("AB");
  EXPECT_EQ(p.game.GameDelay, 10);
}

TEST_F(OptionsTest, ExitAnsweredNoReturnsToTheSameScreen) {
  p.game.LevelNumber = "07";
  flow.host->Type(Typed("SE"));
  bool asked = false;
  // The remaining keys are held back until the first wait, so the question can be checked while it
  // is still on the page.
  flow.host->onIdle = [&] {
    if (!asked) {
      asked = true;  // the first wait after E is the question
      EXPECT_TRUE(ShowsText(12, 7, "Exit game - are you sure?"));
      // The x is no answer and leaves the question open; n returns to the screen, and B then
      // begins with the S press still counted.
      flow.host->Type(Typed("xnB"));
    }
  };
  OptionsScreen(p);
  EXPECT_TRUE(asked);
  EXPECT_EQ(p.shell.QuitFlag, 0);
  EXPECT_EQ(p.game.LevelNumber, "01");
  EXPECT_EQ(m.activePage, 4);
  EXPECT_EQ(m.visiblePage, 4);
  EXPECT_FALSE(ShowsText(12, 7, "E"));
  EXPECT_TRUE(flow.ShowsPanel(4, 96, 41, Flow::kOptionsId));
  EXPECT_TRUE(flow.Shows(4, 20, 18, '0'));
  EXPECT_TRUE(flow.Shows(4, 21, 18, '1'));
}

TEST_F(OptionsTest, ExitAnsweredYesLeavesWithoutSettingUpAGame) {
  p.game.LevelNumber = "07";
  // The two S presses are dropped: LevelNumber stays "07" because leaving through E and y does not
  // store the chosen level.
  Run("SSEy");
  EXPECT_EQ(p.shell.QuitFlag, -1);
  EXPECT_EQ(p.game.LevelNumber, "07");
  EXPECT_TRUE(ShowsText(12, 7, "Exit game - are you sure?"));
}

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetBoards(p, {});
    p.level.EnemyCount = 2;
    // Row 15 lies in the windows of pages 1 and 2, at y 14 and y 4; row 35 of the next enemy lies
    // in page 3 alone, at y 14.
    p.level.EnemyTable[1] = EnemyRecord{3, 15, 3, 15, Direction::kStand, 'Y', 0};
    p.level.EnemyTable[2] = EnemyRecord{4, 35, 4, 35, Direction::kStand, 'N', 9};
    p.display.CurrentPage = 3;
    p.display.ViewTop = 21;
    SetPages(m, 3, 3);
  }
  // Keys come one at a time while the viewer waits; each wait records the page shown.
  std::vector<int> View(PageSet which, const std::string& keys) {
    std::vector<int> shown;
    flow.host->Type(Typed(keys, 10));
    flow.host->onIdle = [&] {
      if (shown.empty() || shown.back() != m.visiblePage) shown.push_back(m.visiblePage);
    };
    ViewPages(p, which);
    // The callback refers to the local vector, so it must be gone before this function returns.
    flow.host->onIdle = nullptr;
    return shown;
  }

  Flow flow;
  PlayPart& p = flow.p;
  Machine& m = flow.m;
};

TEST_F(ViewerTest, EscapeAtOnceKeepsThePlayPage) {
  EXPECT_EQ(View(PageSet::kBoard, "\x1b"), std::vector<int>{3});
  EXPECT_EQ(m.visiblePage, 3);
  EXPECT_EQ(m.activePage, 3);
}

TEST_F(ViewerTest, ShowsTheBandsWithTheEnemiesThenOnlyTheCurrentPageKeepsThem) {
  bool allBands = false;
  // The 1 brings up page 1, where the callback inspects all three pages while the viewer is still
  // open.
  flow.host->Type(Typed("21\x1b", 10));
  flow.host->onIdle = [&] {
    if (m.visiblePage == 1) {
      allBands = flow.Shows(1, 2, 14, tile::kEnemy) && flow.Shows(2, 2, 4, tile::kEnemy) &&
                 flow.Shows(3, 3, 14, tile::kEnemy);
    }
  };
  ViewPages(p, PageSet::kBoard);
  EXPECT_TRUE(allBands);
  EXPECT_EQ(m.visiblePage, 3);
  EXPECT_EQ(m.activePage, 3);
  EXPECT_TRUE(flow.Shows(3, 3, 14, tile::kEnemy));
  EXPECT_TRUE(flow.Shows(1, 2, 14, tile::kBlank));
  EXPECT_TRUE(flow.Shows(2, 2, 4, tile::kBlank));
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.palette[a], a);
}

TEST_F(ViewerTest, DigitsChooseThePage) {
  EXPECT_EQ(View(PageSet::kBoard, "12\x1b"), (std::vector<int>{3, 1, 2}));
  // Help opens on page 5, and digit n shows page 4 + n: 3 gives 7, 2 gives 6, and x changes
  // nothing.
  EXPECT_EQ(View(PageSet::kHelp, "32x\x1b"), (std::vector<int>{5, 7, 6}));
  EXPECT_EQ(m.visiblePage, 3);
}

}  // namespace
}  // namespace qtod
