// The whole campaign can be won: recordings of whole games, each begun from the
// title with the options as they come (start level 00, the default delay and
// hesitation) at a clock time of its own, so with bonuses and tokens drawn on
// other cells, play TOD00 to TOD14 in turn with the lives and charges the game
// really gives, and replay to the last board won.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "level_test_support.h"
#include "support/program_run.h"

namespace qtod {
namespace {

namespace fs = std::filesystem;
using leveltest::DumpValue;

std::vector<fs::path> CampaignRecordings() {
  std::vector<fs::path> found;
  for (const auto& entry :
       fs::directory_iterator(fs::path(QTOD_SOURCE_DIR) / "tests/level/campaign")) {
    if (entry.path().extension() == ".rec") found.push_back(entry.path());
  }
  return found;
}

// The recording's header line that names the clock's seed.
std::string SeedLine(const fs::path& recording) {
  std::ifstream in(recording);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("seed ", 0) == 0) return line;
  }
  return "";
}

TEST(Campaign, WholeGamesWithTheirOwnDrawsAreWonToTheLastBoard) {
  const std::vector<fs::path> recordings = CampaignRecordings();
  // At least three games, so three different draws of bonus and token cells.
  ASSERT_GE(recordings.size(), 3u);
  std::set<std::string> seeds;
  for (const fs::path& recording : recordings) {
    SCOPED_TRACE(recording.filename().string());
    seeds.insert(SeedLine(recording));
    leveltest::WorkDir dir;
    testing::CopyRunFiles(dir.path());
    const testing::RunResult run = testing::RunProgram(
        dir.path(), {"--replay", recording.string(), "--state-at-exit", "end.json"});
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string dump = dir.Read("end.json");
    // Fifteen boards ended, none of them by a game over, in one game begun at 00.
    EXPECT_EQ(DumpValue(dump, "LevelsCompleted"), "15");
    EXPECT_EQ(DumpValue(dump, "GameOver"), "0");
    EXPECT_EQ(DumpValue(dump, "StartLevel"), "00");
    EXPECT_EQ(DumpValue(dump, "GameDelay"), "1");
    EXPECT_EQ(DumpValue(dump, "LevelNumber"), "00");  // past the last board, the set begins again
  }
  EXPECT_EQ(seeds.size(), recordings.size()) << "each game has a clock time of its own";
}

}  // namespace
}  // namespace qtod
