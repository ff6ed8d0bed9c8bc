// A run in the window, with keys pressed at real moments, recorded: played again on
// the headless machine, twice, or watched in the window, it ends in the very state
// the window run ended in; the window's clock took from the wall clock nothing but
// the waits the keys ended, and stood still in the pause.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/recording_backend.h"
#include "host/recording_file.h"
#include "program.h"
#include "shell/shell.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "window/window_test_hooks.h"

namespace qtod {
namespace {

// Keys of the window by the real moment they are pressed (ms after the run starts):
// the start-up waits cut short, the options, then play on level 01 with a burst of
// keys, a pause, a wall walk and digging; the window is closed at the end.
struct TimedKey {
  int atMs;
  const char* name;
};
constexpr TimedKey kKeys[] = {
    {100, "Space"},     {400, "Space"},     {800, "P"},         {1100, "S"},        {1250, "B"},
    {1600, "Right"},    {1900, "Keypad 4"}, {1903, "Keypad 6"}, {1906, "Keypad 4"}, {2200, "Pause"},
    {2700, "Keypad 5"}, {2900, "T"},        {3000, "Up"},       {3150, "Right"},    {3400, "X"},
    {3700, "Z"},        {3900, "Left"},
};
constexpr int kCloseAtMs = 4600;

TEST(WindowRecording, AWindowRunReplaysHeadlessToTheSameState) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::WorkDir dir;
  testing::CopyRunFiles(dir.path());

  HostOptions options;
  options.scale = 1;
  options.closingHoldMs = 0;
  options.commandTail = "/L03";
  std::unique_ptr<HostBackend> window = MakeWindowBackend(options);
  ASSERT_TRUE(WindowIsOpenForTest(*window));
  HostBackend& shown = *window;
  std::unique_ptr<HostBackend> host =
      MakeRecordingBackend(std::move(window), RecordingHeader(options), dir.File("window.rec"));

  // The keys and the close come from one timer thread, in this order however late
  // a busy computer lets them come.
  for (const TimedKey& k : kKeys) PostWindowKeyForTest(shown, k.name, false, false, k.atMs);
  PostWindowCloseForTest(shown, kCloseAtMs);
  auto program = std::make_unique<Program>();
  AttachBackend(*program, *host, options.commandTail, options.pacePercent);
  RunQuarrytod(*program);
  const std::string windowState = DumpProgramState(*program) + "\n";
  host->Finish(program->machine);

  Recording rec;
  std::string error;
  ASSERT_TRUE(ParseRecording(dir.Read("window.rec"), rec, error)) << error;
  int keys = 0, clocks = 0;
  for (const RecordedEvent& e : rec.events) {
    keys += e.kind == RecordedEvent::Kind::Key;
    clocks += e.kind == RecordedEvent::Kind::Clock;
  }
  // Every keystroke the run took is in the recording. All keys come before the
  // close, and the pause's ending key is not typed; every other key is.
  EXPECT_EQ(static_cast<uint64_t>(keys), program->machine.keysArrived);
  EXPECT_EQ(keys, static_cast<int>(std::size(kKeys)) - 2);
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ(rec.events.back().kind, RecordedEvent::Kind::Close);
  // The clock moved otherwise than the program asked only where a key (or the
  // close) ended a wait early, not at every call as a wall clock would.
  EXPECT_LE(clocks, keys + 2);
  EXPECT_GT(rec.totalCalls, 50u);
  EXPECT_GT(program->machine.nowMs, 1000);

  for (const char* run : {"first.json", "second.json"}) {
    testing::RunResult replay =
        testing::RunProgram(dir.path(), {"--replay", "window.rec", "--state-at-exit", run});
    ASSERT_EQ(replay.status, 0) << replay.out;
    EXPECT_EQ(dir.Read(run), windowState) << run;
  }

  // Watched in the window, the replay ends in the same state too, whatever the
  // window's own keyboard types meanwhile.
  std::unique_ptr<HostBackend> viewer = MakeWindowBackend(options);
  ASSERT_TRUE(WindowIsOpenForTest(*viewer));
  PostWindowKeyForTest(*viewer, "E", false, false, 1500);
  std::unique_ptr<HostBackend> replay = MakeReplayBackend(std::move(viewer), rec);
  auto watched = std::make_unique<Program>();
  AttachBackend(*watched, *replay, rec.commandTail, options.pacePercent);
  RunQuarrytod(*watched);
  EXPECT_EQ(DumpProgramState(*watched) + "\n", windowState);
  replay->Finish(watched->machine);
}

}  // namespace
}  // namespace qtod
