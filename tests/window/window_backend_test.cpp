// The window backend's real SDL code under SDL's dummy video and audio drivers: the
// window opens, shows both screens, turns key events into PC keystrokes with the
// emulated lock keys, sleeps on the real clock, and a close ends the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/host.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/timing.h"
#include "window/window_test_hooks.h"

namespace qtod {
namespace {

class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HostOptions options;
    options.scale = 2;
    host_ = MakeWindowBackend(options);
    ASSERT_NE(host_, nullptr);
    m_->host = host_.get();
  }

  std::string Key(const std::string& name, bool shift = false, bool ctrl = false) {
    PostWindowKeyForTest(*host_, name, shift, ctrl);
    return PollKey(*m_);
  }

  std::unique_ptr<HostBackend> host_;
  std::unique_ptr<Machine> m_ = std::make_unique<Machine>();
};

std::string Ext(uint8_t code) {
  return std::string(1, '\0') + static_cast<char>(code);
}

TEST_F(WindowBackendTest, OpensGraphicsAndPresentsBothScreens) {
  Machine& m = *m_;
  ASSERT_TRUE(WindowIsOpenForTest(*host_));
  ::testing::internal::CaptureStdout();
  SetTextMode(m);
  PrintText(m, "text screen", true);
  SleepMs(m, 20);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "text screen\n");
  SetGraphicsMode(m);
  FilledBox(m, 0, 0, 100, 100, 12);
  SetPaletteEntry(m, 12, 1);
  const double before = m.nowMs;
  SleepMs(m, 30);
  EXPECT_GE(m.nowMs, before + 29.0);
  EmptyLoop(m, 3);
  PumpHost(m);
  EXPECT_EQ(m.keyCount, 0);
}

TEST_F(WindowBackendTest, KeyEventsBecomePcKeystrokes) {
  Machine& m = *m_;
  PumpHost(m);
  m.flagByte = kFlagNumLock;
  struct Case {
    const char* name;
    bool shift, ctrl;
    std::string want;
  };
  const Case cases[] = {
      {"A", false, false, "a"},
      {"A", true, false, "A"},
      {"C", false, true, "\x03"},
      {"2", true, false, "@"},
      {"Return", false, false, "\r"},
      {"Escape", false, false, "\x1b"},
      {"Backspace", false, false, "\b"},
      {"Tab", false, false, "\t"},
      {"Space", false, false, " "},
      {"F1", false, false, Ext(0x3B)},
      {"F10", false, false, Ext(0x44)},
      {"F12", false, false, Ext(0x86)},
      {"Up", false, false, "8"},  // the arrow block types the keypad in its place
      {"PageDown", false, false, "3"},
      {"Up", false, true, Ext(0x48)},  // with Ctrl held a key types as itself
      {"Delete", false, false, Ext(0x53)},
      {"Keypad 7", false, false, "7"},
      {"Keypad 7", true, false, Ext(0x47)},
      {"Keypad Enter", false, false, "\r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Key(c.name, c.shift, c.ctrl), c.want) << c.name << (c.shift ? " shifted" : "");
  }
}

TEST_F(WindowBackendTest, LockKeysToggleTheEmulatedFlagByteOnly) {
  Machine& m = *m_;
  PumpHost(m);
  m.flagByte = kFlagNumLock;
  EXPECT_EQ(Key("Keypad 2"), "2");
  EXPECT_EQ(Key("Numlock"), "");  // lock keys give no keystroke
  EXPECT_EQ(m.flagByte & kFlagNumLock, 0);
  EXPECT_EQ(Key("Keypad 2"), Ext(0x50));
  EXPECT_EQ(Key("CapsLock"), "");
  EXPECT_EQ(Key("Q"), "Q");
  EXPECT_EQ(Key("Q", true), "q");
  EXPECT_EQ(Key("Insert"), Ext(0x52));
  EXPECT_NE(m.flagByte & kFlagInsert, 0);
}

TEST_F(WindowBackendTest, LockStatesSetBeforeTheFirstPumpStay) {
  Machine& m = *m_;
  // Start-up forces its lock states before the window is first pumped; the window
  // must not put the host's back over them.
  const uint8_t locks = kFlagCapsLock | kFlagNumLock | kFlagScrollLock;
  const uint8_t forced =
      static_cast<uint8_t>(((host_->HostLockBits() ^ locks) & locks) | kFlagInsert);
  m.flagByte = forced;
  PumpHost(m);
  SleepMs(m, 5);
  EXPECT_EQ(m.flagByte & 0xF0, forced);
  EXPECT_EQ(Key("Keypad 8"), (forced & kFlagNumLock) ? "8" : Ext(0x48));
}

TEST_F(WindowBackendTest, ASleepLastsAtLeastWhatWasAsked) {
  Machine& m = *m_;
  PumpHost(m);
  // Even a fraction of a millisecond is slept, so no wait spins on its last moment.
  for (double ms : {0.2, 0.6, 1.0, 2.5, 12.0}) {
    const double before = m.nowMs;
    SleepMs(m, ms);
    EXPECT_GE(m.nowMs, before + ms) << ms;
  }
}

TEST_F(WindowBackendTest, CloseEndsTheRunAndNoKeyCanComeAfterIt) {
  Machine& m = *m_;
  PumpHost(m);
  PostWindowCloseForTest(*host_);
  EXPECT_THROW(PumpHost(m), WindowClosed);
  EXPECT_FALSE(WindowIsOpenForTest(*host_));
  EXPECT_NO_THROW(PumpHost(m));  // the closing screen still runs, on stdout
  EXPECT_THROW(IdleWait(m), WindowClosed);
  EXPECT_THROW(SetGraphicsMode(m), BasicError);
}

TEST(WindowBackendWithoutDisplay, GraphicsFailsWithErrorFive) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto host = MakeWindowBackend(HostOptions{});
  auto m = std::make_unique<Machine>();
  m->host = host.get();
  ::testing::internal::CaptureStderr();
  try {
    SetGraphicsMode(*m);
    ADD_FAILURE() << "graphics without a display";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, 5);
  }
  EXPECT_THROW(IdleWait(*m), WindowClosed);
  const double before = m->nowMs;
  TimedWait(*m, 1);  // waits still take their time
  EXPECT_GE(m->nowMs, before + 999.0);
  ::testing::internal::GetCapturedStderr();
}

TEST(WindowBackendWithoutDisplay, ADriverThatShowsNothingCountsAsNoDisplayUnlessAskedFor) {
  struct Case {
    const char* driver;
    const char* requested;  // SDL_VIDEODRIVER
    bool noDisplay;
  };
  const Case cases[] = {
      {"offscreen", nullptr, true},
      {"offscreen", "", true},
      {"dummy", "x11", true},
      {"evdev", nullptr, true},
      {"offscreen", "offscreen", false},
      {"dummy", "x11,DUMMY", false},
      {"dummy", "dumm", true},
      {"x11", nullptr, false},
      {"wayland", "x11", false},
      {"KMSDRM", nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VideoDriverShowsNothing(c.driver, c.requested), c.noDisplay)
        << c.driver << " asked for by " << (c.requested ? c.requested : "nothing");
  }
}

}  // namespace
}  // namespace qtod
