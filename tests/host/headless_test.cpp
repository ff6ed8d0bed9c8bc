// The headless backend: virtual time, keys arriving by the timeline, screenshots,
// state dumps, the WAV file, the end rule, and the real program's exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/host.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/timing.h"
#include "support/headless_machine.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

// Starts from the options that KeysOnly gives for the timeline and sets the start time and the WAV
// path on top.
HostOptions Options(const std::string& keys, const std::string& time, const std::string& wav) {
  HostOptions options = testing::KeysOnly(keys);
  options.timeOfDay = time;
  options.wavFile = wav;
  return options;
}

// The options are built in a function because the base class needs them complete before this
// constructor's body runs.
struct Headless : testing::HeadlessMachine {
  explicit Headless(const std::string& keys, const std::string& time = "12:00:00",
                    const std::string& wav = "")
      : HeadlessMachine(Options(keys, time, wav)) {}
};

// Width and height from a PNG file's header.
bool PngSize(const std::string& bytes, int& w, int& h) {
  // A PNG has an 8-byte signature with "PNG" at bytes 1 to 3, then the length and type of its
  // first chunk. Width and height follow at 16 and 20, so 24 bytes are enough.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
  auto be = [&](int at) {
    // Big-endian. The casts keep bytes of 0x80 and above from turning negative: 00 00 02 80 must
    // give 640.
    return (uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) |
           (uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]);
  };
  w = be(16);
  h = be(20);
  return true;
}

TEST(HeadlessClock, KeysArriveAtTheirTimesAndTogetherWhenTypedAhead) {
  Headless h("abc{WAIT 100}d{WAIT 50}e");
  Machine& m = *h.m;
  // Delivers what is due at time 0, with no time passing: a, b and c, which have no wait before
  // them.
  PumpHost(m);
  EXPECT_EQ(m.keyCount, 3);
  // 99 ms and then 1 ms pin the arrival of d to exactly 100 ms. The e is due at 150 ms, as each
  // wait counts from the event before it.
  SleepMs(m, 99);
  EXPECT_EQ(m.keyCount, 3);
  SleepMs(m, 1);
  EXPECT_EQ(m.keyCount, 4);
  SleepMs(m, 200);  // a long sleep passes the last key's time
  EXPECT_EQ(m.keyCount, 5);
  EXPECT_DOUBLE_EQ(m.nowMs, 300.0);
  std::string typed;
  for (std::string k = PollKey(m); !k.empty(); k = PollKey(m)) typed += k;
  EXPECT_EQ(typed, "abcde");
}

TEST(HeadlessClock, TimeOfDayComesFromTheOption) {
  Headless noon("");
  EXPECT_EQ(noon.host->SecondsSinceMidnight(), 12 * 3600);
  Headless h("{WAIT 5000}x", "23:59:58");
  // 23 * 3600 + 59 * 60 + 58 = 86398. Three seconds later the sum is 86401, which wraps at 86400
  // to 1.
  EXPECT_EQ(h.host->SecondsSinceMidnight(), 86398);
  SleepMs(*h.m, 3000);  // the clock moves with virtual time and wraps at midnight
  EXPECT_EQ(h.host->SecondsSinceMidnight(), 1);
}

// {INS} toggles the insert state whatever NumLock says, while {KP0} does so only with NumLock off,
// when it acts as Insert. Two toggles cancel out.
TEST(HeadlessKeys, TheInsertKeysToggleTheInsertStateAsInTheWindow) {
  struct Case {
    const char* keys;
    uint8_t numLock;
    bool insertOn;
  };
  const Case cases[] = {
      {"{INS}", kFlagNumLock, true},  {"{INS}{INS}", 0, false}, {"{KP0}", 0, true},
      {"{KP0}", kFlagNumLock, false}, {"{KP0}{INS}", 0, false}, {"{DEL}{HOME}", 0, false},
  };
  for (const Case& c : cases) {
    Headless h(c.keys);
    Machine& m = *h.m;
    // One more bit is set beforehand, so that the last check can show that only the insert bit
    // changes.
    m.flagByte = static_cast<uint8_t>(c.numLock | 0x02);
    PumpHost(m);
    EXPECT_EQ((m.flagByte & kFlagInsert) != 0, c.insertOn) << c.keys;
    EXPECT_EQ(m.flagByte & ~kFlagInsert, c.numLock | 0x02) << c.keys;
  }
}

// IdleWait ends the run only when the timeline is used up and no key is left to read. The same
// call therefore passes before the PollKey and throws after it.
TEST(HeadlessEnd, UsedUpTimelineEndsAWaitForAKey) {
  Headless h("x");
  Machine& m = *h.m;
  PumpHost(m);
  EXPECT_NO_THROW(IdleWait(m));  // a key still waits to be read
  EXPECT_EQ(PollKey(m), "x");
  EXPECT_THROW(IdleWait(m), WindowClosed);
}

// One press of F1 types two characters, and PollKey hands them out one at a time. After the a, the
// timeline is used up but the b is still owed, so the wait must not end the run.
TEST(HeadlessEnd, PendingFunctionKeyTextIsNotTheEnd) {
  Headless h("{F1}");
  Machine& m = *h.m;
  SetFunctionKeyText(m, 1, "ab");
  EXPECT_EQ(PollKey(m), "a");
  EXPECT_NO_THROW(IdleWait(m));
  EXPECT_EQ(PollKey(m), "b");
  EXPECT_THROW(IdleWait(m), WindowClosed);
}

TEST(HeadlessEnd, TenQuietMinutesAfterTheLastEventEndTheRun) {
  Headless h("{WAIT 1000}q");
  Machine& m = *h.m;
  // The last event is at 1000 ms, so the limit falls at 601000 ms. Reaching it is still allowed;
  // the next millisecond throws, and it throws only once.
  SleepMs(m, 1000 + 10 * 60 * 1000);  // exactly ten minutes after the last key
  EXPECT_THROW(SleepMs(m, 1), WindowClosed);
  EXPECT_NO_THROW(SleepMs(m, 1000));  // the closing screen may still wait
}

TEST(HeadlessEnd, CloseActsAsAWindowClose) {
  Headless h("a{WAIT 20}{CLOSE}b");
  Machine& m = *h.m;
  SleepMs(m, 19);
  // Starts at 19 ms and would end at 24, so it passes the close at 20 ms and throws from within
  // the sleep.
  EXPECT_THROW(SleepMs(m, 5), WindowClosed);
  EXPECT_EQ(m.keyCount, 1);  // 'b' comes after the close and never arrives
}

TEST(HeadlessFiles, ShotsOfBothModesAndTheStateDump) {
  testing::TempDir dir;
  // The first shot is due at time 0. The second, the state dump and the shot that cannot be
  // written are all due at 10 ms.
  Headless h("{SHOT " + dir.File("text.png") + "}{WAIT 10}{SHOT " + dir.File("gfx.png") +
             "}{STATE " + dir.File("state.json") + "}{SHOT /nonexistent/dir/x.png}");
  Machine& m = *h.m;
  h.host->SetStateSource([] { return std::string("{\"QuitFlag\": 0}"); });
  ::testing::internal::CaptureStdout();
  SetTextMode(m);
  ::testing::internal::GetCapturedStdout();
  // Has to run before the switch to graphics: the first shot shows the mode the screen is in when
  // it is taken.
  PumpHost(m);
  SetGraphicsMode(m);
  ::testing::internal::CaptureStderr();
  // Takes the remaining events. A shot that cannot be written only complains on stderr, and the
  // run goes on.
  SleepMs(m, 10);
  std::string complaints = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(complaints.find("/nonexistent/dir/x.png"), std::string::npos);
  int w = 0, hgt = 0;
  ASSERT_TRUE(PngSize(dir.Read("text.png"), w, hgt));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(hgt, 200);
  ASSERT_TRUE(PngSize(dir.Read("gfx.png"), w, hgt));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(hgt, 200);
  // The dump is the source's text with a line end added.
  EXPECT_EQ(dir.Read("state.json"), "{\"QuitFlag\": 0}\n");
}

TEST(HeadlessFiles, LoudspeakerNotesGoToTheWavFileAtTheirTimes) {
  testing::TempDir dir;
  const std::string wav = dir.File("out.wav");
  {
    Headless h("", "12:00:00", wav);
    // The note starts at 100 ms, sounds for 87.5 ms and takes up 100 ms in all, so the file must
    // be 200 ms long.
    h.host->QueueNote(*h.m, Note{441, 100.0, 87.5, 100.0});
    h.host->Finish(*h.m);
  }
  std::string bytes = dir.Read("out.wav");
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  const int rate = uint8_t(bytes[24]) | (uint8_t(bytes[25]) << 8) | (uint8_t(bytes[26]) << 16);
  ASSERT_GT(rate, 0);
  // Silence up to 100 ms, then the note until 200 ms.
  const std::size_t samples = (bytes.size() - 44) / 2;
  // After the 44-byte header come two bytes a sample on one channel. At a rate of 44100, say, 200
  // ms would be 8820 samples.
  EXPECT_EQ(samples, static_cast<std::size_t>(rate / 5));
  auto sample = [&](std::size_t i) {
    return static_cast<int16_t>(uint8_t(bytes[44 + 2 * i]) | (uint8_t(bytes[45 + 2 * i]) << 8));
  };
  // This sample lies at 50 ms, in the silence before the note.
  EXPECT_EQ(sample(rate / 20), 0);
  int nonZero = 0, signChanges = 0;
  for (std::size_t i = rate / 10; i < static_cast<std::size_t>(rate / 10 + rate * 875 / 10000);
       ++i) {
    nonZero += sample(i) != 0;
    if (i > 0 && (sample(i) > 0) != (sample(i - 1) > 0)) ++signChanges;
  }
  // The sounding part is 8.75% of a second's samples. Asking for more than 8% leaves room for
  // zeros where the wave crosses.
  EXPECT_GT(nonZero, rate * 8 / 100);
  // The sum gives about 77 edges, with 3 either way for where the note begins and ends.
  EXPECT_NEAR(signChanges, 2 * 441 * 0.0875, 3);       // two edges per period of 441 Hz
  EXPECT_EQ(sample(rate / 10 + rate * 95 / 1000), 0);  // the last eighth is silent
}

// Runs the real program in the run directory and gives its exit status.
int RunProgram(const std::string& args, const std::string& outFile) {
  // The arguments go to the shell as they are, so callers must quote braces and spaces themselves.
  // Both output streams end up in the one file.
  std::string cmd = std::string("cd '") + QTOD_RUN_DIR + "' && '" + QTOD_BINARY + "' " + args +
                    " >'" + outFile + "' 2>&1";
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code. Anything but a normal exit becomes -1,
  // which no test expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessProgram, BadOptionsStopBeforeAnythingStarts) {
  testing::TempDir dir;
  const std::string out = dir.File("out.txt");
  EXPECT_EQ(RunProgram("--headless --keys '{WAIT soon}'", out), 2);
  EXPECT_NE(dir.Read("out.txt").find("WAIT"), std::string::npos);
  EXPECT_EQ(dir.Read("out.txt").find("Quarrytod - Version"), std::string::npos);
  EXPECT_EQ(RunProgram("--no-such-option", out), 2);
  // Each run overwrites the output file, so the check below sees the help text alone.
  EXPECT_EQ(RunProgram("--help", out), 0);
  EXPECT_NE(dir.Read("out.txt").find("--headless"), std::string::npos);
}

TEST(HeadlessProgram, EscapeOnTheTitleEndsNormally) {
  testing::TempDir dir;
  const std::string out = dir.File("out.txt");
  EXPECT_EQ(RunProgram("--headless --keys '{ESC}'", out), 0);
  // Finding the title line here also backs the check in the test above that it is absent, which a
  // misspelt text would pass.
  EXPECT_NE(dir.Read("out.txt").find("Quarrytod - Version 1.1"), std::string::npos);
}

}  // namespace
}  // namespace qtod
