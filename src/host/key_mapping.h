// What a physical key or gamepad control types into the emulated keyboard. Every
// backend names the keys it sees by the physical keys below (the window from its
// key and game-controller events, the headless timeline from its named keys, a
// browser from its key names) and asks the key map what they type (a key left to
// type as itself goes through host/pc_keys.h): by default the
// arrow block types the keypad digits in its place, the gamepad steers with the
// keypad digits and digs with Z and X, and a binding from the settings wins over
// both. The key map is plain data, so a run's settings can be kept with it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace qtod {

enum class PhysicalKey : uint8_t {
  // The arrow block and the keys around it.
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Escape,
  Enter,
  Space,
  Tab,
  Backspace,
  Pause,
  Keypad0,
  Keypad9 = Keypad0 + 9,
  F1,
  F12 = F1 + 11,
  LetterA,
  LetterZ = LetterA + 25,
  Digit0,
  Digit9 = Digit0 + 9,
  // The rest of the main block and of the keypad.
  Minus,
  Equals,
  LeftBracket,
  RightBracket,
  Backslash,
  Semicolon,
  Apostrophe,
  Grave,
  Comma,
  Period,
  Slash,
  KeypadPeriod,
  KeypadPlus,
  KeypadMinus,
  KeypadMultiply,
  KeypadDivide,
  KeypadEnter,
  // The gamepad: the d-pad, the left stick's four directions and its return to the
  // centre, and the buttons.
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  StickUp,
  StickDown,
  StickLeft,
  StickRight,
  StickCentre,
  ButtonA,
  ButtonB,
  ButtonX,
  ButtonY,
  Back,
  Start,
  Guide,
  LeftShoulder,
  RightShoulder,
  LeftStick,
  RightStick,
  Count
};
constexpr int kPhysicalKeyCount = static_cast<int>(PhysicalKey::Count);

constexpr PhysicalKey KeypadKey(int digit) {
  return static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::Keypad0) + digit);
}
constexpr PhysicalKey FunctionKey(int n) {  // F1..F12
  return static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::F1) + n - 1);
}
constexpr PhysicalKey LetterKey(char lower) {
  return static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::LetterA) + (lower - 'a'));
}
constexpr PhysicalKey DigitKey(int digit) {
  return static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::Digit0) + digit);
}

// The readable name of a physical key ("Up", "Keypad7", "F1", "A", "0", "ButtonA").
std::string PhysicalKeyName(PhysicalKey key);
// The physical key of a name, in any case.
std::optional<PhysicalKey> FindPhysicalKey(std::string_view name);

// What one key press does.
struct KeyAction {
  enum class Kind : uint8_t {
    Usual,    // the key types what it types on the keyboard (shift and locks apply)
    Nothing,  // the key types nothing
    Keypad,   // a keypad key: the digit while NumLock is on, else the cursor key
    Stroke,   // one keystroke as it is
    Pause,    // the host pauses the machine
  };
  Kind kind = Kind::Usual;
  int digit = 0;       // Keypad
  KeyStroke stroke{};  // Stroke
  static KeyAction Of(Kind kind) {
    KeyAction a;
    a.kind = kind;
    return a;
  }
  static KeyAction Keypad(int digit) {
    KeyAction a = Of(Kind::Keypad);
    a.digit = digit;
    return a;
  }
  static KeyAction Typing(KeyStroke stroke) {
    KeyAction a = Of(Kind::Stroke);
    a.stroke = stroke;
    return a;
  }
  bool operator==(const KeyAction& other) const {
    return kind == other.kind && digit == other.digit && stroke.ch == other.stroke.ch &&
           stroke.scan == other.stroke.scan;
  }
};

// The name of an action as a settings file gives it ("keypad6", "z", "escape",
// "none", "pause"), and the action of such a name. A single character is that
// character as the keyboard types it; only keystrokes the keyboard can type have names.
std::string KeyActionName(const KeyAction& action);
std::optional<KeyAction> ParseKeyAction(std::string_view name);

// How the arrow block types: as the keypad keys in its place (Up keypad 8, Down 2,
// Left 4, Right 6, Home 7, End 1, PageUp 9, PageDown 3), or as the PC's own
// extended cursor keys.
enum class ArrowMode : uint8_t { Keypad, Pc };

struct KeyMap {
  ArrowMode arrows = ArrowMode::Keypad;
  // A binding per physical key; Usual leaves the key to its default.
  std::array<KeyAction, kPhysicalKeyCount> bindings{};
};

// The default action of a key under the arrow mode (never Usual for a gamepad control).
KeyAction DefaultKeyAction(ArrowMode arrows, PhysicalKey key);
// What the key does under the map: its binding, else its default.
KeyAction ResolveKey(const KeyMap& map, PhysicalKey key);
// The keystroke a key without shift or lock types as itself, for the backends that
// have no keyboard state of their own (the headless timeline): keypad keys give Keypad.
KeyAction UsualKeyAction(PhysicalKey key);

// Types the action's keystroke into the keyboard buffer, through TypeKeyStroke
// (host/pc_keys.h): the Insert key's toggles the Insert state.
void TypeKeyAction(Machine& m, const KeyAction& action);

}  // namespace qtod
