// The browser page's keys as PC keystrokes: letters with Shift, CapsLock, Ctrl and
// Alt; the arrow and cursor-block keys as the keypad by default, the keypad itself
// with NumLock and Shift; the function keys with their shift states; the emulated
// lock keys; keys that give none; the key map's bindings, arrow mode and pause.
#include "host/web_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/timeline.h"
#include "machine/keyboard.h"

namespace qtod {
namespace {

constexpr uint8_t kShift = kWebLeftShift;

struct Case {
  const char* code;
  uint8_t shifts;
  uint8_t locks;  // flag-byte lock bits before the key
  int ch;         // expected keystroke; ch -1: none
  int scan;
};

const Case kCases[] = {
    // Letters: the character follows Shift and CapsLock; Ctrl makes a control
    // character; Alt gives the scan code alone.
    {"KeyA", 0, 0, 'a', 0x1E},
    {"KeyA", kShift, 0, 'A', 0x1E},
    {"KeyA", 0, kFlagCapsLock, 'A', 0x1E},
    {"KeyA", kWebRightShift, kFlagCapsLock, 'a', 0x1E},
    {"KeyZ", kWebCtrl, 0, 26, 0x2C},
    {"KeyP", kWebAlt, 0, 0, 0x19},
    // The main block's characters, shifted too; with Ctrl nothing.
    {"Digit1", 0, 0, '1', 0x02},
    {"Digit1", kShift, 0, '!', 0x02},
    {"Digit6", kShift, 0, '^', 0x07},
    {"Slash", kShift, 0, '?', 0x35},
    {"Space", 0, 0, ' ', scan::kSpace},
    {"Digit4", kWebCtrl, 0, -1, 0},
    // The arrows and the cursor block are the keypad's 8 2 4 6 7 1 9 3: digits while
    // NumLock is on, cursor keys while it is off, and Shift turns NumLock round.
    {"ArrowUp", 0, kFlagNumLock, '8', scan::kUp},
    {"ArrowDown", 0, kFlagNumLock, '2', scan::kDown},
    {"ArrowLeft", 0, kFlagNumLock, '4', scan::kLeft},
    {"ArrowRight", 0, kFlagNumLock, '6', scan::kRight},
    {"Home", 0, kFlagNumLock, '7', scan::kHome},
    {"End", 0, kFlagNumLock, '1', scan::kEnd},
    {"PageUp", 0, kFlagNumLock, '9', scan::kPageUp},
    {"PageDown", 0, kFlagNumLock, '3', scan::kPageDown},
    {"ArrowUp", 0, 0, 0, scan::kUp},
    // As in the window, the key map types them as the keypad digit without Shift's turn.
    {"ArrowUp", kShift, kFlagNumLock, '8', scan::kUp},
    {"PageDown", kShift, 0, 0, scan::kPageDown},
    {"Numpad5", 0, kFlagNumLock, '5', scan::kCentre},
    {"Numpad8", 0, 0, 0, scan::kUp},
    {"Numpad8", kShift, kFlagNumLock, 0, scan::kUp},
    {"Numpad3", kWebRightShift, 0, '3', scan::kPageDown},
    {"NumpadDecimal", 0, kFlagNumLock, '.', scan::kDelete},
    {"NumpadDecimal", 0, 0, 0, scan::kDelete},
    {"NumpadAdd", 0, 0, '+', 0x4E},
    // Function keys and their shift states.
    {"F1", 0, 0, 0, 0x3B},
    {"F10", 0, 0, 0, 0x44},
    {"F1", kShift, 0, 0, 0x54},
    {"F10", kWebCtrl, 0, 0, 0x67},
    {"F2", kWebAlt, 0, 0, 0x69},
    {"F11", 0, 0, 0, scan::kF11},
    {"F12", kShift, 0, 0, scan::kF12},
    {"F13", 0, 0, -1, 0},
    {"F0", 0, 0, -1, 0},
    // Keys with one keystroke.
    {"Escape", kShift, 0, 27, scan::kEscape},
    {"Enter", 0, 0, 13, scan::kEnter},
    {"NumpadEnter", 0, 0, 13, scan::kEnter},
    {"Backspace", 0, 0, 8, scan::kBackspace},
    {"Tab", 0, 0, 9, scan::kTab},
    {"Tab", kShift, 0, 0, scan::kTab},
    {"Delete", 0, kFlagNumLock, 0, scan::kDelete},
    // Alt+Enter is the page's full-screen key; keys the PC had not give nothing.
    {"Enter", kWebAlt, 0, -1, 0},
    {"MetaLeft", 0, 0, -1, 0},
    {"ShiftLeft", kShift, 0, -1, 0},
    {"KeyAA", 0, 0, -1, 0},
    {"", 0, 0, -1, 0},
};

TEST(WebKeys, EachKeyGivesTheWindowsKeystroke) {
  for (const Case& c : kCases) {
    auto m = std::make_unique<Machine>();
    m->flagByte = c.locks;
    EXPECT_FALSE(ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{c.code, true, false, c.shifts}));
    const std::string what = std::string(c.code) + " shifts " + std::to_string(c.shifts) +
                             " locks " + std::to_string(c.locks);
    if (c.ch < 0) {
      EXPECT_EQ(m->keyCount, 0) << what;
      continue;
    }
    ASSERT_EQ(m->keyCount, 1) << what;
    EXPECT_EQ(m->keyBuffer[m->keyHead].ch, c.ch) << what;
    EXPECT_EQ(m->keyBuffer[m->keyHead].scan, c.scan) << what;
    // A shifted keypad key leaves NumLock as it was.
    EXPECT_EQ(m->flagByte & 0xF0, c.locks) << what;
  }
}

TEST(WebKeys, ShiftBitsFollowEveryEventAndReleasesTypeNothing) {
  auto m = std::make_unique<Machine>();
  m->flagByte = kFlagNumLock;
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"ShiftRight", true, false, kWebRightShift | kWebCtrl});
  EXPECT_EQ(m->flagByte, kFlagNumLock | kWebRightShift | kWebCtrl);
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"KeyA", false, false, kWebAlt});
  EXPECT_EQ(m->flagByte, kFlagNumLock | kWebAlt);
  EXPECT_EQ(m->keyCount, 0);
}

TEST(WebKeys, LockKeysToggleTheirStateOncePerPress) {
  auto m = std::make_unique<Machine>();
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"NumLock", true, false, 0});
  EXPECT_EQ(m->flagByte, kFlagNumLock);
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"NumLock", true, true, 0});  // held down: no change
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"CapsLock", true, false, 0});
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"ScrollLock", true, false, 0});
  EXPECT_EQ(m->flagByte, kFlagNumLock | kFlagCapsLock | kFlagScrollLock);
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"NumLock", true, false, 0});
  EXPECT_EQ(m->flagByte, kFlagCapsLock | kFlagScrollLock);
  EXPECT_EQ(m->keyCount, 0);
}

TEST(WebKeys, InsertKeysToggleTheInsertState) {
  auto m = std::make_unique<Machine>();
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"Insert", true, false, 0});
  EXPECT_EQ(m->flagByte, kFlagInsert);
  // Keypad 0 is Insert while NumLock is off, and the digit 0 while it is on.
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"Numpad0", true, false, 0});
  EXPECT_EQ(m->flagByte, 0);
  m->flagByte = kFlagNumLock;
  ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"Numpad0", true, false, 0});
  EXPECT_EQ(m->flagByte, kFlagNumLock);
  ASSERT_EQ(m->keyCount, 3);
  const KeyStroke expected[] = {{0, scan::kInsert}, {0, scan::kInsert}, {'0', scan::kInsert}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m->keyBuffer[i].ch, expected[i].ch) << i;
    EXPECT_EQ(m->keyBuffer[i].scan, expected[i].scan) << i;
  }
}

TEST(WebKeys, TheKeyMapDecidesFirst) {
  KeyMap map;
  map.bindings[static_cast<int>(LetterKey('q'))] = KeyAction::Typing(KeyStrokeForChar('z'));
  map.bindings[static_cast<int>(KeypadKey(5))] = KeyAction::Of(KeyAction::Kind::Nothing);
  auto m = std::make_unique<Machine>();
  m->flagByte = kFlagNumLock;
  ApplyWebKeyEvent(*m, map, WebKeyEvent{"KeyQ", true, false, 0});
  ApplyWebKeyEvent(*m, map, WebKeyEvent{"Numpad5", true, false, 0});
  // With Ctrl held a bound key types as itself.
  ApplyWebKeyEvent(*m, map, WebKeyEvent{"KeyQ", true, false, kWebCtrl});
  // The PC's arrow mode: the arrow block types the extended cursor keys.
  map.arrows = ArrowMode::Pc;
  ApplyWebKeyEvent(*m, map, WebKeyEvent{"ArrowLeft", true, false, 0});
  ApplyWebKeyEvent(*m, map, WebKeyEvent{"End", true, false, 0});
  ASSERT_EQ(m->keyCount, 4);
  const KeyStroke expected[] = {{'z', 0x2C}, {17, 0x10}, {0, scan::kLeft}, {0, scan::kEnd}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m->keyBuffer[i].ch, expected[i].ch) << i;
    EXPECT_EQ(m->keyBuffer[i].scan, expected[i].scan) << i;
  }
}

TEST(WebKeys, PauseAsksForThePauseOncePerPress) {
  auto m = std::make_unique<Machine>();
  EXPECT_TRUE(ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"Pause", true, false, 0}));
  EXPECT_TRUE(ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"Pause", true, false, kWebCtrl}));
  EXPECT_FALSE(ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"Pause", true, true, 0}));
  EXPECT_FALSE(ApplyWebKeyEvent(*m, KeyMap{}, WebKeyEvent{"Pause", false, false, 0}));
  KeyMap unbound;
  unbound.bindings[static_cast<int>(PhysicalKey::Pause)] = KeyAction::Of(KeyAction::Kind::Nothing);
  EXPECT_FALSE(ApplyWebKeyEvent(*m, unbound, WebKeyEvent{"Pause", true, false, 0}));
  EXPECT_EQ(m->keyCount, 0);
}

TEST(WebKeys, PhysicalKeysAndModifiersByCode) {
  EXPECT_EQ(PhysicalKeyOfCode("KeyM"), LetterKey('m'));
  EXPECT_EQ(PhysicalKeyOfCode("Digit0"), DigitKey(0));
  EXPECT_EQ(PhysicalKeyOfCode("Numpad9"), KeypadKey(9));
  EXPECT_EQ(PhysicalKeyOfCode("F12"), FunctionKey(12));
  EXPECT_EQ(PhysicalKeyOfCode("PageUp"), PhysicalKey::PageUp);
  EXPECT_EQ(PhysicalKeyOfCode("NumpadAdd"), PhysicalKey::KeypadPlus);
  EXPECT_EQ(PhysicalKeyOfCode("Minus"), PhysicalKey::Minus);
  for (const char* none : {"F13", "F01", "Digit10", "Numpad", "Keya", "IntlBackslash", ""}) {
    EXPECT_EQ(PhysicalKeyOfCode(none), std::nullopt) << none;
  }
  for (const char* modifier : {"ShiftLeft", "ControlRight", "AltLeft", "MetaRight", "CapsLock"}) {
    EXPECT_TRUE(IsModifierCode(modifier)) << modifier;
  }
  for (const char* other : {"Shift", "KeyA", "Space", "AltGraph"}) {
    EXPECT_FALSE(IsModifierCode(other)) << other;
  }
}

}  // namespace
}  // namespace qtod
