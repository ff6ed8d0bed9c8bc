// The hint key and the editor's proof through the real program, headless: a hint's
// keys, typed after it, take the next gold; a sealed-in player gets no way; a hint
// leaves the machine as it was but for its clock and pause flag; a recording with a
// hint replays to the same state; the proof of a winnable and of a sealed board.
#include <gtest/gtest.h>

#include <string>

#include "level/level_test_support.h"
#include "level/tiles.h"
#include "support/json.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

namespace tile = qtod::tile;
using testing::Json;
using testing::ParseJson;

constexpr const char* kToPlay = "{WAIT 7000}PB{WAIT 1500}";  // the title, a game, level 00

class HintRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    testing::CopyRunFiles(dir_.path());
  }

  // Level 00: a floor of solid wall, the player at its left end, gold further on,
  // an exit ladder at the right; sealed puts walls around the player and refuses
  // the wall walk.
  void WriteBoard(bool sealed) {
    leveltest::LevelText t;
    t.Row(40, std::string(40, tile::kSolWall));
    t.Set(39, 2, tile::kPlayer).Set(39, 12, tile::kGold).Set(39, 30, tile::kGold);
    for (int r = 1; r <= 39; ++r) t.Set(r, 40, tile::kExitLadder);
    if (sealed) {
      t.Set(39, 1, tile::kSolWall).Set(39, 3, tile::kSolWall).Set(38, 2, tile::kSolWall);
      t.flag = -1;
    }
    dir_.Write("TOD00.SCR", t.Bytes());
    dir_.Write("TOD00.HNT", "Walk right for the gold.\r\n");
  }

  Json Run(const std::string& keys, const std::string& state, std::vector<std::string> more = {}) {
    dir_.Write("keys.txt", keys);
    std::vector<std::string> args = {"--keys-file", "keys.txt", "--time", "12:00:00"};
    args.insert(args.end(), more.begin(), more.end());
    const testing::RunResult run = testing::RunProgram(dir_.path(), args);
    EXPECT_EQ(run.status, 0) << run.out;
    return ParseJson(dir_.Read(state));
  }

  testing::TempDir dir_;
};

// F1 shows the board's text, F1 again the way; any key goes on.
const std::string kHint =
    std::string(kToPlay) + "{F1}{WAIT 300}{F1}{WAIT 300}{STATE during.json}" + "{WAIT 300}x";

TEST_F(HintRun, TheHintsKeysTypedAfterItTakeTheNextGold) {
  WriteBoard(false);
  const Json asked = Run(kHint + "{STATE hint.json}{WAIT 100}{CLOSE}", "hint.json");
  EXPECT_EQ(asked["hint"]["text"].str(), "Walk right for the gold.");
  const std::string keys = asked["hint"]["keys"].str();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(asked["game"]["GoldLeft"].num(), 2);

  const Json played = Run(kHint + keys + "{WAIT 2000}{STATE played.json}{CLOSE}", "played.json");
  EXPECT_EQ(played["game"]["GoldLeft"].num(), 1);
  EXPECT_EQ(played["game"]["Score"].num(), 100);
  EXPECT_EQ(played["game"]["PlayerDied"].num(), 0);
}

TEST_F(HintRun, ASealedInPlayerGetsNoWay) {
  WriteBoard(true);
  const Json asked = Run(kHint + "{STATE hint.json}{WAIT 100}{CLOSE}", "hint.json");
  EXPECT_EQ(asked["hint"]["hintsThisLevel"].num(), 1);
  EXPECT_EQ(asked["hint"]["keys"].str(), "");
}

// The state shown during the hint and the state right after it: the same machine,
// board and play, but for the clock and the pause flag.
TEST_F(HintRun, AHintLeavesTheStateAsItWasButForTheClockAndThePause) {
  WriteBoard(false);
  Run(kHint + "{STATE after.json}{WAIT 100}{CLOSE}", "after.json");
  const Json during = ParseJson(dir_.Read("during.json"));
  const Json after = ParseJson(dir_.Read("after.json"));
  EXPECT_TRUE(during["machine"]["paused"].flag());
  EXPECT_FALSE(after["machine"]["paused"].flag());
  for (const char* group : {"level", "game", "display"}) {
    EXPECT_TRUE(during[group] == after[group]) << group;
  }
  for (const char* name : {"keyBuffer", "keysArrived", "randomState", "textScreen", "palette",
                           "visiblePage", "activePage"}) {
    EXPECT_TRUE(during["machine"][name] == after["machine"][name]) << name;
  }
}

TEST_F(HintRun, ARecordingWithAHintReplaysToTheSameState) {
  WriteBoard(false);
  const Json recorded = Run(kHint + "6{WAIT 1500}{CLOSE}", "recorded.json",
                            {"--record", "hint.rec", "--state-at-exit", "recorded.json"});
  EXPECT_NE(dir_.Read("hint.rec").find("again"), std::string::npos);
  const testing::RunResult replay = testing::RunProgram(
      dir_.path(), {"--replay", "hint.rec", "--state-at-exit", "replayed.json"});
  ASSERT_EQ(replay.status, 0) << replay.out;
  EXPECT_EQ(dir_.Read("replayed.json"), dir_.Read("recorded.json"));
  EXPECT_FALSE(recorded["hint"]["keys"].str().empty());
}

// The editor's W: level 00 loaded, proven; then the same with the player sealed in.
TEST_F(HintRun, TheEditorProvesAWinnableBoardAndNamesTheGoldASealedOneCannotReach) {
  const std::string prove = "{WAIT 7000}UDL{ENTER}Y{WAIT 200}W{WAIT 500}N{WAIT 300}";
  WriteBoard(false);
  const Json won = Run(prove + "{STATE proof.json}{WAIT 100}{CLOSE}", "proof.json");
  EXPECT_EQ(won["hint"]["proof"]["result"].str(), "winnable");
  EXPECT_GT(won["hint"]["proof"]["playMs"].num(), 0);
  EXPECT_FALSE(won["hint"]["proof"]["keys"].str().empty());

  WriteBoard(true);
  const Json sealed = Run(prove + "{STATE proof.json}{WAIT 100}{CLOSE}", "proof.json");
  EXPECT_EQ(sealed["hint"]["proof"]["result"].str(), "not proven");
  const Json& unreached = sealed["hint"]["proof"]["unreached"];
  ASSERT_EQ(unreached.size(), 2u);
  EXPECT_EQ(unreached[0][0].num(), 12);
  EXPECT_EQ(unreached[0][1].num(), 39);
}

}  // namespace
}  // namespace qtod
