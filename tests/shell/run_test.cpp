// Whole runs of the real program on the headless machine, in a run directory of
// fixture files: standard output, exit status and screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/screen.h"
#include "support/odd_files.h"
#include "support/program_run.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using testing::ReadShot;
using testing::RunResult;
using testing::Shot;
using testing::WorkDir;

// The program run headless in the directory with the arguments.
RunResult RunGame(const WorkDir& dir, const std::vector<std::string>& args) {
  return testing::RunProgram(dir.path(), args);
}

// The opening picture is red with a blue square; the title picture green on the
// left, yellow on the right, with a band of the flashing attribute 10 across it.
int OpeningPixel(int x, int y) {
  return (x >= 100 && x < 200 && y >= 50 && y < 150) ? 1 : 4;
}
int TitlePixel(int x, int y) {
  if (y >= 90 && y < 100) return 10;
  return x < 160 ? 2 : 14;
}

// The colour shot at a pixel of the 320 by 200 graphics screen.
uint32_t GraphicsColour(const Shot& shot, int x, int y) {
  const int sx = shot.width / 320, sy = shot.height / 200;
  return shot.At(x * sx + sx / 2, y * sy + sy / 2);
}

const std::string kVersionLines = "Quarrytod - Version 1.1\n\n\n";
const std::string kClosingFirstLine = "Quarrytod represents many months of work.\n";
const std::string kClosingLastLines = "Until I release another game, enjoy!\n\n\n";

class Runs : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WritePicture(dir, "opnscrn", OpeningPixel);
    testing::WritePicture(dir, "ttlscrn", TitlePixel);
    testing::WriteSheet(dir);
    dir.Write("QTODH.DTA", testing::HelpFile(63));
  }
  WorkDir dir;
};

TEST_F(Runs, EscapeOnTheTitleMenuEndsThroughTheClosingScreen) {
  RunResult r = RunGame(dir, {"--keys", "{ESC}"});
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string start = kVersionLines +
                            "Maximum level number is 14 [DEFAULT]\n"
                            "Loading shape and title screens....\n" +
                            kClosingFirstLine;
  EXPECT_EQ(r.out.substr(0, start.size()), start);
  ASSERT_GE(r.out.size(), kClosingLastLines.size());
  EXPECT_EQ(r.out.substr(r.out.size() - kClosingLastLines.size()), kClosingLastLines);
}

// A save killed midway in an earlier run left its temporary file: the next start
// removes it, though no level of that number is saved, and keeps one whose program
// still runs (this test's own, made by another id than the program's).
TEST_F(Runs, StartUpRemovesTheTemporaryFilesOfSavesCutShort) {
  dir.Write(".TOD05.SCR.new999999999-0", "half a level");
  const std::string running = ".TOD06.SCR.new" + std::to_string(::getpid()) + "-0";
  dir.Write(running, "a save going on");
  RunResult r = RunGame(dir, {"--keys", "{ESC}"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / ".TOD05.SCR.new999999999-0"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / running));
}

TEST_F(Runs, OptionHelpPrintsItsSixLines) {
  RunResult r = RunGame(dir, {"/?", "--keys", "{ESC}"});
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string expected =
      kVersionLines +
      "Quarrytod options.....\n"
      " QTOD         Starts game with 15 levels (00-14)\n"
      " QTOD /?      This help section\n"
      " QTOD /Lnn    Starts the game with the maximum board level of nn\n"
      " QTOD /A      Starts the game after finding the highest board level\n"
      "              on the disk.\n" +
      kClosingFirstLine;
  EXPECT_EQ(r.out.substr(0, expected.size()), expected);
}

TEST_F(Runs, LevelOptionInLowerCaseAfterBlanks) {
  RunResult r = RunGame(dir, {"  /l05", "--keys", "{ESC}"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(kVersionLines + "Maximum board number in game is 5 ( 00 - 5 )\n"
                                       "Loading shape and title screens.....\n"),
            std::string::npos)
      << r.out;
}

TEST_F(Runs, FindHighestLevelOnDisk) {
  dir.Write("TOD03.SCR", "x");
  dir.Write("tod11.scr", "x");
  RunResult r = RunGame(dir, {"/a", "--keys", "{ESC}"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Level 3 found...\nLevel 11 found...\n\nHighest level found is  11 \n"
                       "Loading Shape and title screens.....\n"),
            std::string::npos)
      << r.out;
}

TEST_F(Runs, OpeningAndTitlePicturesShow) {
  RunResult r =
      RunGame(dir, {"--keys", "{WAIT 4000}{SHOT open.png}{WAIT 8000}{SHOT title.png}{ESC}"});
  EXPECT_EQ(r.status, 0) << r.out;
  Shot open, title;
  ASSERT_TRUE(ReadShot(dir.File("open.png"), open));
  ASSERT_TRUE(ReadShot(dir.File("title.png"), title));
  ASSERT_GE(open.width, 320);
  EXPECT_EQ(GraphicsColour(open, 10, 10), StandardColour(4));
  EXPECT_EQ(GraphicsColour(open, 150, 100), StandardColour(1));
  EXPECT_EQ(GraphicsColour(title, 10, 10), StandardColour(2));
  EXPECT_EQ(GraphicsColour(title, 300, 190), StandardColour(14));
  // The band flashes: its colour is one of the title colours, never 9.
  const uint32_t band = GraphicsColour(title, 160, 95);
  EXPECT_NE(band, StandardColour(9));
  EXPECT_NE(band, StandardColour(0));
}

TEST_F(Runs, TitleFlashesThroughItsColours) {
  RunResult r = RunGame(dir, {"--keys", "{WAIT 9000}{SHOT a.png}{WAIT 60}{SHOT b.png}{ESC}"});
  EXPECT_EQ(r.status, 0) << r.out;
  Shot a, b;
  ASSERT_TRUE(ReadShot(dir.File("a.png"), a));
  ASSERT_TRUE(ReadShot(dir.File("b.png"), b));
  EXPECT_NE(GraphicsColour(a, 160, 95), GraphicsColour(b, 160, 95));
  EXPECT_EQ(GraphicsColour(a, 10, 10), GraphicsColour(b, 10, 10));
}

TEST_F(Runs, KeyTypedDuringStartUpReachesTheTitleMenu) {
  // Escape typed at once is kept through the start-up waits and read by the menu,
  // so the run is over long before the late screenshot.
  RunResult r = RunGame(dir, {"--keys", "{ESC}{WAIT 30000}{SHOT late.png}"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(kClosingFirstLine), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("late.png")));

  RunResult idle = RunGame(dir, {"--keys", "{WAIT 30000}{SHOT late.png}"});
  EXPECT_EQ(idle.status, 0) << idle.out;
  EXPECT_TRUE(std::filesystem::exists(dir.File("late.png")));
}

TEST_F(Runs, ClosedWindowLeavesThroughTheClosingScreen) {
  RunResult r = RunGame(dir, {"--keys", "{WAIT 10000}{CLOSE}"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(kClosingFirstLine), std::string::npos);
}

TEST_F(Runs, MissingPictureFileStopsStartUpWithAFailingStatus) {
  std::filesystem::remove(dir.File("ttlscrn.bp2"));
  RunResult r = RunGame(dir, {"--keys", "{WAIT 1000}{SHOT missing.png}"});
  EXPECT_EQ(r.status, 1) << r.out;
  const std::string expected =
      "One or more of the TTLSET.BPx files is missing!\n"
      "\n"
      "Exiting Program\n" +
      kClosingFirstLine;
  EXPECT_NE(r.out.find("Loading shape and title screens....\n" + expected), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("OPNSCRN"), std::string::npos);
}

// A picture file that is a link to a device that never ends is no picture file: the
// missing-files message, the closing screen and a failing status, at once.
TEST_F(Runs, ADeviceInPlaceOfAPictureFileCountsAsMissing) {
  testing::MakeOddEntry(dir.path() / "sprsheet.bp3", testing::OddEntry::Device);
  RunResult r = RunGame(dir, {"--keys", "{ESC}"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("One or more of the SPRSET2.BPx files are missing!\n\nExiting Program\n" +
                       kClosingFirstLine),
            std::string::npos)
      << r.out;
}

TEST_F(Runs, HostHelpIsPrintedAndTheProgramEndsWell) {
  RunResult r = RunGame(dir, {"--help", "--bogus"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.rfind("Usage: quarrytod [host options] [game options]\n", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find(kClosingFirstLine), std::string::npos);  // the game never started
}

TEST_F(Runs, ShortHelpFileEndsInTheErrorScreenWithAFailingStatus) {
  dir.Write("QTODH.DTA", testing::HelpFile(40));
  RunResult r = RunGame(dir, {"--keys", "x "});
  EXPECT_EQ(r.status, 1) << r.out;
  const std::string expected =
      "Sorry - unforseen error in program!\n"
      "Error : 62  in line  100 \n"
      "Press <SPACE> to exit program\n" +
      kClosingFirstLine;
  EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
}

TEST_F(Runs, ClosedWindowAtTheErrorPromptStillFails) {
  dir.Write("QTODH.DTA", testing::HelpFile(40));
  RunResult r = RunGame(dir, {"--keys", "{WAIT 20000}{CLOSE}"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find(kClosingFirstLine), std::string::npos);
}

TEST_F(Runs, MissingHelpFileShowsItsMessageAndGoesOn) {
  std::filesystem::remove(dir.File("QTODH.DTA"));
  RunResult r = RunGame(dir, {"--keys", "{WAIT 8500}{SHOT help.png}{ESC}"});
  EXPECT_EQ(r.status, 0) << r.out;
  Shot shot;
  ASSERT_TRUE(ReadShot(dir.File("help.png"), shot));
  // Text in colour 15 at the top left of page 0, over the sheet-free blank page.
  bool white = false;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 200; ++x) white = white || GraphicsColour(shot, x, y) == StandardColour(15);
  }
  EXPECT_TRUE(white);
}

}  // namespace
}  // namespace qtod
