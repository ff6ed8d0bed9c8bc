// The error screens and the closing screen: their texts, the space-bar prompt, the
// restored lock states and the exit status.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/quiet_backend.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "services/services.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using HeadlessProgram = testing::HeadlessState<ServicesPart>;
using testing::TextRow;

const std::vector<std::string> kClosingFixedLines = {
    "Quarrytod represents many months of work.",
    "Future updates will include better animation",
    "joystick support and of course bug fixes.",
    "Until I release another game, enjoy!",
};

void ExpectClosingScreen(const Machine& m) {
  EXPECT_EQ(m.mode, ScreenMode::Text);
  EXPECT_EQ(TextRow(m, 1), kClosingFixedLines[0]);
  EXPECT_FALSE(TextRow(m, 2).empty());
  EXPECT_FALSE(TextRow(m, 3).empty());
  EXPECT_EQ(TextRow(m, 4), "");
  for (int r = 5; r <= 7; ++r) EXPECT_FALSE(TextRow(m, r).empty()) << r;
  EXPECT_EQ(TextRow(m, 8), "");
  EXPECT_EQ(TextRow(m, 9), kClosingFixedLines[1]);
  EXPECT_EQ(TextRow(m, 10), kClosingFixedLines[2]);
  EXPECT_EQ(TextRow(m, 11), "");
  EXPECT_EQ(TextRow(m, 12), kClosingFixedLines[3]);
  for (int r = 13; r <= 25; ++r) EXPECT_EQ(TextRow(m, r), "") << r;
  EXPECT_EQ(m.cursorRow, 15);  // fourteen lines, each ended
}

int EndStatus(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

TEST(ClosingScreen, PrintsItsFourteenLinesAndEndsWithTheStatus) {
  HeadlessProgram hp;
  SetGraphicsMode(hp.m());
  EXPECT_EQ(EndStatus([&] { ClosingScreen(*hp); }), 0);
  ExpectClosingScreen(hp.m());

  HeadlessProgram after;
  after.m().exitStatus = 1;
  EXPECT_EQ(EndStatus([&] { ClosingScreen(*after); }), 1);
}

TEST(ClosingScreen, NamesWhereTheLevelFilesLive) {
  HeadlessProgram hp;
  EndStatus([&] { ClosingScreen(*hp); });
  std::string lines;
  for (int r = 5; r <= 7; ++r) lines += TextRow(hp.m(), r) + "\n";
  EXPECT_NE(lines.find("Quarrytod"), std::string::npos);
  EXPECT_NE(lines.find(".SCR"), std::string::npos);
}

// A host that keeps the levels elsewhere than in folders says so in its own words,
// in place of the two lines on folders; the rest of the screen stays the game's.
TEST(ClosingScreen, TheHostMaySayWhereItKeepsTheLevels) {
  struct StoringHost : QuietBackend {
    std::optional<std::array<std::string_view, 2>> LevelsNote() const override {
      return std::array<std::string_view, 2>{"Kept in the store,", "ask at the counter."};
    }
  } host;
  HeadlessProgram hp;
  hp.m().host = &host;
  EndStatus([&] { ClosingScreen(*hp); });
  EXPECT_EQ(TextRow(hp.m(), 6), "Kept in the store,");
  EXPECT_EQ(TextRow(hp.m(), 7), "ask at the counter.");
  ExpectClosingScreen(hp.m());
}

TEST(ClosingScreen, RestoresTheLockStatesSavedAtStartUp) {
  HeadlessProgram hp;
  Machine& m = hp.m();
  hp->shell.SavedInsert = 0;
  hp->shell.SavedCapsLock = -1;
  hp->shell.SavedNumLock = 0;
  hp->shell.SavedScrollLock = 0;
  m.flagByte = kFlagNumLock | kFlagScrollLock | 0x03;  // as the game left it, shift keys down
  EndStatus([&] { ClosingScreen(*hp); });
  EXPECT_EQ(m.flagByte, kFlagCapsLock | 0x03);
}

TEST(ErrorHandler, NoDisplayAdapterShowsTheBlinkingMessage) {
  HeadlessProgram hp;
  Machine& m = hp.m();
  ::testing::internal::CaptureStdout();
  int status = EndStatus([&] { ErrorHandler(*hp, 5, 50); });
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(m.exitStatus, 1);
  const std::string message = "This program requires an EGA or VGA video card/monitor arrangement.";
  ASSERT_EQ(out.substr(0, message.size() + 1), message + "\n");
  EXPECT_NE(out.find(kClosingFixedLines[0], message.size()), std::string::npos);
  EXPECT_EQ(out.find("unforseen"), std::string::npos);
  EXPECT_GE(m.nowMs, 5000.0);  // the message stays up to 5 seconds
  ExpectClosingScreen(m);
  // The closing screen sets no colour of its own: its lines keep the dark grey.
  EXPECT_EQ(testing::TextAttr(m, 1, 1), 8);
  EXPECT_EQ(testing::TextAttr(m, 12, 1), 8);
}

TEST(ErrorHandler, AdapterMessageBlinksAtRowTwelveColumnSix) {
  // The window closes during the wait, so the message can be looked at before the
  // closing screen replaces it.
  HostOptions options;
  options.headless = true;
  options.keys = "{WAIT 1000}{CLOSE}";
  std::string error;
  auto backend = MakeHeadlessBackend(options, error);
  auto p = std::make_unique<ServicesPart>();
  p->machine.host = backend.get();
  EXPECT_THROW(ErrorHandler(*p, 5, 50), WindowClosed);
  const Machine& m = p->machine;
  EXPECT_EQ(TextRow(m, 12),
            "     This program requires an EGA or VGA video card/monitor arrangement.");
  EXPECT_EQ(testing::TextAttr(m, 12, 6), 0x80 | 15);  // bright white, blinking
  EXPECT_EQ(m.textColour, 8);                         // dark grey afterwards
}

TEST(ErrorHandler, OtherErrorsShowNumberAndLocationAndWaitForSpace) {
  struct ErrorCase {
    int number;
    int location;
    std::string line;
  };
  const std::vector<ErrorCase> cases = {
      {62, 100, "Error : 62  in line  100 "},
      {53, 200, "Error : 53  in line  200 "},
      {5, 100, "Error : 5  in line  100 "},  // a 5 elsewhere is an ordinary error
      {61, 50, "Error : 61  in line  50 "},
  };
  for (const ErrorCase& c : cases) {
    HeadlessProgram hp;
    Machine& m = hp.m();
    SetGraphicsMode(m);
    PushKeyStroke(m, KeyStroke{'y', 0x15});
    PushKeyStroke(m, KeyStroke{13, scan::kEnter});
    PushKeyStroke(m, KeyStroke{27, scan::kEscape});
    // Without the space bar the prompt waits on; the headless run ends there.
    EXPECT_THROW(ErrorHandler(*hp, c.number, c.location), WindowClosed);
    EXPECT_EQ(m.keyCount, 0);
    EXPECT_EQ(TextRow(m, 1), "Sorry - unforseen error in program!");
    std::string row2;
    for (int col = 0; col < 30; ++col) row2 += static_cast<char>(m.textScreen[80 + col].ch);
    EXPECT_EQ(row2.substr(0, c.line.size() + 1), c.line + " ") << c.number;
    EXPECT_EQ(TextRow(m, 3), std::string(25, ' ') + "Press <SPACE> to exit program");
    EXPECT_EQ(m.exitStatus, 1);

    HeadlessProgram again;
    PushKeyStroke(again.m(), KeyStroke{'a', 0x1E});
    PushKeyStroke(again.m(), KeyStroke{' ', scan::kSpace});
    EXPECT_EQ(EndStatus([&] { ErrorHandler(*again, c.number, c.location); }), 1);
    ExpectClosingScreen(again.m());
  }
}

TEST(ErrorHandler, StandardOutputCarriesTheErrorLines) {
  HeadlessProgram hp;
  PushKeyStroke(hp.m(), KeyStroke{' ', scan::kSpace});
  ::testing::internal::CaptureStdout();
  EndStatus([&] { ErrorHandler(*hp, 62, 100); });
  std::string out = ::testing::internal::GetCapturedStdout();
  const std::string expected =
      "Sorry - unforseen error in program!\n"
      "Error : 62  in line  100 \n"
      "Press <SPACE> to exit program\n";
  EXPECT_EQ(out.substr(0, expected.size()), expected);
  EXPECT_NE(out.find(kClosingFixedLines[0], expected.size()), std::string::npos);
}

}  // namespace
}  // namespace qtod
