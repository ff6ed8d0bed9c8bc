// The shipped level set keeps its shape: every board passes the level check, is
// drawn over the whole area (not mostly Blank overall or in any of the three
// bands play shows, no three rows in a row holding nothing but ladders), has the
// enemies and gold its place in the set asks for, a hint that fits the play view,
// and no two boards share more than five rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/level_check.h"
#include "level/level_hint.h"
#include "level_test_support.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

namespace fs = std::filesystem;

constexpr int kBands[3] = {1, 11, 21};  // first rows of the bands play shows

LevelFileData ShippedLevel(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "TOD%02d.SCR", n);
  return ReadLevelFile((fs::path(QTOD_SOURCE_DIR) / "assets/levels" / name).string());
}

// Cells that show as Blank when the level starts.
bool ShowsBlank(char c) {
  return c == '.' || c == '$' || c == 'I';
}

int Count(const LevelFileData& level, char tile) {
  int n = 0;
  for (int r = 1; r <= 40; ++r)
    n += static_cast<int>(std::count(level.rows[r].begin(), level.rows[r].end(), tile));
  return n;
}

int BlankCells(const LevelFileData& level, int firstRow, int lastRow) {
  int n = 0;
  for (int r = firstRow; r <= lastRow; ++r) {
    n += static_cast<int>(std::count_if(level.rows[r].begin(), level.rows[r].end(), ShowsBlank));
  }
  return n;
}

// Nothing in the row but Blank (or what shows as Blank), ladders and the figures.
bool EmptyButLadders(const std::string& row) {
  return row.find_first_not_of(".$I#*(") == std::string::npos;
}

class ShippedLevelShape : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelShape, PassesTheLevelCheck) {
  EXPECT_EQ(CheckLevel(ShippedLevel(GetParam())), std::vector<std::string>{});
  // Every teleporter lets a player arriving on it go on the way he came.
  EXPECT_EQ(LevelWarnings(ShippedLevel(GetParam())), std::vector<std::string>{});
}

TEST_P(ShippedLevelShape, UsesTheWholeArea) {
  const LevelFileData level = ShippedLevel(GetParam());
  EXPECT_LE(BlankCells(level, 1, 40), 1600 * 60 / 100) << "more than 60 % of the cells are Blank";
  for (int top : kBands) {
    EXPECT_LE(BlankCells(level, top, top + 19), 800 * 2 / 3)
        << "the band from row " << top << " is mostly Blank";
  }
  int run = 0;
  for (int r = 1; r <= 40; ++r) {
    run = EmptyButLadders(level.rows[r]) ? run + 1 : 0;
    EXPECT_NE(run, 3) << "rows " << r - 2 << " to " << r << " hold nothing but ladders";
  }
}

TEST_P(ShippedLevelShape, HasTheEnemiesAndGoldOfItsPlace) {
  const int n = GetParam();
  const LevelFileData level = ShippedLevel(n);
  const int enemies = Count(level, '(');
  if (n >= 1) {
    EXPECT_GE(enemies, 1);
  }
  if (n > leveltest::kHighestShippedLevel - 5) {
    EXPECT_GE(enemies, 4);
    EXPECT_LE(enemies, 6);
  }
  if (n >= 3) {
    EXPECT_GE(Count(level, '^'), 20);
  }
}

// The hint file as written, every line within the play view's width, so that the
// reader shows it whole.
TEST_P(ShippedLevelShape, HasAHintThatFitsThePlayView) {
  char name[16];
  std::snprintf(name, sizeof name, "TOD%02d.HNT", GetParam());
  const fs::path file = fs::path(QTOD_SOURCE_DIR) / "assets/levels" / name;
  ASSERT_TRUE(fs::is_regular_file(file)) << file;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_GE(lines.size(), 1u);
  EXPECT_LE(lines.size(), kHintLines);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), kHintWidth) << line;
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c <= '~'; }))
        << line;
  }
  testing::WorkDir dir;
  fs::copy_file(file, dir.path() / name);
  EXPECT_EQ(ReadLevelHint(std::string(name + 3, 2)), lines);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevelShape,
                         ::testing::Range(0, leveltest::kHighestShippedLevel + 1),
                         leveltest::ShippedLevelName);

// Rows that two boards have alike, wherever they stand on each board.
int SharedRows(const LevelFileData& a, const LevelFileData& b) {
  std::map<std::string, int> rows;
  for (int r = 1; r <= 40; ++r) ++rows[a.rows[r]];
  int shared = 0;
  for (int r = 1; r <= 40; ++r) {
    auto it = rows.find(b.rows[r]);
    if (it != rows.end() && it->second > 0) {
      --it->second;
      ++shared;
    }
  }
  return shared;
}

TEST(ShippedLevelSet, NoTwoLevelsShareMoreThanFiveRows) {
  std::vector<LevelFileData> levels;
  for (int n = 0; n <= leveltest::kHighestShippedLevel; ++n) levels.push_back(ShippedLevel(n));
  for (int i = 0; i <= leveltest::kHighestShippedLevel; ++i) {
    for (int j = i + 1; j <= leveltest::kHighestShippedLevel; ++j) {
      EXPECT_LE(SharedRows(levels[i], levels[j]), 5) << "levels " << i << " and " << j;
    }
  }
}

}  // namespace
}  // namespace qtod
