// Browser key codes to PC keystrokes, with the lock keys emulated as the window does.
#include "host/web_keys.h"

#include "host/pc_keys.h"
#include "machine/keyboard.h"

namespace qtod {
namespace {

// The keys by code, besides letters, digits, function and keypad digit keys.
struct NamedCode {
  std::string_view code;
  PhysicalKey key;
};
// PhysicalKeyOfCode searches this table last, after the codes it can work out by rule, and
// compares the whole code with its case.
constexpr NamedCode kNamedCodes[] = {
    {"ArrowUp", PhysicalKey::Up},
    {"ArrowDown", PhysicalKey::Down},
    {"ArrowLeft", PhysicalKey::Left},
    {"ArrowRight", PhysicalKey::Right},
    {"Home", PhysicalKey::Home},
    {"End", PhysicalKey::End},
    {"PageUp", PhysicalKey::PageUp},
    {"PageDown", PhysicalKey::PageDown},
    {"Insert", PhysicalKey::Insert},
    {"Delete", PhysicalKey::Delete},
    {"Escape", PhysicalKey::Escape},
    {"Enter", PhysicalKey::Enter},
    {"Space", PhysicalKey::Space},
    {"Tab", PhysicalKey::Tab},
    {"Backspace", PhysicalKey::Backspace},
    {"Pause", PhysicalKey::Pause},
    {"Minus", PhysicalKey::Minus},
    {"Equal", PhysicalKey::Equals},
    {"BracketLeft", PhysicalKey::LeftBracket},
    {"BracketRight", PhysicalKey::RightBracket},
    {"Backslash", PhysicalKey::Backslash},
    {"Semicolon", PhysicalKey::Semicolon},
    {"Quote", PhysicalKey::Apostrophe},
    {"Backquote", PhysicalKey::Grave},
    {"Comma", PhysicalKey::Comma},
    {"Period", PhysicalKey::Period},
    {"Slash", PhysicalKey::Slash},
    {"NumpadDecimal", PhysicalKey::KeypadPeriod},
    {"NumpadAdd", PhysicalKey::KeypadPlus},
    {"NumpadSubtract", PhysicalKey::KeypadMinus},
    {"NumpadMultiply", PhysicalKey::KeypadMultiply},
    {"NumpadDivide", PhysicalKey::KeypadDivide},
    {"NumpadEnter", PhysicalKey::KeypadEnter},
};

// The number after a prefix ("F12", "Numpad7", "Digit0"), -1 when the code is not
// the prefix and a number below the limit.
int NumberAfter(std::string_view code, std::string_view prefix, int limit) {
  // One or two characters must follow the prefix, so the number cannot overflow and a longer code
  // is turned away before its digits are read.
  if (code.size() <= prefix.size() || code.size() > prefix.size() + 2 ||
      code.substr(0, prefix.size()) != prefix) {
    return -1;
  }
  const std::string_view digits = code.substr(prefix.size());
  // A leading zero is refused, so "F01" is not F1, while the single digit of "Digit0" is still
  // good.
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
  // The limit is exclusive, so 13 lets F12 through. "F0" gives 0 and so counts as no function key,
  // like the -1 of a code that does not fit.
  const int n = NumberAfter(code, "F", 13);
  return n > 0 ? n : 0;
}

}  // namespace

// Digits of the main block and of the keypad stay different keys here: "Digit7" goes to DigitKey
// and "Numpad7" to KeypadKey. What they type is left to the key map.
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

// The code is compared in two parts, name and side, without building a string: "ShiftLeft" is 5 +
// 4 characters. The length is tested first so that taking the part after the name stays within the
// code. A bare "Shift" is not matched.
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
  // The lower half follows the page's shift states and the upper half is kept: 0x42 with shifts
  // 0x08 becomes 0x48. This comes before the test for a release, because letting go of Shift has
  // to clear its bit too.
  m.flagByte = static_cast<uint8_t>((m.flagByte & 0xF0) | (e.shifts & 0x0F));
  if (!e.down) return false;
  const std::string_view code = e.code;
  // Lock keys toggle the emulated states only, once per press.
  const uint8_t lock = code == "NumLock"      ? kFlagNumLock
                       : code == "CapsLock"   ? kFlagCapsLock
                       : code == "ScrollLock" ? kFlagScrollLock
                                              : 0;
  if (lock != 0) {
    // A held lock key sends repeats; toggling on them would flip the state back and forth.
    if (!e.repeat) m.flagByte ^= lock;
    return false;
  }
  // Alt+Enter is the page's full-screen key.
  if ((e.shifts & kWebAlt) && (code == "Enter" || code == "NumpadEnter")) return false;
  // Shift, Ctrl and the like have no physical key here, so their whole effect is the flag byte set
  // above.
  const std::optional<PhysicalKey> key = PhysicalKeyOfCode(code);
  // A code without a key gives false, so it never asks for the pause; otherwise the answer is that
  // of PressKeyboardKey.
  return key && PressKeyboardKey(m, map, *key, e.repeat);
}

}  // namespace qtod
