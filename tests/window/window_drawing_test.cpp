// The window backend's picture and waits under SDL's dummy video driver, on both
// drawing paths: what the window shows equals the screen scaled, a present sends
// only what changed, nothing changed means no present, and waits wake only when
// something is due (counted in the backend's sleeps, not timed). What the window
// does at its own moments is waited for, never expected after a fixed time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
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

// "" when the window is w by h pixels and each of its pixels shows the screen's
// pixel it scales up (nearest neighbour, the picture filling the window); otherwise
// the first difference.
std::string WindowMismatch(HostBackend& host, const Machine& m, int w, int h) {
  int width = 0, height = 0;
  const std::vector<uint32_t> window = WindowPixelsForTest(host, width, height);
  if (width != w || height != h) {
    return "the window is " + std::to_string(width) + " by " + std::to_string(height);
  }
  auto image = std::make_unique<ScreenImage>();
  RenderScreen(m, *image);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t want =
          image->pixels[(y * image->height / h) * image->width + x * image->width / w];
      if (window[y * w + x] != want) {
        std::ostringstream out;
        out << "window pixel " << x << ", " << y << " is " << std::hex << window[y * w + x]
            << ", not " << want;
        return out.str();
      }
    }
  }
  return "";
}

// Lets the machine sleep in short steps until the condition holds, for up to a
// minute of real time however busy the computer is; whether it came.
template <class Condition>
bool SleepUntil(Machine& m, Condition holds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    SleepMs(m, 5);
  }
  return true;
}

// Sleeps until the window shows the screen (w by h), then checks that it does.
void ExpectWindowComesToShow(HostBackend& host, Machine& m, int w, int h) {
  SleepUntil(m, [&] { return WindowMismatch(host, m, w, h).empty(); });
  EXPECT_EQ(WindowMismatch(host, m, w, h), "");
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
    ExpectWindowComesToShow();  // the whole first picture, and nothing left to show
  }

  Machine& m() { return *m_; }
  WindowStats Stats() { return WindowStatsForTest(*host_); }

  void ExpectWindowComesToShow() {
    qtod::ExpectWindowComesToShow(*host_, m(), 320 * kScale, 200 * kScale);
  }
  // Sleeps until the window has presented more than `presents` times.
  void SleepUntilPresentsPass(long presents) {
    EXPECT_TRUE(SleepUntil(m(), [&] { return Stats().presents > presents; }))
        << "no present after " << presents;
  }

  std::unique_ptr<HostBackend> host_;
  std::unique_ptr<Machine> m_ = std::make_unique<Machine>();
};

TEST_P(WindowDrawingTest, TheWindowShowsTheScreenOnItsPath) {
  EXPECT_EQ(Stats().software, GetParam().software);
  // A palette change shows at a present.
  SetPaletteEntry(m(), 1, 14);
  ExpectWindowComesToShow();
  // So does the text screen, 640 pixels wide in the same window.
  ::testing::internal::CaptureStdout();
  SetTextMode(m());
  PrintText(m(), "Text", true);
  ExpectWindowComesToShow();
  ::testing::internal::GetCapturedStdout();
}

// The accelerated path sends its whole window; the software path only the scaled
// cells that changed.
long PresentedPixels(bool software, int cells) {
  return software ? cells * 8L * kScale * 8 * kScale : 320L * kScale * 200 * kScale;
}

TEST_P(WindowDrawingTest, AFrameWithOneChangedCellSendsOnlyThatCell) {
  const WindowStats before = Stats();
  FilledBox(m(), 80, 40, 87, 47, 12);
  SleepUntilPresentsPass(before.presents);
  const WindowStats after = Stats();
  EXPECT_EQ(after.presents, before.presents + 1);
  EXPECT_EQ(after.lastPresentPixels, PresentedPixels(GetParam().software, 1));
  EXPECT_EQ(WindowMismatch(*host_, m(), 320 * kScale, 200 * kScale), "");
}

TEST_P(WindowDrawingTest, NothingChangedMeansNoPresent) {
  const std::vector<uint16_t> keep(ImageBufferWords(16, 16));
  std::vector<uint16_t> tile(keep);
  CaptureImage(m(), 100, 100, 115, 115, tile);
  const long before = Stats().presents;
  PutImage(m(), 100, 100, tile);  // draws what is already there
  SleepMs(m(), 50);
  // A cell that does change comes next: the present it brings is the only one
  // since, and it sends that cell alone.
  FilledBox(m(), 200, 120, 207, 127, 9);
  SleepUntilPresentsPass(before);
  EXPECT_EQ(Stats().presents, before + 1);
  EXPECT_EQ(Stats().lastPresentPixels, PresentedPixels(GetParam().software, 1));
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
  // The change held back shows at a later refresh.
  ExpectWindowComesToShow();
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

// Whether the window shows any of the text in its top-left corner (the first six
// cells), or only the black behind it.
bool CornerTextLit(HostBackend& host) {
  int width = 0, height = 0;
  const std::vector<uint32_t> window = WindowPixelsForTest(host, width, height);
  for (int y = 0; y < 8 * kScale && y < height; ++y) {
    for (int x = 0; x < 6 * 8 && x < width; ++x) {
      if (window[y * width + x] != 0) return true;
    }
  }
  return false;
}

TEST_P(WindowDrawingTest, BlinkingTextWakesTheWindowAtEachTurnOfTheBlink) {
  ::testing::internal::CaptureStdout();
  SetTextMode(m());
  SetTextColour(m(), 31);
  PrintText(m(), "blinks", false);
  ::testing::internal::GetCapturedStdout();
  // With nothing drawn, the window turns the blink by itself: lit, dark, lit again.
  for (const bool lit : {true, false, true}) {
    EXPECT_TRUE(SleepUntil(m(), [&] { return CornerTextLit(*host_) == lit; }))
        << "the text never turned " << (lit ? "lit" : "dark");
  }
  // A long sleep wakes for the turns of the blink that pass in it and for little
  // else: the turns are counted on the wall clock, so a late wake-up on a busy
  // computer only makes fewer of them.
  const WindowStats before = Stats();
  const auto start = std::chrono::steady_clock::now();
  SleepMs(m(), 1200);
  const double elapsed =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const WindowStats after = Stats();
  const long turns = 1 + static_cast<long>(elapsed / 267.0);
  EXPECT_LE(after.presents - before.presents, turns);
  EXPECT_LE(after.sleeps - before.sleeps, 2 * turns + 2);
  if (GetParam().software && after.presents > before.presents) {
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
    if (renderer == "auto") {
      EXPECT_TRUE(SleepUntil(*m, [&] { return WindowStatsForTest(*host).presents >= 1; }));
      EXPECT_FALSE(WindowStatsForTest(*host).software);  // its own rounding picks the rows
    } else {
      EXPECT_TRUE(WindowStatsForTest(*host).software);
      // 200 rows fill 480: some rows show twice, some three times.
      ExpectWindowComesToShow(*host, *m, 640, 480);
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
