// The window backend's key map, gamepads, pause, title and closing screen under
// SDL's dummy drivers: arrows type the keypad (or themselves with arrows = pc),
// bindings apply, a virtual gamepad steers and digs and can be plugged in and out,
// the Pause key and a lost focus freeze the machine until a key that is not typed,
// and the closing screen stays until a key or the end of its hold.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/host.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/timing.h"
#include "window/window_test_hooks.h"

namespace qtod {
namespace {

std::string Ext(uint8_t code) {
  return std::string(1, '\0') + static_cast<char>(code);
}

double RealMsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

class WindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy window never has the focus; gamepad events must reach it all the same.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    options_.scale = 1;
  }

  void Open() {
    host_ = MakeWindowBackend(options_);
    ASSERT_TRUE(WindowIsOpenForTest(*host_));
    m_->host = host_.get();
    m_->flagByte = kFlagNumLock;  // as the game sets it
    PumpHost(*m_);
  }

  void Bind(PhysicalKey key, const char* action) {
    options_.keyMap.bindings[static_cast<int>(key)] = *ParseKeyAction(action);
  }

  std::string Key(const std::string& name, bool shift = false) {
    PostWindowKeyForTest(*host_, name, shift, false);
    return PollKey(*m_);
  }

  // Everything typed so far, after letting SDL deliver the gamepad's events.
  std::string Typed() {
    std::string out;
    for (int i = 0; i < 5; ++i) {
      SleepMs(*m_, 2);
      for (std::string k = PollKey(*m_); !k.empty(); k = PollKey(*m_)) out += k;
    }
    return out;
  }

  HostOptions options_;
  std::unique_ptr<HostBackend> host_;
  std::unique_ptr<Machine> m_ = std::make_unique<Machine>();
};

TEST_F(WindowInput, ArrowsTypeTheKeypadInTheirPlaceOrThemselvesWithArrowsPc) {
  struct Case {
    const char* name;
    std::string keypad;  // arrows = keypad, NumLock on
    std::string pc;      // arrows = pc
  };
  const Case cases[] = {
      {"Up", "8", Ext(0x48)},           {"Down", "2", Ext(0x50)},     {"Left", "4", Ext(0x4B)},
      {"Right", "6", Ext(0x4D)},        {"Home", "7", Ext(0x47)},     {"End", "1", Ext(0x4F)},
      {"PageUp", "9", Ext(0x49)},       {"PageDown", "3", Ext(0x51)}, {"Keypad 8", "8", "8"},
      {"Delete", Ext(0x53), Ext(0x53)},
  };
  Open();
  for (const Case& c : cases) EXPECT_EQ(Key(c.name), c.keypad) << c.name;
  // With NumLock off an arrow types what the keypad key then types: the cursor key.
  m_->flagByte = 0;
  EXPECT_EQ(Key("Up"), Ext(0x48));
  host_.reset();

  options_.keyMap.arrows = ArrowMode::Pc;
  Open();
  for (const Case& c : cases) EXPECT_EQ(Key(c.name), c.pc) << c.name;
}

TEST_F(WindowInput, BindingsDecideWhatAKeyTypes) {
  Bind(LetterKey('w'), "keypad8");
  Bind(PhysicalKey::Right, "x");
  Bind(PhysicalKey::Space, "none");
  Bind(FunctionKey(2), "pause");
  Open();
  EXPECT_EQ(Key("W"), "8");
  EXPECT_EQ(Key("W", true), "8");  // a bound key types its keystroke, shifted or not
  EXPECT_EQ(Key("Right"), "x");
  EXPECT_EQ(Key("Space"), "");
  EXPECT_EQ(Key("Q"), "q");  // unbound keys type as before
  EXPECT_EQ(Key("Left"), "4");
}

TEST_F(WindowInput, AVirtualGamepadSteersDigsAndIsPluggedInAndOut) {
  Open();
  const int pad = AttachVirtualGamepadForTest();
  ASSERT_GE(pad, 0);
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(WindowGamepadCountForTest(*host_), 1);

  struct Press {
    const char* button;
    std::string typed;
  };
  const Press presses[] = {
      {"DpadRight", "6"}, {"DpadLeft", "4"}, {"DpadUp", "8"},   {"DpadDown", "2"}, {"ButtonA", "z"},
      {"ButtonB", "x"},   {"ButtonX", "t"},  {"Start", "\x1b"}, {"Back", "h"},     {"ButtonY", ""},
  };
  for (const Press& p : presses) {
    SetVirtualGamepadButtonForTest(pad, p.button, true);
    EXPECT_EQ(Typed(), p.typed) << p.button;
    SetVirtualGamepadButtonForTest(pad, p.button, false);  // letting go types nothing
    EXPECT_EQ(Typed(), "") << p.button;
  }

  // The stick: one keystroke as it comes to point a new way; a small push or
  // letting go types nothing unless StickCentre is bound.
  SetVirtualGamepadStickForTest(pad, 30000, 0);
  EXPECT_EQ(Typed(), "6");
  SetVirtualGamepadStickForTest(pad, 31000, 2000);
  EXPECT_EQ(Typed(), "");
  SetVirtualGamepadStickForTest(pad, 0, -30000);
  EXPECT_EQ(Typed(), "8");
  SetVirtualGamepadStickForTest(pad, 0, 0);
  EXPECT_EQ(Typed(), "");
  SetVirtualGamepadStickForTest(pad, 10000, 0);
  EXPECT_EQ(Typed(), "");

  DetachVirtualGamepadForTest(pad);
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(WindowGamepadCountForTest(*host_), 0);
  host_.reset();

  // Plugged in while the game runs, with the stick's return bound to stand still.
  Bind(PhysicalKey::StickCentre, "keypad5");
  Bind(PhysicalKey::ButtonY, "t");
  Open();
  const int again = AttachVirtualGamepadForTest();
  ASSERT_GE(again, 0);
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(WindowGamepadCountForTest(*host_), 1);
  SetVirtualGamepadStickForTest(again, -30000, 0);
  EXPECT_EQ(Typed(), "4");
  SetVirtualGamepadStickForTest(again, 0, 0);
  EXPECT_EQ(Typed(), "5");
  SetVirtualGamepadButtonForTest(again, "ButtonY", true);
  EXPECT_EQ(Typed(), "t");
  DetachVirtualGamepadForTest(again);
  Typed();
}

TEST_F(WindowInput, PauseFreezesTheMachineUntilAKeyThatIsNotTyped) {
  Open();
  Machine& m = *m_;
  PlayMusicString(m, "MB T120 L4 CDEFGAB");
  const std::size_t notes = m.noteQueue.size();
  const double musicEnd = m.musicEndMs;
  ASSERT_GT(notes, 0u);

  PostWindowKeyForTest(*host_, "Pause", false, false);
  PostWindowKeyForTest(*host_, "X", false, false, 600);  // comes while paused
  const double clockBefore = m.nowMs;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(PollKey(m), "");  // the X ended the pause and was not typed
  EXPECT_GE(RealMsSince(start), 550.0);
  EXPECT_LT(m.nowMs - clockBefore, 300.0);  // the machine's clock stood still
  EXPECT_FALSE(m.paused);
  EXPECT_EQ(m.noteQueue.size(), notes);
  EXPECT_EQ(m.musicEndMs, musicEnd);
  EXPECT_EQ(WindowTitleForTest(*host_), "Quarrytod");
  EXPECT_EQ(Key("X"), "x");  // the next X is typed

  // A lost focus pauses as well; the next key only ends the pause.
  PostWindowFocusLossForTest(*host_);
  PostWindowKeyForTest(*host_, "A", false, false);
  EXPECT_EQ(PollKey(m), "");
  EXPECT_EQ(m.keysArrived, 1u);
  host_.reset();

  options_.pauseOnFocusLoss = false;
  Open();
  PostWindowFocusLossForTest(*host_);
  EXPECT_EQ(Key("A"), "a");
}

TEST_F(WindowInput, TheTitleNamesTheScreen) {
  Open();
  EXPECT_EQ(WindowTitleForTest(*host_), "Quarrytod");
  m_->hostScreen = HostScreen::Editor;
  PumpHost(*m_);
  EXPECT_EQ(WindowTitleForTest(*host_), "Quarrytod - editor");
  m_->hostScreen = HostScreen::Game;
  PumpHost(*m_);
  EXPECT_EQ(WindowTitleForTest(*host_), "Quarrytod");
}

TEST_F(WindowInput, TheClosingScreenStaysUntilAKeyOrTheEndOfItsHold) {
  options_.closingHoldMs = 400;
  Open();
  SetTextMode(*m_);
  auto start = std::chrono::steady_clock::now();
  host_->Finish(*m_);
  EXPECT_GE(RealMsSince(start), 390.0);
  host_.reset();

  options_.closingHoldMs = 60000;
  for (const char* ending : {"key", "close"}) {
    Open();
    SetTextMode(*m_);
    if (std::string(ending) == "key") {
      PostWindowKeyForTest(*host_, "Space", false, false, 100);
    } else {
      PostWindowCloseForTest(*host_);
    }
    start = std::chrono::steady_clock::now();
    host_->Finish(*m_);
    EXPECT_LT(RealMsSince(start), 30000.0) << ending;
    host_.reset();
  }

  // A run that ends on the graphics screen (an error nobody trapped) does not wait.
  Open();
  SetGraphicsMode(*m_);
  start = std::chrono::steady_clock::now();
  host_->Finish(*m_);
  EXPECT_LT(RealMsSince(start), 30000.0);
}

}  // namespace
}  // namespace qtod
