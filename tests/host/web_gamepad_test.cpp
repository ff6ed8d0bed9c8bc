// The page's gamepad events: the window's default buttons and steering, a binding
// from the settings over them, the pause from a button, the keyboard's events passed
// on, and which presses end a pause (the stick's moves do not).
#include "host/web_gamepad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "machine/keyboard.h"

namespace qtod {
namespace {

struct Case {
  const char* code;
  int ch;  // expected keystroke with NumLock on; -1: none
  int scan;
};

const Case kCases[] = {
    // The d-pad and the stick steer as the keypad's 8 2 4 6.
    {"GamepadDpadUp", '8', scan::kUp},
    {"GamepadDpadRight", '6', scan::kRight},
    {"GamepadStickLeft", '4', scan::kLeft},
    {"GamepadStickDown", '2', scan::kDown},
    // A and B dig to the left and the right, X walks through a wall, Start is Escape,
    // Back the help pages.
    {"GamepadButtonA", 'z', 0x2C},
    {"GamepadButtonB", 'x', 0x2D},
    {"GamepadButtonX", 't', 0x14},
    {"GamepadStart", 27, scan::kEscape},
    {"GamepadBack", 'h', 0x23},
    // Letting the stick go and the unbound buttons type nothing; names that are no
    // gamepad control are no key either.
    {"GamepadStickCentre", -1, 0},
    {"GamepadButtonY", -1, 0},
    {"GamepadRightShoulder", -1, 0},
    {"GamepadA", -1, 0},
    {"GamepadUp", -1, 0},
    {"Gamepad", -1, 0},
    // The keyboard's own events go on as they were.
    {"KeyA", 'a', 0x1E},
    {"ArrowUp", '8', scan::kUp},
};

TEST(WebGamepad, EachControlTypesWhatTheWindowsGamepadTypes) {
  for (const Case& c : kCases) {
    auto m = std::make_unique<Machine>();
    m->flagByte = kFlagNumLock;
    EXPECT_FALSE(ApplyWebInputEvent(*m, KeyMap{}, WebKeyEvent{c.code, true, false, 0})) << c.code;
    if (c.ch < 0) {
      EXPECT_EQ(m->keyCount, 0) << c.code;
      continue;
    }
    ASSERT_EQ(m->keyCount, 1) << c.code;
    EXPECT_EQ(m->keyBuffer[m->keyHead].ch, c.ch) << c.code;
    EXPECT_EQ(m->keyBuffer[m->keyHead].scan, c.scan) << c.code;
  }
}

TEST(WebGamepad, BindingsWinAndTheGuideButtonPauses) {
  KeyMap map;
  map.bindings[static_cast<int>(PhysicalKey::ButtonY)] = KeyAction::Keypad(5);
  map.bindings[static_cast<int>(PhysicalKey::ButtonA)] = KeyAction::Of(KeyAction::Kind::Nothing);
  auto m = std::make_unique<Machine>();
  m->flagByte = kFlagNumLock;
  EXPECT_FALSE(ApplyWebInputEvent(*m, map, WebKeyEvent{"GamepadButtonY", true, false, 0}));
  EXPECT_FALSE(ApplyWebInputEvent(*m, map, WebKeyEvent{"GamepadButtonA", true, false, 0}));
  ASSERT_EQ(m->keyCount, 1);
  EXPECT_EQ(m->keyBuffer[m->keyHead].ch, '5');
  EXPECT_TRUE(ApplyWebInputEvent(*m, map, WebKeyEvent{"GamepadGuide", true, false, 0}));
  // A release does nothing.
  EXPECT_FALSE(ApplyWebInputEvent(*m, map, WebKeyEvent{"GamepadButtonY", false, false, 0}));
  EXPECT_EQ(m->keyCount, 1);
}

TEST(WebGamepad, ButtonsAndKeysEndAPauseButTheStickDoesNot) {
  EXPECT_TRUE(EndsWebPause(WebKeyEvent{"GamepadButtonA", true, false, 0}));
  EXPECT_TRUE(EndsWebPause(WebKeyEvent{"GamepadDpadLeft", true, false, 0}));
  EXPECT_TRUE(EndsWebPause(WebKeyEvent{"KeyF", true, false, 0}));
  EXPECT_FALSE(EndsWebPause(WebKeyEvent{"GamepadStickUp", true, false, 0}));
  EXPECT_FALSE(EndsWebPause(WebKeyEvent{"GamepadStickCentre", true, false, 0}));
  EXPECT_FALSE(EndsWebPause(WebKeyEvent{"ShiftLeft", true, false, kWebLeftShift}));
  EXPECT_FALSE(EndsWebPause(WebKeyEvent{"KeyF", true, true, 0}));
  EXPECT_FALSE(EndsWebPause(WebKeyEvent{"KeyF", false, false, 0}));
}

}  // namespace
}  // namespace qtod
