// The hint key and the editor's proof through the real program, headless: a hint's
// keys, typed after it, take the next gold; a sealed-in player gets no way; a hint
// leaves the machine as it was but for its clock and pause flag; a recording with a
// hint replays to the same state, and only beside the same hint; the proof of a
// winnable and of a sealed board, of one without a player, and one stopped; a proof
// kept as a recording beside its level, which replays the win, also after the level
// wrap made the delay negative, and a board not saved as it stands, whose proof is
// not kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "level/level_test_support.h"
#include "level/tiles.h"
#include "machine/screen.h"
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
    out_ = run.out;
    return ParseJson(dir_.Read(state));
  }

  // Whether text row `row` of the screenshot shows the text from some column on,
  // lit on black as the prompt row shows it.
  bool ShotShows(const std::string& shot, int row, const std::string& text) const {
    testing::Shot image;
    if (!testing::ReadShot(dir_.path() / shot, image) || image.width < 320) return false;
    const int sx = image.width / 320, sy = image.height / 200;
    auto cellShows = [&](int col, char c) {
      for (int r = 0; r < 8; ++r) {
        for (int b = 0; b < 8; ++b) {
          const bool ink = (FontRow(static_cast<uint8_t>(c), r) & (0x80 >> b)) != 0;
          if ((image.At(sx * (8 * col + b), sy * (8 * (row - 1) + r)) != 0) != ink) return false;
        }
      }
      return true;
    };
    for (int from = 0; from + static_cast<int>(text.size()) <= 40; ++from) {
      int i = 0;
      while (i < static_cast<int>(text.size()) && cellShows(from + i, text[i])) ++i;
      if (i == static_cast<int>(text.size())) return true;
    }
    return false;
  }

  testing::TempDir dir_;
  std::string out_;  // what the last run wrote to its standard output and error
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
  // The hint shown is one of the files the run read: beside another it is refused.
  dir_.Write("TOD00.HNT", "Walk left for the gold.\r\n");
  const testing::RunResult changed = testing::RunProgram(dir_.path(), {"--replay", "hint.rec"});
  EXPECT_EQ(changed.status, 2) << changed.out;
  EXPECT_NE(changed.out.find("TOD00.HNT"), std::string::npos) << changed.out;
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

// Escape typed with W is seen at the first look at the keyboard, when the search
// of this short board may or may not have found its win: the proof is stopped.
TEST_F(HintRun, EscapeWithTheProofStopsItWhateverTheSearchFound) {
  leveltest::LevelText t;
  t.Row(40, std::string(40, tile::kSolWall));
  t.Set(39, 2, tile::kPlayer).Set(39, 28, tile::kImmedExit);
  dir_.Write("TOD00.SCR", t.Bytes());
  for (int run = 0; run < 3; ++run) {
    const Json proof =
        Run("{WAIT 7000}UDL{ENTER}Y{WAIT 200}W{ESC}{WAIT 500}{STATE proof.json}"
            "{WAIT 100}{CLOSE}",
            "proof.json");
    EXPECT_EQ(proof["hint"]["proof"]["result"].str(), "not proven") << "run " << run;
  }
}

// A board without a Player starts him on the respawn row, as play does: his gold
// is judged from there, though the board, without an exit, is not proven.
TEST_F(HintRun, AProofJudgesTheGoldOfABoardWithoutAPlayerFromWherePlayStartsHim) {
  leveltest::LevelText t;
  t.Row(40, std::string(40, tile::kSolWall));
  t.Set(39, 12, tile::kGold).Set(39, 30, tile::kGold);
  dir_.Write("TOD00.SCR", t.Bytes());
  const Json proof =
      Run("{WAIT 7000}UDL{ENTER}Y{WAIT 200}W{WAIT 500}{STATE proof.json}{WAIT 100}"
          "{CLOSE}",
          "proof.json");
  EXPECT_EQ(proof["hint"]["proof"]["result"].str(), "not proven");
  EXPECT_EQ(proof["hint"]["proof"]["unreached"].size(), 0u);
}

// Level 00 loaded and proven; Y keeps the solution as TOD00.rec beside the level.
// Its replay from the title menu passes the check of the files it read and wins the
// board; the same board and proof give the same file again, also when the solution
// was watched first and the old recording is overwritten.
TEST_F(HintRun, AProofIsKeptAsARecordingThatReplaysTheWin) {
  const std::string prove = "{WAIT 7000}UDL{ENTER}Y{WAIT 200}W{WAIT 500}";
  const std::string end = "{SHOT kept.png} {WAIT 300}{STATE end.json}{WAIT 100}{CLOSE}";
  WriteBoard(false);
  Run(prove + "N{WAIT 300}Y{WAIT 500}" + end, "end.json");
  EXPECT_TRUE(ShotShows("kept.png", 23, "Kept as TOD00.rec - press <SPACE>"));
  const std::string kept = dir_.Read("TOD00.rec");
  ASSERT_FALSE(kept.empty());
  // The recorded run's screens stay off the terminal: one closing screen, the program's.
  const std::string closing = "Thank you for playing";
  EXPECT_EQ(out_.find(closing), out_.rfind(closing)) << out_;
  EXPECT_NE(out_.find(closing), std::string::npos) << out_;

  const testing::RunResult replay =
      testing::RunProgram(dir_.path(), {"--replay", "TOD00.rec", "--state-at-exit", "won.json"});
  ASSERT_EQ(replay.status, 0) << replay.out;
  const Json won = ParseJson(dir_.Read("won.json"));
  EXPECT_EQ(won["game"]["LevelsCompleted"].num(), 1);
  EXPECT_EQ(won["game"]["StartLevel"].str(), "00");
  EXPECT_EQ(won["game"]["GameOver"].num(), 0);

  // Watched (the window plays it, then the editor is back), kept over the old one.
  Run(prove + "Y{WAIT 30000}Y{WAIT 300}Y{WAIT 500}" + end, "end.json");
  EXPECT_TRUE(ShotShows("kept.png", 23, "Kept as TOD00.rec - press <SPACE>"));
  EXPECT_EQ(dir_.Read("TOD00.rec"), kept);
}

// With the highest level 00, each win wraps the game round and makes it harder:
// after six, the session's delay is below 0, which no game begun at the options
// screen has. The proof of that session is kept all the same and replays its win.
TEST_F(HintRun, AProofAfterTheLevelWrapLoweredTheDelayIsKept) {
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    if (entry.path().extension() == ".SCR") std::filesystem::remove(entry.path());
  leveltest::LevelText t;
  t.Row(40, std::string(40, tile::kSolWall));
  t.Set(39, 2, tile::kPlayer).Set(39, 10, tile::kImmedExit);
  dir_.Write("TOD00.SCR", t.Bytes());
  std::string keys = kToPlay;
  for (int win = 1; win <= 6; ++win) keys += "6{WAIT 4000}";
  keys +=
      "{STATE wrapped.json}E{WAIT 2000} {WAIT 1000}EY{WAIT 1000}UDL{ENTER}Y{WAIT 300}"
      "W{WAIT 500}N{WAIT 300}Y{WAIT 500} {WAIT 300}{CLOSE}";
  const Json wrapped = Run(keys, "wrapped.json", {"/L00"});
  ASSERT_LT(wrapped["game"]["GameDelay"].num(), 0);

  ASSERT_TRUE(std::filesystem::exists(dir_.path() / "TOD00.rec"));
  const testing::RunResult replay =
      testing::RunProgram(dir_.path(), {"--replay", "TOD00.rec", "--state-at-exit", "won.json"});
  ASSERT_EQ(replay.status, 0) << replay.out;
  EXPECT_EQ(ParseJson(dir_.Read("won.json"))["game"]["LevelsCompleted"].num(), 1);
}

// A board changed since it was loaded is not its file: its proof is not kept, and
// the prompt row says the board must be saved first.
TEST_F(HintRun, AProofOfABoardNotSavedIsNotKept) {
  WriteBoard(false);
  Run("{WAIT 7000}UDL{ENTER}Y{WAIT 200}@{SPACE}{SPACE}W{WAIT 500}N{WAIT 300}Y{WAIT 500}"
      "{SHOT refused.png} {WAIT 300}{STATE end.json}{WAIT 100}{CLOSE}",
      "end.json");
  EXPECT_TRUE(ShotShows("refused.png", 23, "Board not saved - press <SPACE>"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "TOD00.rec"));
}

}  // namespace
}  // namespace qtod
