// The window backend's picture and waits under SDL's dummy video driver, on both
// drawing paths: what the window shows equals the screen scaled, a present sends
// only what changed, nothing changed means no present, and waits wake only when
// something is due (counted in the backend's sleeps, not timed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/timing.h"
#include "window/window_test_hooks.h"

namespace qtod {
namespace {

constexpr int kScale = 2;

struct Path {
  const char* name;
  const char* renderer;  // the --renderer option
  bool software;
};

// Whether the window is w by h pixels and each of its pixels shows the screen's pixel
// it scales up (nearest neighbour, the picture filling the window).
void ExpectWindowShows(HostBackend& host, const Machine& m, int w, int h) {
  int width = 0, height = 0;
  const std::vector<uint32_t> window = WindowPixelsForTest(host, width, height);
  ASSERT_EQ(width, w);
  ASSERT_EQ(height, h);
  auto image = std::make_unique<ScreenImage>();
  RenderScreen(m, *image);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t want =
          image->pixels[(y * image->height / h) * image->width + x * image->width / w];
      if (window[y * w + x] != want) {
        ADD_FAILURE() << "window pixel " << x << ", " << y << " is " << std::hex
                      << window[y * w + x] << ", not " << want;
        return;
      }
    }
  }
}

// Neighbouring pixels differ, so a pixel scaled from the wrong place shows.
void DrawPattern(Machine& m) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) SetPixel(m, 0, x, y, (x + y / 3 + (x * y) % 5) % 16);
  }
}

// One of the program's waits, for a table of cases.
struct NamedWait {
  const char* what;
  void (*wait)(Machine&);
};

void PrintTo(const Path& path, std::ostream* out) {
  *out << path.name;
}

class WindowDrawingTest : public ::testing::TestWithParam<Path> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HostOptions options;
    options.scale = kScale;
    options.renderer = GetParam().renderer;
    host_ = MakeWindowBackend(options);
    ASSERT_TRUE(WindowIsOpenForTest(*host_));
    m().host = host_.get();
    SetGraphicsMode(m());
    DrawPattern(m());
    SleepMs(m(), 40);  // the whole first picture is shown
  }

  Machine& m() { return *m_; }
  WindowStats Stats() { return WindowStatsForTest(*host_); }

  void ExpectWindowShowsTheScreen() { ExpectWindowShows(*host_, m(), 320 * kScale, 200 * kScale); }

  std::unique_ptr<HostBackend> host_;
  std::unique_ptr<Machine> m_ = std::make_unique<Machine>();
};

TEST_P(WindowDrawingTest, TheWindowShowsTheScreenOnItsPath) {
  EXPECT_EQ(Stats().software, GetParam().software);
  ExpectWindowShowsTheScreen();
  // A palette change shows at the next present.
  SetPaletteEntry(m(), 1, 14);
  SleepMs(m(), 40);
  ExpectWindowShowsTheScreen();
  // So does the text screen, 640 pixels wide in the same window.
  ::testing::internal::CaptureStdout();
  SetTextMode(m());
  PrintText(m(), "Text", true);
  SleepMs(m(), 40);
  ::testing::internal::GetCapturedStdout();
  ExpectWindowShowsTheScreen();
}

TEST_P(WindowDrawingTest, AFrameWithOneChangedCellSendsOnlyThatCell) {
  const WindowStats before = Stats();
  FilledBox(m(), 80, 40, 87, 47, 12);
  SleepMs(m(), 40);
  const WindowStats after = Stats();
  EXPECT_EQ(after.presents, before.presents + 1);
  // The accelerated path sends its whole window; the software path one scaled cell.
  const long cell = 8 * kScale * 8 * kScale;
  EXPECT_EQ(after.lastPresentPixels, GetParam().software ? cell : 320L * kScale * 200 * kScale);
  ExpectWindowShowsTheScreen();
}

TEST_P(WindowDrawingTest, NothingChangedMeansNoPresent) {
  const std::vector<uint16_t> keep(ImageBufferWords(16, 16));
  std::vector<uint16_t> tile(keep);
  CaptureImage(m(), 100, 100, 115, 115, tile);
  const long before = Stats().presents;
  SleepMs(m(), 50);
  PutImage(m(), 100, 100, tile);  // draws what is already there
  SleepMs(m(), 50);
  EXPECT_EQ(Stats().presents, before);
}

TEST_P(WindowDrawingTest, AtMostOnePresentPerRefresh) {
  const long before = Stats().presents;
  // Refreshes go by the wall clock; the machine's clock stands still in pumps.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) {
    FilledBox(m(), 0, 0, 7, 7, i % 16);
    PumpHost(m());
  }
  const double elapsed =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // A refresh lasts at least 1/60 s on the dummy display (it has no refresh rate).
  EXPECT_LE(Stats().presents - before, 1 + static_cast<long>(elapsed / (1000.0 / 60)));
  // The change held back shows at the next refresh.
  SleepMs(m(), 40);
  ExpectWindowShowsTheScreen();
}

TEST_P(WindowDrawingTest, WaitsSleepTheirWholeLengthAtOnce) {
  const NamedWait cases[] = {
      {"a sleep of 300 ms", [](Machine& m) { SleepMs(m, 300); }},
      {"an empty loop of 300 passes", [](Machine& m) { EmptyLoop(m, 300); }},
      {"a timed wait of 1 s", [](Machine& m) { TimedWait(m, 1); }},
      {"a wait for a key until a moment 200 ms on",
       [](Machine& m) { IdleWaitUntil(m, m.nowMs + 200); }},
  };
  for (const NamedWait& c : cases) {
    const long before = Stats().sleeps;
    c.wait(m());
    // One sleep, and one more should the clock wake a hair early.
    EXPECT_LE(Stats().sleeps - before, 2) << c.what;
  }
}

TEST_P(WindowDrawingTest, AKeyEndsATimedWaitAndAWaitForAKey) {
  const NamedWait cases[] = {
      {"a timed wait of 20 s", [](Machine& m) { TimedWait(m, 20); }},
      {"a wait for a key", [](Machine& m) { IdleWait(m); }},
  };
  for (const NamedWait& c : cases) {
    const long before = Stats().sleeps;
    const uint64_t arrived = m().keysArrived;
    PostWindowKeyForTest(*host_, "A", false, false, 100);  // pressed while it waits
    c.wait(m());
    EXPECT_EQ(m().keysArrived, arrived + 1) << c.what;
    EXPECT_LE(Stats().sleeps - before, 2) << c.what;
    EXPECT_EQ(PollKey(m()), "a");
  }
}

TEST_P(WindowDrawingTest, BlinkingTextWakesTheWindowAtEachTurnOfTheBlink) {
  ::testing::internal::CaptureStdout();
  SetTextMode(m());
  SetTextColour(m(), 31);
  PrintText(m(), "blinks", false);
  ::testing::internal::GetCapturedStdout();
  // The machine's clock may lag the wall clock (the window's opening took real
  // time): the first sleep leaves it at most 250 ms behind, the second, longer than
  // that, brings the two level.
  SleepMs(m(), 300);
  SleepMs(m(), 300);
  const WindowStats before = Stats();
  SleepMs(m(), 1200);  // four turns of the blink at least
  const WindowStats after = Stats();
  EXPECT_GE(after.presents - before.presents, 4);
  EXPECT_LE(after.presents - before.presents, 6);
  EXPECT_LE(after.sleeps - before.sleeps, 12);
  if (GetParam().software) {
    EXPECT_EQ(after.lastPresentPixels, 6L * 4 * kScale * 8 * kScale);
  }
}

TEST(WindowDrawing, TheFourToThreePictureTakesTheRendererUnlessSoftwareIsAsked) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const std::string renderer : {"auto", "software"}) {
    HostOptions options;
    options.scale = 2;
    options.aspect = true;
    options.renderer = renderer;
    auto host = MakeWindowBackend(options);
    auto m = std::make_unique<Machine>();
    m->host = host.get();
    SetGraphicsMode(*m);
    DrawPattern(*m);
    SleepMs(*m, 40);
    const WindowStats stats = WindowStatsForTest(*host);
    EXPECT_GE(stats.presents, 1);
    if (renderer == "auto") {
      EXPECT_FALSE(stats.software);  // the renderer's own rounding picks the rows
    } else {
      EXPECT_TRUE(stats.software);
      // 200 rows fill 480: some rows show twice, some three times.
      ExpectWindowShows(*host, *m, 640, 480);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowDrawingTest,
                         ::testing::Values(Path{"Software", "auto", true},
                                           Path{"Accelerated", "gpu", false}),
                         [](const ::testing::TestParamInfo<Path>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qtod
