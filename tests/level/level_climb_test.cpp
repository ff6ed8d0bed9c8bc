// The shipped boards make a climb a new player can start on: whoever stands still
// at the start of any board to look at it is not caught within five seconds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "level_test_support.h"
#include "support/program_run.h"

namespace qtod {
namespace {

using leveltest::DumpValue;

class StandingStill : public ::testing::TestWithParam<int> {};

TEST_P(StandingStill, IsSafeForFiveSecondsAtTheStart) {
  const int level = GetParam();
  const std::string number = leveltest::LevelNumberText(level);
  // The options screen's S keys choose the start level, B begins; then no key at
  // all for five and a half seconds of the machine's time.
  const std::string keys =
      "{WAIT 10000}P" + std::string(level, 'S') + "B{WAIT 5500}{STATE still.json}{CLOSE}";
  for (const char* clock : {"12:00:00", "07:13:21"}) {
    leveltest::WorkDir dir;
    testing::CopyRunFiles(dir.path());
    const testing::RunResult run =
        testing::RunProgram(dir.path(), {"--time", clock, "--keys", keys});
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string dump = dir.Read("still.json");
    EXPECT_EQ(DumpValue(dump, "LevelNumber"), number) << clock;
    EXPECT_EQ(DumpValue(dump, "Lives"), "3") << "caught standing still at " << clock;
    EXPECT_EQ(DumpValue(dump, "PlayerDied"), "0") << clock;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StandingStill,
                         ::testing::Range(0, leveltest::kHighestShippedLevel + 1),
                         leveltest::ShippedLevelName);

}  // namespace
}  // namespace qtod
