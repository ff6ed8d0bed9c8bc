// Start-up, the title menu and the program entry on the headless machine, with
// fixture pictures and help file in a run directory of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "host/host.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "shell/shell.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using testing::WorkDir;

int TitlePixel(int x, int y) {
  return (y >= 90 && y < 100) ? 10 : (x + y) % 8;
}

// A program on a headless machine with the given key timeline.
struct TimedRun {
  explicit TimedRun(const std::string& keys) {
    HostOptions options;
    options.headless = true;
    options.keys = keys;
    std::string error;
    backend = MakeHeadlessBackend(options, error);
    p = std::make_unique<Program>();
    p->machine.host = backend.get();
  }
  std::unique_ptr<HostBackend> backend;
  std::unique_ptr<Program> p;
};

class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WritePicture(dir, "opnscrn", [](int x, int) { return x % 16; });
    testing::WritePicture(dir, "ttlscrn", TitlePixel);
    testing::WriteSheet(dir);
    dir.Write("QTODH.DTA", testing::HelpFile(63));
  }
  WorkDir dir;
};

TEST_F(Entry, StartUpLeavesTheTitlePictureUnseenOnPageZero) {
  TimedRun run("");
  Program& p = *run.p;
  Machine& m = p.machine;
  m.flagByte = kFlagCapsLock;
  StartUp(p);
  EXPECT_EQ(p.shell.SavedCapsLock, -1);
  EXPECT_EQ(p.shell.SavedNumLock, 0);
  EXPECT_EQ(m.flagByte, kFlagCapsLock | kFlagNumLock);  // the keypad gives digits
  EXPECT_EQ(p.shell.PageTop[1], 1);
  EXPECT_EQ(p.shell.PageTop[2], 11);
  EXPECT_EQ(p.shell.PageTop[3], 21);
  EXPECT_EQ(p.shell.MaxLevel, 14);
  EXPECT_EQ(p.shell.QuitFlag, 0);
  EXPECT_TRUE(m.music.background);
  EXPECT_EQ(m.mode, ScreenMode::Graphics);
  EXPECT_EQ(m.activePage, 0);
  EXPECT_EQ(m.visiblePage, 0);
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.palette[a], 0);
  int wrong = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) wrong += GetPixel(m, 0, x, y) != TitlePixel(x, y);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(p.display.TileSprites[0][0], 8);  // the sprites are cut
  EXPECT_NE(GetPixel(m, 5, 0, 0) | GetPixel(m, 6, 4, 4) | GetPixel(m, 7, 2, 2), 0);
}

// The start-up waits when no key comes: the version line 1 second, the loading line
// 2 seconds (none after the option help), the opening picture 5 seconds, and the
// missing-picture messages 4 seconds instead of the opening picture.
TEST_F(Entry, StartUpWaitsTheirWholeSecondsWhenNoKeyComes) {
  struct WaitCase {
    std::string tail;
    bool pictureMissing;
    double endMs;
  };
  const std::vector<WaitCase> cases = {
      {"", false, 8000}, {"/?", false, 6000}, {"", true, 7000}, {"/?", true, 5000}};
  for (const WaitCase& c : cases) {
    if (c.pictureMissing) std::filesystem::remove(dir.File("opnscrn.bp3"));
    TimedRun run("");
    Program& p = *run.p;
    p.shell.CommandLine = c.tail;
    try {
      StartUp(p);
    } catch (const ProgramEnd&) {
      EXPECT_TRUE(c.pictureMissing) << "'" << c.tail << "'";
    }
    EXPECT_EQ(p.shell.QuitFlag, c.pictureMissing ? -1 : 0) << "'" << c.tail << "'";
    EXPECT_EQ(p.machine.nowMs, c.endMs) << "'" << c.tail << "' missing " << c.pictureMissing;
  }
}

TEST_F(Entry, RandomSeedComesFromTheTimeOfDay) {
  TimedRun early("");
  TimedRun late("");
  HostOptions options;
  options.headless = true;
  options.timeOfDay = "18:30:05";
  std::string error;
  late.backend = MakeHeadlessBackend(options, error);
  late.p->machine.host = late.backend.get();
  StartUp(*early.p);
  StartUp(*late.p);
  EXPECT_NE(early.p->machine.randomState, late.p->machine.randomState);
}

TEST_F(Entry, MissingPictureTouchesNothingAndEndsAsAFailure) {
  std::filesystem::remove(dir.File("sprsheet.bp4"));
  TimedRun run("");
  Program& p = *run.p;
  p.machine.flagByte = 0;
  EXPECT_EQ(RunQuarrytod(p), 1);
  EXPECT_EQ(p.shell.QuitFlag, -1);
  EXPECT_EQ(p.machine.flagByte & 0xF0, 0);  // NumLock off again, as found
  EXPECT_EQ(p.display.TileSprites[0][0], 0);
  for (int page = 0; page < 8; ++page) EXPECT_EQ(GetPixel(p.machine, page, 0, 0), 0) << page;
  EXPECT_EQ(testing::TextRow(p.machine, 1), "Quarrytod represents many months of work.");
}

TEST_F(Entry, TitleMenuIgnoresOtherKeysAndSkipsColourNine) {
  TimedRun run("");
  Program& p = *run.p;
  Machine& m = p.machine;
  SetGraphicsMode(m);
  // Ten other keys, each read by one poll: the colours shown run 1..8, 10, 11, 12.
  for (uint8_t c : std::string("aqxZ1 !/.,")) PushKeyStroke(m, KeyStroke{c, 0});
  PushKeyStroke(m, KeyStroke{0, scan::kF1});
  PushKeyStroke(m, KeyStroke{27, scan::kEscape});
  TitleMenu(p);
  EXPECT_EQ(p.shell.TitleColour, 14);  // after 12 polls: 1..8, 10..13 shown, 14 next
  EXPECT_EQ(m.keyCount, 0);
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.palette[a], a);  // flashing ended
}

TEST_F(Entry, TitleColourWrapsAfterFifteen) {
  TimedRun run("");
  Program& p = *run.p;
  Machine& m = p.machine;
  SetGraphicsMode(m);
  for (int i = 0; i < 15; ++i) PushKeyStroke(m, KeyStroke{'k', 0});
  PushKeyStroke(m, KeyStroke{27, scan::kEscape});
  TitleMenu(p);
  // Sixteen polls show 1..8, 10..15 and then 1 and 2.
  EXPECT_EQ(p.shell.TitleColour, 3);
}

TEST_F(Entry, TitleFlashStepsArePaced) {
  TimedRun run("{WAIT 600}{ESC}");
  Program& p = *run.p;
  Machine& m = p.machine;
  SetGraphicsMode(m);
  TitleMenu(p);
  EXPECT_GE(m.nowMs, 600.0);
  // One step every 60 ms: ten steps waited, Escape read on the eleventh poll.
  EXPECT_EQ(p.shell.TitleColour, 13);
}

TEST_F(Entry, WindowClosedOnTheTitleMenuGoesToTheClosingScreen) {
  TimedRun run("{WAIT 9500}{CLOSE}");
  Program& p = *run.p;
  p.machine.flagByte = kFlagScrollLock;
  EXPECT_EQ(RunQuarrytod(p), 0);
  EXPECT_EQ(p.machine.flagByte, kFlagScrollLock);
  EXPECT_EQ(testing::TextRow(p.machine, 1), "Quarrytod represents many months of work.");
}

TEST_F(Entry, EscapeTypedEarlyIsReadByTheTitleMenu) {
  TimedRun run("{WAIT 30000}x");
  Program& p = *run.p;
  PushKeyStroke(p.machine, KeyStroke{27, scan::kEscape});
  EXPECT_EQ(RunQuarrytod(p), 0);
  EXPECT_LT(p.machine.nowMs, 30000.0);
  EXPECT_EQ(p.shell.TitleColour, 2);  // left on the first poll
}

TEST_F(Entry, ErrorScreenGivesAFailingStatus) {
  dir.Write("QTODH.DTA", testing::HelpFile(40));
  TimedRun run(" ");
  EXPECT_EQ(RunQuarrytod(*run.p), 1);
  EXPECT_EQ(testing::TextRow(run.p->machine, 1), "Quarrytod represents many months of work.");
}

// A backend whose window is closed at every turn, or whose clock fails.
class FaultyBackend : public HostBackend {
 public:
  explicit FaultyBackend(bool clockFails) : clockFails_(clockFails) {}
  bool OpenGraphics(Machine&) override { return true; }
  void Pump(Machine&) override { throw WindowClosed{}; }
  void Sleep(Machine&, double) override { throw WindowClosed{}; }
  void Idle(Machine&, double) override { throw WindowClosed{}; }
  int32_t SecondsSinceMidnight() override {
    if (clockFails_) throw BasicError{kErrDeviceIO};
    return 0;
  }
  uint8_t HostLockBits() override { return 0; }
  void QueueNote(Machine&, const Note&) override {}

 private:
  bool clockFails_;
};

TEST(EntryEnds, WindowClosedAgainDuringTheClosingScreenJustEnds) {
  FaultyBackend backend(false);
  auto p = std::make_unique<Program>();
  p->machine.host = &backend;
  EXPECT_EQ(RunQuarrytod(*p), 0);
}

TEST(EntryEnds, UntrappedErrorRestoresTheLockStatesAndFails) {
  FaultyBackend backend(true);
  auto p = std::make_unique<Program>();
  p->machine.host = &backend;
  p->machine.flagByte = kFlagInsert;
  ::testing::internal::CaptureStderr();
  EXPECT_NE(RunQuarrytod(*p), 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "quarrytod: unexpected error 57\n");
  EXPECT_EQ(p->machine.flagByte, kFlagInsert);  // NumLock, switched on at start-up, is off again
}

}  // namespace
}  // namespace qtod
