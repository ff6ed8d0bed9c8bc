// A level's hint file: read as the play view can show it, and no hint at all when
// the file is missing, no file or too large.
#include "level/level_hint.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "level_test_support.h"

namespace qtod {
namespace {

using leveltest::WorkDir;
using Lines = std::vector<std::string>;

TEST(LevelHint, IsNamedAfterItsLevel) {
  EXPECT_EQ(HintFileName("07"), "TOD07.HNT");
}

struct HintCase {
  const char* what;
  std::string bytes;
  Lines lines;
};

const std::string k38(38, 'a');

const HintCase kHintCases[] = {
    {"one line, no line end", "Dig down.", {"Dig down."}},
    {"two lines with CR LF", "Dig down.\r\nThen run.\r\n", {"Dig down.", "Then run."}},
    {"two lines with LF", "Dig down.\nThen run.\n", {"Dig down.", "Then run."}},
    {"a third line is left out", "one\r\ntwo\r\nthree\r\n", {"one", "two"}},
    {"a long line is cut", k38 + "bc\r\nx", {k38, "x"}},
    {"odd bytes show as blanks, trailing ones go", "a\tb\x01 c\xff\r\n", {"a b  c"}},
    {"empty lines at the end go, inner ones stay", "\r\nsecond\r\n", {"", "second"}},
    {"only line ends: no hint", "\r\n\r\n", {}},
    {"an old end-of-file mark ends the text", "first\x1Asecond", {"first"}},
    {"an empty file: no hint", "", {}},
};

TEST(LevelHint, IsReadToFitThePlayView) {
  for (const HintCase& c : kHintCases) {
    WorkDir dir;
    dir.Write("TOD03.HNT", c.bytes);
    EXPECT_EQ(ReadLevelHint("03"), c.lines) << c.what;
  }
}

TEST(LevelHint, AMissingOrDamagedHintIsNoHint) {
  WorkDir dir;
  EXPECT_EQ(ReadLevelHint("03"), Lines{});  // missing
  dir.Write("tod04.hnt", "any case");
  EXPECT_EQ(ReadLevelHint("04"), Lines{"any case"});
  ASSERT_EQ(::mkdir("TOD05.HNT", 0700), 0);  // a folder
  EXPECT_EQ(ReadLevelHint("05"), Lines{});
  dir.Write("TOD06.HNT", std::string(kHintFileBound, 'x'));
  EXPECT_EQ(ReadLevelHint("06"), Lines{std::string(kHintWidth, 'x')});
  dir.Write("TOD06.HNT", std::string(kHintFileBound + 1, 'x'));
  EXPECT_EQ(ReadLevelHint("06"), Lines{});  // too large to be a hint
}

}  // namespace
}  // namespace qtod
