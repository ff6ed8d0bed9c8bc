// Recorded runs of the real program: a headless run and its replay end in the same
// state, a replay is the same each time, and a recording that does not fit the run
// directory, or is damaged, is refused with a message instead of being played.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/recording_file.h"
#include "support/odd_files.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

// Title, options, some play on level 01 with keys in bursts and pauses, the help
// pages, then the game's end and the title's Escape.
const char* kTimeline =
    "{WAIT 3000}PS{WAIT 300}B{WAIT 2000}66666{WAIT 700}4{WAIT 400}Z{WAIT 1500}8888"
    "{WAIT 900}H{WAIT 500}2{WAIT 500}{ESC}{WAIT 800}X6{WAIT 2500}EY{WAIT 1000}E{WAIT 500}Y"
    "{WAIT 1000}{ESC}";

class Recordings : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CopyRunFiles(dir.path());
    recorded = RunProgram(dir.path(), {"--keys", kTimeline, "--record", "run.rec",
                                       "--state-at-exit", "recorded.json", "/L03"});
    ASSERT_EQ(recorded.status, 0) << recorded.out;
  }
  RunResult Replay(const std::string& stateFile, const std::string& rec = "run.rec") {
    return RunProgram(dir.path(), {"--replay", rec, "--state-at-exit", stateFile});
  }
  TempDir dir;
  RunResult recorded;
};

TEST_F(Recordings, ReplayEndsInTheRecordedStateEveryTime) {
  const std::string text = dir.Read("run.rec");
  EXPECT_NE(text.find("\ntail /L03\n"), std::string::npos);
  EXPECT_NE(text.find("TOD01.SCR"), std::string::npos);
  RunResult first = Replay("first.json");
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(first.out, recorded.out);
  const std::string state = dir.Read("recorded.json");
  ASSERT_GT(state.size(), 100u);
  EXPECT_EQ(dir.Read("first.json"), state);
  RunResult second = Replay("second.json");
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(dir.Read("second.json"), state);
  // A recording of the replay is the recording itself.
  RunResult again = RunProgram(dir.path(), {"--replay", "run.rec", "--record", "again.rec"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(dir.Read("again.rec"), text);
}

TEST_F(Recordings, ARecordingKeepsThePaceItWasPlayedAt) {
  ASSERT_EQ(RunProgram(dir.path(), {"--keys", kTimeline, "--pace", "150", "--record", "fast.rec",
                                    "--state-at-exit", "fast.json", "/L03"})
                .status,
            0);
  EXPECT_NE(dir.Read("fast.rec").find("\nsetting pace 150\n"), std::string::npos);
  const std::string fast = dir.Read("fast.json");
  ASSERT_NE(fast, dir.Read("recorded.json"));  // the pace changed the run
  // Replayed at the normal pace, or with another pace asked for, it is the same run.
  for (const std::vector<std::string>& pace :
       {std::vector<std::string>{}, std::vector<std::string>{"--pace", "60"}}) {
    std::vector<std::string> args = {"--replay", "fast.rec", "--state-at-exit", "again.json"};
    args.insert(args.end(), pace.begin(), pace.end());
    ASSERT_EQ(RunProgram(dir.path(), args).status, 0);
    EXPECT_EQ(dir.Read("again.json"), fast);
  }
}

TEST_F(Recordings, AChangedLevelFileIsRefusedUnlessAskedAnyway) {
  std::string level = dir.Read("TOD01.SCR");
  level[0] = level[0] == '.' ? '@' : '.';
  dir.Write("TOD01.SCR", level);
  RunResult refused = Replay("refused.json");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.out.find("TOD01.SCR differs"), std::string::npos) << refused.out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "refused.json"));

  RunResult anyway = RunProgram(
      dir.path(), {"--replay", "run.rec", "--replay-anyway", "--state-at-exit", "a.json"});
  EXPECT_NE(anyway.out.find("warning: TOD01.SCR differs"), std::string::npos) << anyway.out;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "a.json"));
}

// Ten quiet minutes on the title make thousands of calls without input: the
// recorder notes the clock in between, so the recording passes the reader's bound
// and replays to the same end.
TEST_F(Recordings, ALongQuietStretchIsRecordedAndReplayed) {
  ASSERT_EQ(RunProgram(dir.path(), {"--keys", "{WAIT 600000}{ESC}", "--record", "quiet.rec",
                                    "--state-at-exit", "quiet.json"})
                .status,
            0);
  Recording rec;
  std::string error;
  ASSERT_TRUE(ParseRecording(dir.Read("quiet.rec"), rec, error)) << error;
  EXPECT_GT(rec.totalCalls, 2 * kMaxCallsBetweenEvents);
  const RunResult replay = Replay("again.json", "quiet.rec");
  EXPECT_EQ(replay.status, 0) << replay.out;
  EXPECT_EQ(dir.Read("again.json"), dir.Read("quiet.json"));
}

// A short recording with an end count no run reaches is refused at once, instead
// of running on for ever.
TEST_F(Recordings, AnEndCountNoRunReachesIsRefused) {
  dir.Write("huge.rec",
            "quarrytod-recording 1\nprogram Quarrytod 1.1\nseed 43200\ntail \nflags 32\n"
            "setting pace 100\nevents\nend 18446744073709551615\n");
  const RunResult r = Replay("huge.json", "huge.rec");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("huge.rec: recording line 8: the end count 18446744073709551615"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "huge.json"));
}

// The run plays level 01, then saves the editor's empty board over it. A replay
// runs in a copy of the run directory: it changes no file of the player's, and in
// the folder it was recorded in (where level 01 now holds the run's own save) it
// is accepted and puts the old level 01 back in its copy, so it plays the same.
TEST_F(Recordings, AReplayedSaveLeavesThePlayersLevelsAlone) {
  const std::string shipped = dir.Read("TOD01.SCR");
  std::string keys = kTimeline;
  // From the game-over panel through the options screen back to the title, then
  // into the editor and its save.
  keys.erase(keys.rfind("EY") + 2);
  keys +=
      "{WAIT 1000}{SPACE}{WAIT 1000}E{WAIT 500}Y{WAIT 1000}U{WAIT 500}D{WAIT 100}S{WAIT 100}"
      "3{WAIT 100}{ENTER}{WAIT 100}Y{WAIT 100}Y{WAIT 500}E{WAIT 100}Y{WAIT 1000}{ESC}";
  ASSERT_EQ(RunProgram(dir.path(), {"--keys", keys, "--record", "save.rec", "--state-at-exit",
                                    "saved.json", "/L03"})
                .status,
            0);
  const std::string saved = dir.Read("TOD01.SCR");
  ASSERT_NE(saved, shipped);
  EXPECT_NE(dir.Read("save.rec").find("\nsaved "), std::string::npos);
  std::vector<std::string> names = dir.Names();

  RunResult here = Replay("here.json", "save.rec");
  EXPECT_EQ(here.status, 0) << here.out;
  EXPECT_EQ(here.out.find("warning"), std::string::npos) << here.out;
  EXPECT_EQ(dir.Read("here.json"), dir.Read("saved.json"));
  EXPECT_EQ(dir.Read("TOD01.SCR"), saved);

  // The player's own board under the name: only a warning, and the board stays.
  std::string own = shipped;
  own[1] = own[1] == '.' ? '@' : '.';
  dir.Write("TOD01.SCR", own);
  RunResult anyway = RunProgram(
      dir.path(), {"--replay", "save.rec", "--replay-anyway", "--state-at-exit", "own.json"});
  EXPECT_NE(anyway.out.find("warning: TOD01.SCR differs"), std::string::npos) << anyway.out;
  EXPECT_EQ(dir.Read("TOD01.SCR"), own);
  names.push_back("here.json");
  names.push_back("own.json");
  std::vector<std::string> now = dir.Names();
  std::sort(names.begin(), names.end());
  std::sort(now.begin(), now.end());
  EXPECT_EQ(now, names);
}

TEST_F(Recordings, DamagedRecordingsEndWithTheirLine) {
  const std::string text = dir.Read("run.rec");
  dir.Write("cut.rec", text.substr(0, text.size() * 2 / 3));
  std::string garbled = text;
  const std::size_t events = garbled.find("\nevents\n") + 8;
  garbled.insert(events, "12 jump 3\n");
  dir.Write("garbled.rec", garbled);
  int eventsLine = 1;
  for (std::size_t i = 0; i < events; ++i) eventsLine += garbled[i] == '\n';
  // A good recording with a tail that makes it one byte larger than any is read.
  dir.Write("big.rec", text);
  std::filesystem::resize_file(dir.path() / "big.rec", kRecordingFileBound + 1);
  struct Case {
    std::string file;
    std::string message;
  };
  std::vector<Case> cases = {
      {"cut.rec", "cut short"},
      {"garbled.rec", "line " + std::to_string(eventsLine) + ": a damaged event line"},
      {"absent.rec", "cannot read the recording absent.rec"},
      {"big.rec", "the recording big.rec is larger than 64 MB"},
  };
  for (testing::OddEntry kind : testing::kOddEntries) {
    const std::string name = "odd" + std::to_string(cases.size()) + ".rec";
    testing::MakeOddEntry(dir.path() / name, kind);
    cases.push_back({name, "cannot read the recording " + name});
  }
  for (const Case& c : cases) {
    RunResult r = Replay("x.json", c.file);
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.file << ": " << r.out;
  }
}

}  // namespace
}  // namespace qtod
