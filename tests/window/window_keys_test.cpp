// The window and the page type the keyboard's keys through one routine: each key,
// by its SDL name and by its browser code, is the same physical key, and that key
// types the PC's keystroke under the shift and lock states (the Insert toggle
// included).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/pc_keys.h"
#include "host/web_keys.h"
#include "machine/keyboard.h"
#include "window/window_test_hooks.h"

namespace qtod {
namespace {

constexpr uint8_t kShift = kFlagLeftShift, kCtrl = kFlagCtrl, kAlt = kFlagAlt;
constexpr uint8_t kNum = kFlagNumLock, kCaps = kFlagCapsLock, kIns = kFlagInsert;

struct Case {
  const char* sdlName;
  const char* webCode;
  uint8_t flags;  // the flag byte before: shift states and locks
  int ch;         // the keystroke typed; ch -1: none
  int scan;
  uint8_t locksAfter;  // the flag byte's lock bits after the key
};

const Case kCases[] = {
    // Letters: Shift against CapsLock, Ctrl a control character, Alt the scan alone.
    {"Q", "KeyQ", 0, 'q', 0x10, 0},
    {"Q", "KeyQ", kShift, 'Q', 0x10, 0},
    {"Q", "KeyQ", kCaps, 'Q', 0x10, kCaps},
    {"Q", "KeyQ", kShift | kCaps, 'q', 0x10, kCaps},
    {"C", "KeyC", kCtrl, 3, 0x2E, 0},
    {"C", "KeyC", kAlt | kShift, 0, 0x2E, 0},
    // The main block, plain and shifted; with Ctrl or Alt nothing.
    {"2", "Digit2", kShift, '@', 0x03, 0},
    {"0", "Digit0", 0, '0', 0x0B, 0},
    {"-", "Minus", kShift, '_', 0x0C, 0},
    {"=", "Equal", 0, '=', 0x0D, 0},
    {"[", "BracketLeft", kShift, '{', 0x1A, 0},
    {"]", "BracketRight", 0, ']', 0x1B, 0},
    {"\\", "Backslash", kShift, '|', 0x2B, 0},
    {";", "Semicolon", kShift, ':', 0x27, 0},
    {"'", "Quote", kShift, '"', 0x28, 0},
    {"`", "Backquote", kShift, '~', 0x29, 0},
    {",", "Comma", 0, ',', 0x33, 0},
    {".", "Period", kShift, '>', 0x34, 0},
    {"/", "Slash", 0, '/', 0x35, 0},
    {"Space", "Space", kShift, ' ', scan::kSpace, 0},
    {"-", "Minus", kCtrl, -1, 0, 0},
    {"Space", "Space", kAlt, -1, 0, 0},
    // The keypad: digits with NumLock, cursor keys without; Shift turns NumLock round
    // for the one key; its 0 without NumLock is Insert and toggles the Insert state.
    {"Keypad 7", "Numpad7", kNum, '7', scan::kHome, kNum},
    {"Keypad 7", "Numpad7", 0, 0, scan::kHome, 0},
    {"Keypad 7", "Numpad7", kShift | kNum, 0, scan::kHome, kNum},
    {"Keypad 7", "Numpad7", kShift, '7', scan::kHome, 0},
    {"Keypad 0", "Numpad0", 0, 0, scan::kInsert, kIns},
    {"Keypad 0", "Numpad0", kIns, 0, scan::kInsert, 0},
    {"Keypad 0", "Numpad0", kNum, '0', scan::kInsert, kNum},
    {"Keypad 0", "Numpad0", kShift | kNum, 0, scan::kInsert, kNum | kIns},
    {"Keypad .", "NumpadDecimal", kNum, '.', scan::kDelete, kNum},
    {"Keypad .", "NumpadDecimal", 0, 0, scan::kDelete, 0},
    {"Keypad +", "NumpadAdd", 0, '+', 0x4E, 0},
    {"Keypad -", "NumpadSubtract", kShift, '-', 0x4A, 0},
    {"Keypad *", "NumpadMultiply", 0, '*', 0x37, 0},
    {"Keypad /", "NumpadDivide", 0, '/', 0x35, 0},
    {"Keypad Enter", "NumpadEnter", 0, 13, scan::kEnter, 0},
    // The cursor block as the PC's own keys (the arrow mode "pc"); Insert toggles.
    {"Up", "ArrowUp", kNum, 0, scan::kUp, kNum},
    {"PageDown", "PageDown", kShift, 0, scan::kPageDown, 0},
    {"Insert", "Insert", 0, 0, scan::kInsert, kIns},
    {"Insert", "Insert", kIns | kCaps, 0, scan::kInsert, kCaps},
    {"Delete", "Delete", kNum, 0, scan::kDelete, kNum},
    // Function keys: F1..F10 have a base per shift state; F11 and F12 one each.
    {"F1", "F1", 0, 0, 0x3B, 0},
    {"F3", "F3", kShift, 0, 0x56, 0},
    {"F10", "F10", kCtrl, 0, 0x67, 0},
    {"F2", "F2", kAlt | kCtrl, 0, 0x69, 0},
    {"F12", "F12", kAlt, 0, scan::kF12, 0},
    // Keys with one keystroke; Tab loses its character with Shift.
    {"Return", "Enter", kShift, 13, scan::kEnter, 0},
    {"Escape", "Escape", kCtrl, 27, scan::kEscape, 0},
    {"Backspace", "Backspace", 0, 8, scan::kBackspace, 0},
    {"Tab", "Tab", 0, 9, scan::kTab, 0},
    {"Tab", "Tab", kShift, 0, scan::kTab, 0},
    // An unbound Pause types nothing (bound, it pauses: the key map's test).
    {"Pause", "Pause", kCtrl, -1, 0, 0},
};

TEST(PcKeys, BothBackendsNamesTypeTheSameKeystroke) {
  KeyMap map;
  map.arrows = ArrowMode::Pc;
  map.bindings[static_cast<int>(PhysicalKey::Pause)] = KeyAction::Of(KeyAction::Kind::Nothing);
  for (const Case& c : kCases) {
    const std::string what = std::string(c.webCode) + " flags " + std::to_string(c.flags);
    const std::optional<PhysicalKey> key = WindowPhysicalKeyForTest(c.sdlName);
    ASSERT_TRUE(key.has_value()) << "SDL key " << c.sdlName;
    EXPECT_EQ(PhysicalKeyOfCode(c.webCode), key) << what;
    auto m = std::make_unique<Machine>();
    m->flagByte = c.flags;
    EXPECT_FALSE(PressKeyboardKey(*m, map, *key, false)) << what;
    EXPECT_EQ(m->flagByte & 0xF0, c.locksAfter) << what;
    EXPECT_EQ(m->flagByte & 0x0F, c.flags & 0x0F) << what;
    if (c.ch < 0) {
      EXPECT_EQ(m->keyCount, 0) << what;
      continue;
    }
    ASSERT_EQ(m->keyCount, 1) << what;
    EXPECT_EQ(m->keyBuffer[m->keyHead].ch, c.ch) << what;
    EXPECT_EQ(m->keyBuffer[m->keyHead].scan, c.scan) << what;
  }
}

// Keys the PC keyboard had not are no physical key on either backend.
TEST(PcKeys, KeysThePcHadNotAreNoKey) {
  for (const char* sdlName : {"F13", "Keypad =", "Application", "Left Shift", "CapsLock"}) {
    EXPECT_FALSE(WindowPhysicalKeyForTest(sdlName).has_value()) << sdlName;
  }
  for (const char* webCode : {"F13", "NumpadEqual", "ContextMenu", "ShiftLeft", "CapsLock"}) {
    EXPECT_FALSE(PhysicalKeyOfCode(webCode).has_value()) << webCode;
  }
}

}  // namespace
}  // namespace qtod
