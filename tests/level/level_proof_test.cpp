// Every level of the set is won by the real program: each level's proof, a key
// timeline found by qtod_levelsolve, is replayed headless from the title menu
// through the options screen to the level's end, and the state recorded just
// after shows the level completed with the game still running, within the
// climb's bound on play time and with no wall-walk token taken (the proof leans on
// no lucky draw). The recording made of that run replays to the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "level/level.h"
#include "level_test_support.h"
#include "support/program_run.h"

namespace qtod {
namespace {

namespace fs = std::filesystem;
using leveltest::DumpValue;

class LevelProof : public ::testing::TestWithParam<int> {};

// The game's end as a proof must leave it: the level completed, the game going on
// with the next level, the session started at this one.
void ExpectWon(const std::string& dump, const std::string& number, int level) {
  ASSERT_FALSE(dump.empty()) << "the run recorded no state";
  EXPECT_EQ(DumpValue(dump, "LevelsCompleted"), "1");
  EXPECT_EQ(DumpValue(dump, "GameOver"), "0");
  // Past the highest level of the set the next game level is 00 again.
  const std::string next = level < leveltest::kHighestShippedLevel ? NextLevelNumber(number) : "00";
  EXPECT_EQ(DumpValue(dump, "LevelNumber"), next);
  EXPECT_EQ(DumpValue(dump, "StartLevel"), number);
}

// The proof's timeline types the level's keys from 10 s on, and records the state
// 1.5 s after the win.
constexpr double kKeysFromMs = 10000, kStateAfterWinMs = 1500;
constexpr double kLongestPlayMs = 150000;

// The proof plays no longer than the climb allows, and takes no token: each wall
// walk (a T typed in play) spent one of the charge a game starts with, and no
// token brought one back.
void ExpectLean(const std::string& dump, const std::string& keys) {
  const double playMs =
      testing::ParseJson(dump)["machine"]["nowMs"].num() - kKeysFromMs - kStateAfterWinMs;
  EXPECT_GT(playMs, 0);
  EXPECT_LE(playMs, kLongestPlayMs) << "the proof plays " << playMs / 1000 << " s";
  std::string typed;  // the keys without the timeline's commands
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '{') i = keys.find('}', i);
    if (i == std::string::npos) break;
    if (keys[i] != '}') typed += keys[i];
  }
  const long walks = std::count(typed.begin(), typed.end(), 'T');
  EXPECT_EQ(DumpValue(dump, "WallWalks"), std::to_string(1 - walks)) << "a token was taken";
}

fs::path Proof(const std::string& number, const char* extension) {
  return fs::path(QTOD_SOURCE_DIR) / "tests/level/proofs" / ("TOD" + number + extension);
}

TEST_P(LevelProof, TheLevelIsWonByItsTimeline) {
  const std::string number = leveltest::LevelNumberText(GetParam());
  const fs::path proof = Proof(number, ".keys");
  ASSERT_TRUE(fs::exists(proof)) << proof;

  leveltest::WorkDir dir;
  testing::CopyRunFiles(dir.path());
  const testing::RunResult run =
      testing::RunProgram(dir.path(), {"--time", "12:00:00", "--keys-file", proof.string()});
  ASSERT_EQ(run.status, 0) << run.out;
  ExpectWon(dir.Read("proof.json"), number, GetParam());
  std::ifstream keys(proof);
  ExpectLean(dir.Read("proof.json"), std::string(std::istreambuf_iterator<char>(keys), {}));
}

TEST_P(LevelProof, TheLevelIsWonByItsRecording) {
  const std::string number = leveltest::LevelNumberText(GetParam());
  const fs::path proof = Proof(number, ".rec");
  ASSERT_TRUE(fs::exists(proof)) << proof << ": make it with tools/levelsolve/record_proofs.sh";

  leveltest::WorkDir dir;
  testing::CopyRunFiles(dir.path());
  const testing::RunResult run =
      testing::RunProgram(dir.path(), {"--replay", proof.string(), "--state-at-exit", "end.json"});
  ASSERT_EQ(run.status, 0) << run.out;
  ExpectWon(dir.Read("end.json"), number, GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelProof,
                         ::testing::Range(0, leveltest::kHighestShippedLevel + 1),
                         leveltest::ShippedLevelName);

}  // namespace
}  // namespace qtod
