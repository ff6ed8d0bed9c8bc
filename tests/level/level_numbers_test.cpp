// Level numbers count up with a digit carry and name the files TODnn.SCR.
#include <gtest/gtest.h>

#include "level/level.h"

namespace qtod {
namespace {

TEST(LevelNumbers, CountUpWithTheDigitCarry) {
  const std::pair<const char*, const char*> cases[] = {
      {"00", "01"}, {"08", "09"}, {"09", "10"}, {"14", "15"},
      {"19", "20"}, {"98", "99"}, {"99", "00"},
  };
  for (const auto& [from, to] : cases) EXPECT_EQ(NextLevelNumber(from), to) << from;
}

TEST(LevelNumbers, ATextThatIsNoLevelNumberCountsOnFromNothing) {
  for (const char* bad : {"", "5", "123", "a1", "1b", ".."}) {
    EXPECT_EQ(NextLevelNumber(bad), "00") << bad;
  }
}

TEST(LevelNumbers, NameTheLevelFile) {
  EXPECT_EQ(LevelFileName("00"), "TOD00.SCR");
  EXPECT_EQ(LevelFileName("07"), "TOD07.SCR");
  EXPECT_EQ(LevelFileName("14"), "TOD14.SCR");
}

}  // namespace
}  // namespace qtod
