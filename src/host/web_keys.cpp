// Browser key codes to PC keystrokes, with the lock keys emulated as the window does.
#include "host/web_keys.h"

#include "host/timeline.h"
#include "machine/keyboard.h"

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

// The keys a binding can name, besides letters, digits, function and keypad keys.
struct NamedCode {
  std::string_view code;
  PhysicalKey key;
};
constexpr NamedCode kNamedCodes[] = {
    {"ArrowUp", PhysicalKey::Up},          {"ArrowDown", PhysicalKey::Down},
    {"ArrowLeft", PhysicalKey::Left},      {"ArrowRight", PhysicalKey::Right},
    {"Home", PhysicalKey::Home},           {"End", PhysicalKey::End},
    {"PageUp", PhysicalKey::PageUp},       {"PageDown", PhysicalKey::PageDown},
    {"Insert", PhysicalKey::Insert},       {"Delete", PhysicalKey::Delete},
    {"Escape", PhysicalKey::Escape},       {"Enter", PhysicalKey::Enter},
    {"Space", PhysicalKey::Space},         {"Tab", PhysicalKey::Tab},
    {"Backspace", PhysicalKey::Backspace}, {"Pause", PhysicalKey::Pause},
};

// Keys with a fixed keystroke whatever the shift states.
struct FixedKey {
  std::string_view code;
  KeyStroke key;
};
constexpr FixedKey kFixedKeys[] = {
    {"Enter", {13, scan::kEnter}},
    {"NumpadEnter", {13, scan::kEnter}},
    {"Escape", {27, scan::kEscape}},
    {"Backspace", {8, scan::kBackspace}},
    {"NumpadAdd", {'+', 0x4E}},
    {"NumpadSubtract", {'-', 0x4A}},
    {"NumpadMultiply", {'*', 0x37}},
    {"NumpadDivide", {'/', 0x35}},
    {"Delete", {0, scan::kDelete}},
    {"F11", {0, scan::kF11}},
    {"F12", {0, scan::kF12}},
    // The PC's own cursor keys, for a key map that leaves the arrow block as it is.
    {"ArrowUp", {0, scan::kUp}},
    {"ArrowDown", {0, scan::kDown}},
    {"ArrowLeft", {0, scan::kLeft}},
    {"ArrowRight", {0, scan::kRight}},
    {"Home", {0, scan::kHome}},
    {"End", {0, scan::kEnd}},
    {"PageUp", {0, scan::kPageUp}},
    {"PageDown", {0, scan::kPageDown}},
};

void PushKeypad(Machine& m, int digit, bool shift) {
  // Shift reverses NumLock on the keypad, as on the PC.
  if (shift) m.flagByte ^= kFlagNumLock;
  const bool insertKey = digit == 0 && !(m.flagByte & kFlagNumLock);
  PushKeypadKey(m, digit);
  if (shift) m.flagByte ^= kFlagNumLock;
  if (insertKey) m.flagByte ^= kFlagInsert;
}

// The number after a prefix ("F12", "Numpad7", "Digit0"), -1 when the code is not
// the prefix and a number below the limit.
int NumberAfter(std::string_view code, std::string_view prefix, int limit) {
  if (code.size() <= prefix.size() || code.size() > prefix.size() + 2 ||
      code.substr(0, prefix.size()) != prefix) {
    return -1;
  }
  const std::string_view digits = code.substr(prefix.size());
  if (digits.size() == 2 && digits[0] == '0') return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n < limit ? n : -1;
}

// F1..F12 by their number, 0 for any other code.
int FunctionKeyNumber(std::string_view code) {
  const int n = NumberAfter(code, "F", 13);
  return n > 0 ? n : 0;
}

}  // namespace

std::optional<PhysicalKey> PhysicalKeyOfCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return LetterKey(static_cast<char>(code[3] - 'A' + 'a'));
  }
  if (const int d = NumberAfter(code, "Digit", 10); d >= 0 && code.size() == 6) return DigitKey(d);
  if (const int d = NumberAfter(code, "Numpad", 10); d >= 0 && code.size() == 7) {
    return KeypadKey(d);
  }
  if (const int n = FunctionKeyNumber(code); n != 0) return FunctionKey(n);
  for (const NamedCode& k : kNamedCodes) {
    if (code == k.code) return k.key;
  }
  return std::nullopt;
}

bool IsModifierCode(std::string_view code) {
  for (std::string_view side : {"Left", "Right"}) {
    for (std::string_view name : {"Shift", "Control", "Alt", "Meta", "OS"}) {
      if (code.size() == name.size() + side.size() && code.substr(0, name.size()) == name &&
          code.substr(name.size()) == side) {
        return true;
      }
    }
  }
  return code == "CapsLock" || code == "NumLock" || code == "ScrollLock";
}

bool ApplyWebKeyEvent(Machine& m, const KeyMap& map, const WebKeyEvent& e) {
  m.flagByte = static_cast<uint8_t>((m.flagByte & 0xF0) | (e.shifts & 0x0F));
  if (!e.down) return false;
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
    return false;
  }
  // Alt+Enter is the page's full-screen key.
  if (alt && (code == "Enter" || code == "NumpadEnter")) return false;

  // A binding or the arrow mode decides first; with Ctrl or Alt held a key types as
  // itself (the Pause key pauses whatever is held).
  if (const std::optional<PhysicalKey> key = PhysicalKeyOfCode(code)) {
    if ((!ctrl && !alt) || *key == PhysicalKey::Pause) {
      if (e.repeat && *key == PhysicalKey::Pause) return false;
      const KeyAction action = ResolveKey(map, *key);
      if (action.kind == KeyAction::Kind::Pause) return true;
      if (action.kind != KeyAction::Kind::Usual) {
        TypeKeyAction(m, action);
        return false;
      }
    }
  }
  if (code == "Pause") return false;  // an unbound Pause and Ctrl-Break type nothing
  if (const int d = NumberAfter(code, "Numpad", 10); d >= 0 && code.size() == 7) {
    PushKeypad(m, d, shift);
    return false;
  }
  for (const FixedKey& k : kFixedKeys) {
    if (code == k.code) {
      PushKeyStroke(m, k.key);
      return false;
    }
  }
  if (code == "Tab") {
    PushKeyStroke(m, KeyStroke{static_cast<uint8_t>(shift ? 0 : 9), scan::kTab});
    return false;
  }
  if (code == "Insert") {
    m.flagByte ^= kFlagInsert;
    PushKeyStroke(m, KeyStroke{0, scan::kInsert});
    return false;
  }
  if (code == "NumpadDecimal") {
    const bool numLock = (m.flagByte & kFlagNumLock) != 0;
    PushKeyStroke(m, KeyStroke{static_cast<uint8_t>(numLock ? '.' : 0), scan::kDelete});
    return false;
  }
  if (int n = FunctionKeyNumber(code); n != 0) {
    // Shift, Ctrl and Alt give the PC's own scan codes for F1..F10.
    const uint8_t base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : scan::kF1;
    PushKeyStroke(m, KeyStroke{0, static_cast<uint8_t>(base + n - 1)});
    return false;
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
    return false;
  }
  for (const TypedKey& t : kTypedKeys) {
    if (code == t.code) {
      if (ctrl || alt) return false;
      const char ch = shift ? t.shifted : t.plain;
      PushKeyStroke(m, KeyStroke{static_cast<uint8_t>(ch),
                                 KeyStrokeForChar(static_cast<uint8_t>(t.plain)).scan});
      return false;
    }
  }
  return false;
}

}  // namespace qtod
