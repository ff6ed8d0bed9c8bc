// The physical keys' names and defaults, the names of actions in a settings file,
// and how an action is typed into the keyboard buffer.
#include "host/key_mapping.h"

#include <cctype>

#include "host/pc_keys.h"
#include "host/timeline.h"
#include "machine/keyboard.h"

namespace qtod {
namespace {

// Names of the keys that are neither keypad, function, letter nor digit keys.
struct FixedName {
  PhysicalKey key;
  const char* name;
};
// PhysicalKeyName returns these spellings as they stand, while FindPhysicalKey compares them in
// lower case, so the capitals matter only for display. A key added to PhysicalKey outside the
// keypad, function, letter and digit runs needs a row here; without one its name is empty and no
// name finds it.
constexpr FixedName kFixedNames[] = {
    {PhysicalKey::Up, "Up"},
    {PhysicalKey::Down, "Down"},
    {PhysicalKey::Left, "Left"},
    {PhysicalKey::Right, "Right"},
    {PhysicalKey::Home, "Home"},
    {PhysicalKey::End, "End"},
    {PhysicalKey::PageUp, "PageUp"},
    {PhysicalKey::PageDown, "PageDown"},
    {PhysicalKey::Insert, "Insert"},
    {PhysicalKey::Delete, "Delete"},
    {PhysicalKey::Escape, "Escape"},
    {PhysicalKey::Enter, "Enter"},
    {PhysicalKey::Space, "Space"},
    {PhysicalKey::Tab, "Tab"},
    {PhysicalKey::Backspace, "Backspace"},
    {PhysicalKey::Pause, "Pause"},
    {PhysicalKey::Minus, "Minus"},
    {PhysicalKey::Equals, "Equals"},
    {PhysicalKey::LeftBracket, "LeftBracket"},
    {PhysicalKey::RightBracket, "RightBracket"},
    {PhysicalKey::Backslash, "Backslash"},
    {PhysicalKey::Semicolon, "Semicolon"},
    {PhysicalKey::Apostrophe, "Apostrophe"},
    {PhysicalKey::Grave, "Grave"},
    {PhysicalKey::Comma, "Comma"},
    {PhysicalKey::Period, "Period"},
    {PhysicalKey::Slash, "Slash"},
    {PhysicalKey::KeypadPeriod, "KeypadPeriod"},
    {PhysicalKey::KeypadPlus, "KeypadPlus"},
    {PhysicalKey::KeypadMinus, "KeypadMinus"},
    {PhysicalKey::KeypadMultiply, "KeypadMultiply"},
    {PhysicalKey::KeypadDivide, "KeypadDivide"},
    {PhysicalKey::KeypadEnter, "KeypadEnter"},
    {PhysicalKey::DpadUp, "DpadUp"},
    {PhysicalKey::DpadDown, "DpadDown"},
    {PhysicalKey::DpadLeft, "DpadLeft"},
    {PhysicalKey::DpadRight, "DpadRight"},
    {PhysicalKey::StickUp, "StickUp"},
    {PhysicalKey::StickDown, "StickDown"},
    {PhysicalKey::StickLeft, "StickLeft"},
    {PhysicalKey::StickRight, "StickRight"},
    {PhysicalKey::StickCentre, "StickCentre"},
    {PhysicalKey::ButtonA, "ButtonA"},
    {PhysicalKey::ButtonB, "ButtonB"},
    {PhysicalKey::ButtonX, "ButtonX"},
    {PhysicalKey::ButtonY, "ButtonY"},
    {PhysicalKey::Back, "Back"},
    {PhysicalKey::Start, "Start"},
    {PhysicalKey::Guide, "Guide"},
    {PhysicalKey::LeftShoulder, "LeftShoulder"},
    {PhysicalKey::RightShoulder, "RightShoulder"},
    {PhysicalKey::LeftStick, "LeftStick"},
    {PhysicalKey::RightStick, "RightStick"},
};

// Other spellings a player may write for a key.
constexpr FixedName kAliases[] = {
    {PhysicalKey::PageUp, "PgUp"},
    {PhysicalKey::PageDown, "PgDn"},
    {PhysicalKey::Insert, "Ins"},
    {PhysicalKey::Delete, "Del"},
    {PhysicalKey::Escape, "Esc"},
    {PhysicalKey::Enter, "Return"},
    {PhysicalKey::StickCentre, "StickCenter"},
};

// The keystrokes without a character that an action can name.
struct NamedStroke {
  const char* name;
  KeyStroke stroke;
};
// ParseKeyAction lower-cases only the player's text before comparing, so the names here must be in
// lower case themselves. Where two names share a keystroke, KeyActionName gives the first: Escape
// comes back as "escape", not as "esc".
constexpr NamedStroke kNamedStrokes[] = {
    {"escape", {27, scan::kEscape}},
    {"esc", {27, scan::kEscape}},
    {"enter", {13, scan::kEnter}},
    {"return", {13, scan::kEnter}},
    {"space", {' ', scan::kSpace}},
    {"tab", {9, scan::kTab}},
    {"backspace", {8, scan::kBackspace}},
    {"up", {0, scan::kUp}},
    {"down", {0, scan::kDown}},
    {"left", {0, scan::kLeft}},
    {"right", {0, scan::kRight}},
    {"home", {0, scan::kHome}},
    {"end", {0, scan::kEnd}},
    {"pageup", {0, scan::kPageUp}},
    {"pgup", {0, scan::kPageUp}},
    {"pagedown", {0, scan::kPageDown}},
    {"pgdn", {0, scan::kPageDown}},
    {"insert", {0, scan::kInsert}},
    {"ins", {0, scan::kInsert}},
    {"delete", {0, scan::kDelete}},
    {"del", {0, scan::kDelete}},
};

int Index(PhysicalKey key) {
  return static_cast<int>(key);
}

// Both ends belong to the range. The callers turn distances inside it into digits and letters, so
// each run in PhysicalKey must stay unbroken and in order.
bool InRange(PhysicalKey key, PhysicalKey first, PhysicalKey last) {
  return Index(key) >= Index(first) && Index(key) <= Index(last);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is defined only for unsigned char values and EOF, hence the cast: a byte above
  // 127 in a player's text could otherwise arrive as a negative number.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A whole number 1..max written as digits alone, or 0 when it is not one.
int SmallNumber(std::string_view digits, int max) {
  // Two digits at most keep n below 100, so it cannot overflow. Refusing a leading zero means
  // "f01" is not another spelling of F1, and it keeps 0 free as the answer for no number.
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return 0;
  int n = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    n = n * 10 + (c - '0');
  }
  return n <= max ? n : 0;
}

}  // namespace

std::string PhysicalKeyName(PhysicalKey key) {
  if (InRange(key, PhysicalKey::Keypad0, PhysicalKey::Keypad9)) {
    return "Keypad" + std::to_string(Index(key) - Index(PhysicalKey::Keypad0));
  }
  // The distance counts from 0 but the names from 1: F11 lies 10 places after F1 and gives "F11".
  if (InRange(key, PhysicalKey::F1, PhysicalKey::F12)) {
    return "F" + std::to_string(Index(key) - Index(PhysicalKey::F1) + 1);
  }
  if (InRange(key, PhysicalKey::LetterA, PhysicalKey::LetterZ)) {
    return std::string(1, static_cast<char>('A' + Index(key) - Index(PhysicalKey::LetterA)));
  }
  if (InRange(key, PhysicalKey::Digit0, PhysicalKey::Digit9)) {
    return std::string(1, static_cast<char>('0' + Index(key) - Index(PhysicalKey::Digit0)));
  }
  for (const FixedName& f : kFixedNames) {
    if (f.key == key) return f.name;
  }
  // Reached by a value with no row in the table, such as Count.
  return "";
}

std::optional<PhysicalKey> FindPhysicalKey(std::string_view name) {
  const std::string lower = Lower(name);
  // One-character names are settled completely here, so "f" is the letter key and never a function
  // key lacking its number. Punctuation is refused: the minus key has to be written "Minus".
  if (lower.size() == 1) {
    const char c = lower[0];
    if (c >= 'a' && c <= 'z') return LetterKey(c);
    if (c >= '0' && c <= '9') return DigitKey(c - '0');
    return std::nullopt;
  }
  for (const char* prefix : {"keypad", "kp"}) {
    const std::string_view p(prefix);
    // The exact length keeps the longer keypad names out: "keypad7" has 6 + 1 characters and gives
    // Keypad7, while "keypadplus" has 10 and goes on to the table.
    if (lower.size() == p.size() + 1 && lower.compare(0, p.size(), p) == 0 &&
        std::isdigit(static_cast<unsigned char>(lower.back()))) {
      return KeypadKey(lower.back() - '0');
    }
  }
  // An empty name is allowed to get this far: element 0 of an empty std::string is the null
  // character, so the test fails and the tables find nothing.
  if (lower[0] == 'f') {
    if (int n = SmallNumber(std::string_view(lower).substr(1), 12); n > 0) return FunctionKey(n);
  }
  for (const FixedName& f : kFixedNames) {
    if (lower == Lower(f.name)) return f.key;
  }
  for (const FixedName& f : kAliases) {
    if (lower == Lower(f.name)) return f.key;
  }
  return std::nullopt;
}

std::string KeyActionName(const KeyAction& action) {
  switch (action.kind) {
    // This word stands for a key left to its default; ParseKeyAction has no such name and returns
    // nothing for it.
    case KeyAction::Kind::Usual:
      return "usual";
    case KeyAction::Kind::Nothing:
      return "none";
    case KeyAction::Kind::Pause:
      return "pause";
    case KeyAction::Kind::Keypad:
      return "keypad" + std::to_string(action.digit);
    case KeyAction::Kind::Stroke:
      break;
  }
  const KeyStroke s = action.stroke;
  // Character 0 marks a key without a character, so an ordinary character is not taken for a
  // function key by its scan code. F1 to F10 have consecutive codes; F11 and F12 have separate
  // ones and are tested by themselves.
  if (s.ch == 0 && s.scan >= scan::kF1 && s.scan < scan::kF1 + 10) {
    return "f" + std::to_string(s.scan - scan::kF1 + 1);
  }
  if (s.ch == 0 && s.scan == scan::kF11) return "f11";
  if (s.ch == 0 && s.scan == scan::kF12) return "f12";
  // The table has to come before the single-character fallback: the blank leaves here as "space",
  // since ParseKeyAction refuses a bare " ".
  for (const NamedStroke& n : kNamedStrokes) {
    if (n.stroke.ch == s.ch && n.stroke.scan == s.scan) return n.name;
  }
  return std::string(1, static_cast<char>(s.ch));
}

std::optional<KeyAction> ParseKeyAction(std::string_view name) {
  // Single characters are handled before the text is lower-cased, so "Z" types a capital and "z" a
  // small letter. It also makes "7" the character 7; the keypad key must be written "keypad7" or
  // "kp7".
  if (name.size() == 1) {
    const auto c = static_cast<uint8_t>(name[0]);
    // A printable character other than the blank (that one is "space").
    if (c <= ' ' || c > '~') return std::nullopt;
    return KeyAction::Typing(KeyStrokeForChar(c));
  }
  const std::string lower = Lower(name);
  if (lower == "none") return KeyAction::Of(KeyAction::Kind::Nothing);
  if (lower == "pause") return KeyAction::Of(KeyAction::Kind::Pause);
  // Only the keypad digits are taken from the physical key names. Another key found here is
  // ignored, and its name goes on to the keystrokes below: "up" becomes the PC's cursor key, not
  // keypad 8, and "keypadplus" is no action at all.
  if (std::optional<PhysicalKey> key = FindPhysicalKey(lower);
      key && InRange(*key, PhysicalKey::Keypad0, PhysicalKey::Keypad9)) {
    return KeyAction::Keypad(Index(*key) - Index(PhysicalKey::Keypad0));
  }
  if (lower[0] == 'f') {
    if (int n = SmallNumber(std::string_view(lower).substr(1), 12); n > 0) {
      // The reverse of the function key tests in KeyActionName: "f10" gives kF1 + 9, and 11 and 12
      // take their own codes. "f13" never gets here, because SmallNumber returns 0 for it.
      const uint8_t code = n <= 10   ? static_cast<uint8_t>(scan::kF1 + n - 1)
                           : n == 11 ? scan::kF11
                                     : scan::kF12;
      return KeyAction::Typing(KeyStroke{0, code});
    }
  }
  for (const NamedStroke& n : kNamedStrokes) {
    if (lower == n.name) return KeyAction::Typing(n.stroke);
  }
  return std::nullopt;
}

KeyAction DefaultKeyAction(ArrowMode arrows, PhysicalKey key) {
  // The keypad digit in each key's place on the PC keyboard.
  struct Placed {
    PhysicalKey key;
    int digit;
  };
  static constexpr Placed kArrowBlock[] = {
      {PhysicalKey::Up, 8},     {PhysicalKey::Down, 2},     {PhysicalKey::Left, 4},
      {PhysicalKey::Right, 6},  {PhysicalKey::Home, 7},     {PhysicalKey::End, 1},
      {PhysicalKey::PageUp, 9}, {PhysicalKey::PageDown, 3},
  };
  static constexpr Placed kSteering[] = {
      {PhysicalKey::DpadUp, 8},    {PhysicalKey::DpadDown, 2},   {PhysicalKey::DpadLeft, 4},
      {PhysicalKey::DpadRight, 6}, {PhysicalKey::StickUp, 8},    {PhysicalKey::StickDown, 2},
      {PhysicalKey::StickLeft, 4}, {PhysicalKey::StickRight, 6},
  };
  // In Pc mode the arrow block skips this table and ends as Usual at the bottom, so that
  // PcKeyStroke gives its cursor keys.
  if (arrows == ArrowMode::Keypad) {
    for (const Placed& p : kArrowBlock) {
      if (p.key == key) return KeyAction::Keypad(p.digit);
    }
  }
  // The gamepad steers with the keypad digits in both arrow modes. StickCentre has no row, so
  // letting go of the stick types nothing unless it is bound.
  for (const Placed& p : kSteering) {
    if (p.key == key) return KeyAction::Keypad(p.digit);
  }
  switch (key) {
    case PhysicalKey::Pause:
    case PhysicalKey::Guide:
      return KeyAction::Of(KeyAction::Kind::Pause);
    case PhysicalKey::ButtonA:
      return KeyAction::Typing(KeyStrokeForChar('z'));  // dig to the left
    case PhysicalKey::ButtonB:
      return KeyAction::Typing(KeyStrokeForChar('x'));  // dig to the right
    case PhysicalKey::ButtonX:
      return KeyAction::Typing(KeyStrokeForChar('t'));  // the wall walk
    case PhysicalKey::Start:
      // Character 27 is Escape.
      return KeyAction::Typing(KeyStrokeForChar(27));
    case PhysicalKey::Back:
      return KeyAction::Typing(KeyStrokeForChar('h'));  // the help pages
    // The return below tells the keyboard from the gamepad by the order of PhysicalKey: everything
    // from DpadUp on counts as gamepad. A keyboard key added after DpadUp would type nothing by
    // default instead of typing as itself.
    default:
      break;
  }
  // The other gamepad controls type nothing until a binding says otherwise.
  return Index(key) >= Index(PhysicalKey::DpadUp) ? KeyAction::Of(KeyAction::Kind::Nothing)
                                                  : KeyAction::Of(KeyAction::Kind::Usual);
}

KeyAction ResolveKey(const KeyMap& map, PhysicalKey key) {
  // Keeps the index inside the bindings array; Count itself is refused too.
  if (Index(key) < 0 || Index(key) >= kPhysicalKeyCount)
    return KeyAction::Of(KeyAction::Kind::Nothing);
  const KeyAction& bound = map.bindings[Index(key)];
  // Bindings start as Usual, which therefore means "not bound". Nothing is a real binding and
  // silences the key. The result can still be Usual for a keyboard key, and the caller must then
  // type the key as itself.
  return bound.kind != KeyAction::Kind::Usual ? bound : DefaultKeyAction(map.arrows, key);
}

KeyAction UsualKeyAction(PhysicalKey key) {
  // Keypad keys stay Keypad actions, so that TypeKeyAction can choose between digit and cursor key
  // by NumLock at the moment of typing. PcKeyStroke with flag byte 0 would settle on the cursor
  // key now.
  if (InRange(key, PhysicalKey::Keypad0, PhysicalKey::Keypad9)) {
    return KeyAction::Keypad(Index(key) - Index(PhysicalKey::Keypad0));
  }
  const std::optional<KeyStroke> stroke = PcKeyStroke(key, 0);
  return stroke ? KeyAction::Typing(*stroke) : KeyAction::Of(KeyAction::Kind::Nothing);
}

void TypeKeyAction(Machine& m, const KeyAction& action) {
  switch (action.kind) {
    case KeyAction::Kind::Keypad:
      // The digit is a plain int in a public struct, so one outside 0 to 9 types nothing.
      if (action.digit < 0 || action.digit > 9) break;
      // Only NumLock counts here. Shift reverses it in PcKeyStroke, which serves the keypad keys
      // left as Usual.
      TypeKeyStroke(m, KeypadKeyStroke(action.digit, (m.flagByte & kFlagNumLock) != 0));
      break;
    case KeyAction::Kind::Stroke:
      TypeKeyStroke(m, action.stroke);
      break;
    // Usual and Pause also end here without effect, so a caller has to deal with them first, as
    // PressKeyboardKey does.
    default:
      break;  // nothing to type
  }
}

}  // namespace qtod
