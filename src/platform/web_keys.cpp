// Browser key codes to PC keystrokes, with the lock keys emulated as the window does.
#include "platform/web_keys.h"

#include "platform/keyboard.h"
#include "platform/timeline.h"

namespace qtod {
namespace {

// The main block's characters by key code (US layout), unshifted and shifted.
struct TypedKey {
  std::string_view code;
  char plain;
  char shifted;
};
constexpr TypedKey kTypedKeys[] = {
    {"Digit1", '1', '!'},      {"Digit2", '2', '@'},       {"Digit3", '3', '#'},
    {"Digit4", '4', '$'},      {"Digit5", '5', '%'},       {"Digit6", '6', '^'},
    {"Digit7", '7', '&'},      {"Digit8", '8', '*'},       {"Digit9", '9', '('},
    {"Digit0", '0', ')'},      {"Minus", '-', '_'},        {"Equal", '=', '+'},
    {"BracketLeft", '[', '{'}, {"BracketRight", ']', '}'}, {"Backslash", '\\', '|'},
    {"Semicolon", ';', ':'},   {"Quote", '\'', '"'},       {"Backquote", '`', '~'},
    {"Comma", ',', '<'},       {"Period", '.', '>'},       {"Slash", '/', '?'},
    {"Space", ' ', ' '},
};

// Keys that give the keypad's digit: the keypad itself, and the cursor block, whose
// keys sit where the keypad's own cursor keys are.
struct KeypadKey {
  std::string_view code;
  int digit;
};
constexpr KeypadKey kKeypadKeys[] = {
    {"Numpad0", 0}, {"Numpad1", 1},   {"Numpad2", 2},   {"Numpad3", 3},    {"Numpad4", 4},
    {"Numpad5", 5}, {"Numpad6", 6},   {"Numpad7", 7},   {"Numpad8", 8},    {"Numpad9", 9},
    {"ArrowUp", 8}, {"ArrowDown", 2}, {"ArrowLeft", 4}, {"ArrowRight", 6}, {"Home", 7},
    {"End", 1},     {"PageUp", 9},    {"PageDown", 3},
};

// Keys with a fixed keystroke whatever the shift states.
struct FixedKey {
  std::string_view code;
  KeyStroke key;
};
constexpr FixedKey kFixedKeys[] = {
    {"Enter", {13, scan::kEnter}},   {"NumpadEnter", {13, scan::kEnter}},
    {"Escape", {27, scan::kEscape}}, {"Backspace", {8, scan::kBackspace}},
    {"NumpadAdd", {'+', 0x4E}},      {"NumpadSubtract", {'-', 0x4A}},
    {"NumpadMultiply", {'*', 0x37}}, {"NumpadDivide", {'/', 0x35}},
    {"Delete", {0, scan::kDelete}},  {"F11", {0, scan::kF11}},
    {"F12", {0, scan::kF12}},
};

void PushKeypad(Machine& m, int digit, bool shift) {
  // Shift reverses NumLock on the keypad, as on the PC.
  if (shift) m.flagByte ^= kFlagNumLock;
  const bool insertKey = digit == 0 && !(m.flagByte & kFlagNumLock);
  PushKeypadKey(m, digit);
  if (shift) m.flagByte ^= kFlagNumLock;
  if (insertKey) m.flagByte ^= kFlagInsert;
}

// F1..F10 by their number, 0 for any other code.
int FunctionKeyNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return code[1] != '0' && n >= 1 && n <= 10 ? n : 0;
}

}  // namespace

void ApplyWebKeyEvent(Machine& m, const WebKeyEvent& e) {
  m.flagByte = static_cast<uint8_t>((m.flagByte & 0xF0) | (e.shifts & 0x0F));
  if (!e.down) return;
  const std::string_view code = e.code;
  const bool shift = (e.shifts & (kWebLeftShift | kWebRightShift)) != 0;
  const bool ctrl = (e.shifts & kWebCtrl) != 0;
  const bool alt = (e.shifts & kWebAlt) != 0;

  // Lock keys toggle the emulated states only, once per press.
  const uint8_t lock = code == "NumLock"      ? kFlagNumLock
                       : code == "CapsLock"   ? kFlagCapsLock
                       : code == "ScrollLock" ? kFlagScrollLock
                                              : 0;
  if (lock != 0) {
    if (!e.repeat) m.flagByte ^= lock;
    return;
  }
  // Alt+Enter is the page's full-screen key.
  if (alt && (code == "Enter" || code == "NumpadEnter")) return;

  for (const KeypadKey& k : kKeypadKeys) {
    if (code == k.code) {
      PushKeypad(m, k.digit, shift);
      return;
    }
  }
  for (const FixedKey& k : kFixedKeys) {
    if (code == k.code) {
      PushKeyStroke(m, k.key);
      return;
    }
  }
  if (code == "Tab") {
    PushKeyStroke(m, KeyStroke{static_cast<uint8_t>(shift ? 0 : 9), scan::kTab});
    return;
  }
  if (code == "Insert") {
    m.flagByte ^= kFlagInsert;
    PushKeyStroke(m, KeyStroke{0, scan::kInsert});
    return;
  }
  if (code == "NumpadDecimal") {
    const bool numLock = (m.flagByte & kFlagNumLock) != 0;
    PushKeyStroke(m, KeyStroke{static_cast<uint8_t>(numLock ? '.' : 0), scan::kDelete});
    return;
  }
  if (int n = FunctionKeyNumber(code); n != 0) {
    // Shift, Ctrl and Alt give the PC's own scan codes for F1..F10.
    const uint8_t base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : scan::kF1;
    PushKeyStroke(m, KeyStroke{0, static_cast<uint8_t>(base + n - 1)});
    return;
  }
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    const char lower = static_cast<char>(code[3] - 'A' + 'a');
    const uint8_t pcScan = KeyStrokeForChar(static_cast<uint8_t>(lower)).scan;
    if (alt) {
      PushKeyStroke(m, KeyStroke{0, pcScan});
    } else if (ctrl) {
      PushKeyStroke(m, KeyStroke{static_cast<uint8_t>(lower - 'a' + 1), pcScan});
    } else {
      const bool upper = shift != ((m.flagByte & kFlagCapsLock) != 0);
      PushKeyStroke(m, KeyStroke{static_cast<uint8_t>(upper ? lower - 'a' + 'A' : lower), pcScan});
    }
    return;
  }
  for (const TypedKey& t : kTypedKeys) {
    if (code == t.code) {
      if (ctrl || alt) return;
      const char ch = shift ? t.shifted : t.plain;
      PushKeyStroke(m, KeyStroke{static_cast<uint8_t>(ch),
                                 KeyStrokeForChar(static_cast<uint8_t>(t.plain)).scan});
      return;
    }
  }
}

}  // namespace qtod
