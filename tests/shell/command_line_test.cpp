// The command line: each option's printed lines and the highest level it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "machine/keyboard.h"
#include "shell/shell.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using HeadlessProgram = testing::HeadlessState<Program>;
using testing::WorkDir;

// These lines also answer an /L that has no usable digit, not just /?.
const std::vector<std::string> kOptionHelp = {
    "Quarrytod options.....",
    " QTOD         Starts game with 15 levels (00-14)",
    " QTOD /?      This help section",
    " QTOD /Lnn    Starts the game with the maximum board level of nn",
    " QTOD /A      Starts the game after finding the highest board level",
    "              on the disk.",
};

// The number is printed without padding, so /L05 gives "5 ( 00 - 5 )"; pass n as "5", not "05".
std::vector<std::string> BoardLines(const std::string& n) {
  return {"Maximum board number in game is " + n + " ( 00 - " + n + " )",
          "Loading shape and title screens....."};
}

struct CommandCase {
  std::string tail;  // as the host forms it: leading blanks gone, upper case
  int maxLevel;
  std::vector<std::string> lines;
};

class CommandLine : public ::testing::Test {
 protected:
  // Runs ReadCommandLine on a fresh text screen; returns the lines it shows.
  std::vector<std::string> Run(const std::string& tail, int& maxLevel) {
    // A new program for each run keeps the screen and MaxLevel of one case out of the next.
    HeadlessProgram hp;
    hp->shell.CommandLine = tail;
    ReadCommandLine(*hp);
    maxLevel = hp->shell.MaxLevel;
    return testing::TextLines(hp.m());
  }
  WorkDir dir;
};

TEST_F(CommandLine, EachOptionPrintsItsLinesAndSetsTheHighestLevel) {
  // The two characters after /L are the tens and the units, and one that is missing or not a digit
  // counts as 0: /L5 gives 50, /L9X gives 90 and /LX9 gives 9. If neither is a digit the help
  // appears, even for /LXY7, since the third character is not looked at. Unknown options print
  // nothing and leave level 0.
  const std::vector<CommandCase> cases = {
      {"", 14, {"Maximum level number is 14 [DEFAULT]", "Loading shape and title screens...."}},
      {"/L05", 5, BoardLines("5")},
      {"/L14", 14, BoardLines("14")},
      {"/L99", 99, BoardLines("99")},
      {"/L00", 0, BoardLines("0")},
      {"/L9X", 90, BoardLines("90")},
      {"/LX9", 9, BoardLines("9")},
      {"/L5", 50, BoardLines("50")},
      {"/L05TRAILING", 5, BoardLines("5")},
      {"/LXX", 0, kOptionHelp},
      {"/LXY7", 0, kOptionHelp},
      {"/L", 0, kOptionHelp},
      {"/?", 0, kOptionHelp},
      {"/?EXTRA", 0, kOptionHelp},
      {"/X", 0, {}},
      {"L05", 0, {}},
      {"/", 0, {}},
  };
  for (const CommandCase& c : cases) {
    int maxLevel = -1;
    EXPECT_EQ(Run(c.tail, maxLevel), c.lines) << "'" << c.tail << "'";
    EXPECT_EQ(maxLevel, c.maxLevel) << "'" << c.tail << "'";
  }
}

struct PauseCase {
  std::string tail;
  double waitMs;  // how long the loading line stays when no key comes
  bool beeps;
};

TEST_F(CommandLine, LoadingLineStaysTwoSecondsThenBeeps) {
  const std::vector<PauseCase> cases = {
      {"", 2000, true}, {"/L05", 2000, true}, {"/A", 2000, true},
      {"/?", 0, false}, {"/X", 0, false},
  };
  for (const PauseCase& c : cases) {
    HeadlessProgram hp;
    hp->shell.CommandLine = c.tail;
    ReadCommandLine(*hp);
    const Machine& m = hp.m();
    // The exact comparison works because nowMs is the machine's own clock, which stands at the
    // full 2000 when no key cuts the wait short. Options without a loading line do not wait at
    // all.
    EXPECT_EQ(m.nowMs, c.waitMs) << "'" << c.tail << "'";
    // This must be an ASSERT: front() below is undefined on an empty queue.
    ASSERT_EQ(m.noteQueue.size(), c.beeps ? 1u : 0u) << "'" << c.tail << "'";
    // The beep comes after the wait, not before it.
    if (c.beeps) {
      EXPECT_EQ(m.noteQueue.front().startMs, c.waitMs) << "'" << c.tail << "'";
    }
  }
}

TEST_F(CommandLine, LowerCaseAndLeadingBlanksAreFormedByTheHost) {
  int maxLevel = -1;
  // ReadCommandLine is given the tail already trimmed and in upper case, so that work is tested
  // through FormCommandTail.
  EXPECT_EQ(Run(FormCommandTail({"  /l05"}), maxLevel), BoardLines("5"));
  EXPECT_EQ(maxLevel, 5);
  EXPECT_EQ(Run(FormCommandTail({"/l9x"}), maxLevel), BoardLines("90"));
  EXPECT_EQ(maxLevel, 90);
  // The /A path spells "Shape" with a capital, unlike the last line of BoardLines, so the two
  // texts cannot be shared.
  EXPECT_EQ(Run(FormCommandTail({"/a"}), maxLevel).back(), "Loading Shape and title screens.....");
}

TEST_F(CommandLine, FindHighestLevelListsEveryLevelFileFound) {
  dir.Write("TOD00.SCR", "x");
  dir.Write("tod01.scr", "x");  // names match without regard to case
  dir.Write("TOD07.SCR", "x");
  dir.Write("TOD7.SCR", "x");    // not a level file name
  dir.Write("TOD100.SCR", "x");  // beyond the level numbers
  const std::vector<std::string> expected = {
      "Level 0 found...",          "Level 1 found...",
      "Level 7 found...",          "",
      "Highest level found is  7", "Loading Shape and title screens.....",
  };
  // Text after /A is ignored, so both tails must give the same list.
  for (const std::string tail : {"/A", "/AXYZ"}) {
    int maxLevel = -1;
    EXPECT_EQ(Run(tail, maxLevel), expected) << tail;
    EXPECT_EQ(maxLevel, 7) << tail;
  }
}

TEST_F(CommandLine, FindHighestLevelWithNoLevelFilesGivesZero) {
  int maxLevel = -1;
  EXPECT_EQ(Run("/A", maxLevel),
            (std::vector<std::string>{"", "Highest level found is  0",
                                      "Loading Shape and title screens....."}));
  // Level 0 is also the result when only TOD00.SCR exists; the missing "found" lines are what tell
  // the two apart.
  EXPECT_EQ(maxLevel, 0);
}

TEST_F(CommandLine, ManyLevelFilesScrollTheTextScreen) {
  // Starting at 70 keeps every number at two digits, so the names need no zero padding.
  for (int n = 70; n < 100; ++n) dir.Write("TOD" + std::to_string(n) + ".SCR", "x");
  ::testing::internal::CaptureStdout();
  int maxLevel = -1;
  std::vector<std::string> lines = Run("/A", maxLevel);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(maxLevel, 99);
  // All 30 lines went out; the screen keeps the last of them.
  size_t count = 0;
  // The search is case-sensitive, so "Highest level" is not counted and only the "found" lines
  // are.
  for (size_t at = out.find("Level"); at != std::string::npos; at = out.find("Level", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 30u);
  // Without this check the unsigned subtractions below could wrap round on a short screen.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "");
  EXPECT_EQ(lines[lines.size() - 2], "Highest level found is  99");
  EXPECT_EQ(lines[0].substr(0, 5), "Level");
}

TEST_F(CommandLine, WaitEndsOnAKeyThatStaysBuffered) {
  HostOptions options;
  options.headless = true;
  options.keys = "{WAIT 500}q";
  std::string error;
  // The backend is made before the program, so it outlives the machine that points to it.
  auto backend = MakeHeadlessBackend(options, error);
  ASSERT_TRUE(backend) << error;
  auto p = std::make_unique<Program>();
  p->machine.host = backend.get();
  p->shell.CommandLine = "/L05";
  ReadCommandLine(*p);
  // The q at 500 ms cuts the two-second wait short; running the full time would leave the clock at
  // 2000 or more.
  EXPECT_LT(p->machine.nowMs, 1000.0);
  // The wait only notices the key and does not consume it, so a key typed during loading reaches
  // the next read.
  EXPECT_EQ(PollKey(p->machine), "q");
}

}  // namespace
}  // namespace qtod
