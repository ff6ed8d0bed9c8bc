// The PC keystrokes of the keyboard's keys, by physical key.
#include "host/pc_keys.h"

#include "host/timeline.h"
#include "machine/keyboard.h"

namespace qtod {
namespace {

// The main block's characters, unshifted and shifted.
struct TypedKey {
  PhysicalKey key;
  char plain;
  char shifted;
};
// No scan codes are kept here: PcKeyStroke looks them up from the plain character. The blank has
// the same character twice, so Shift does not change it.
constexpr TypedKey kTypedKeys[] = {
    {DigitKey(1), '1', '!'},
    {DigitKey(2), '2', '@'},
    {DigitKey(3), '3', '#'},
    {DigitKey(4), '4', '$'},
    {DigitKey(5), '5', '%'},
    {DigitKey(6), '6', '^'},
    {DigitKey(7), '7', '&'},
    {DigitKey(8), '8', '*'},
    {DigitKey(9), '9', '('},
    {DigitKey(0), '0', ')'},
    {PhysicalKey::Minus, '-', '_'},
    {PhysicalKey::Equals, '=', '+'},
    {PhysicalKey::LeftBracket, '[', '{'},
    {PhysicalKey::RightBracket, ']', '}'},
    {PhysicalKey::Backslash, '\\', '|'},
    {PhysicalKey::Semicolon, ';', ':'},
    {PhysicalKey::Apostrophe, '\'', '"'},
    {PhysicalKey::Grave, '`', '~'},
    {PhysicalKey::Comma, ',', '<'},
    {PhysicalKey::Period, '.', '>'},
    {PhysicalKey::Slash, '/', '?'},
    {PhysicalKey::Space, ' ', ' '},
};

// Keys with one keystroke whatever the shift and lock states.
struct FixedKey {
  PhysicalKey key;
  KeyStroke stroke;
};
// The keypad signs carry scan codes of their own, which sets keypad plus apart from the '+' of a
// shifted Equals key, whose code is that of '='.
constexpr FixedKey kFixedKeys[] = {
    {PhysicalKey::Enter, {13, scan::kEnter}},   {PhysicalKey::KeypadEnter, {13, scan::kEnter}},
    {PhysicalKey::Escape, {27, scan::kEscape}}, {PhysicalKey::Backspace, {8, scan::kBackspace}},
    {PhysicalKey::KeypadPlus, {'+', 0x4E}},     {PhysicalKey::KeypadMinus, {'-', 0x4A}},
    {PhysicalKey::KeypadMultiply, {'*', 0x37}}, {PhysicalKey::KeypadDivide, {'/', 0x35}},
    {PhysicalKey::Insert, {0, scan::kInsert}},  {PhysicalKey::Delete, {0, scan::kDelete}},
    {PhysicalKey::Up, {0, scan::kUp}},          {PhysicalKey::Down, {0, scan::kDown}},
    {PhysicalKey::Left, {0, scan::kLeft}},      {PhysicalKey::Right, {0, scan::kRight}},
    {PhysicalKey::Home, {0, scan::kHome}},      {PhysicalKey::End, {0, scan::kEnd}},
    {PhysicalKey::PageUp, {0, scan::kPageUp}},  {PhysicalKey::PageDown, {0, scan::kPageDown}},
    {FunctionKey(11), {0, scan::kF11}},         {FunctionKey(12), {0, scan::kF12}},
};

// The key's place in the run first..first+count, or -1 outside it.
int PlaceIn(PhysicalKey key, PhysicalKey first, int count) {
  const int place = static_cast<int>(key) - static_cast<int>(first);
  return place >= 0 && place < count ? place : -1;
}

}  // namespace

std::optional<KeyStroke> PcKeyStroke(PhysicalKey key, uint8_t flagByte) {
  const bool shift = (flagByte & (kFlagRightShift | kFlagLeftShift)) != 0;
  const bool ctrl = (flagByte & kFlagCtrl) != 0;
  const bool alt = (flagByte & kFlagAlt) != 0;
  const bool numLock = (flagByte & kFlagNumLock) != 0;
  if (const int digit = PlaceIn(key, PhysicalKey::Keypad0, 10); digit >= 0) {
    // Shift reverses NumLock on the keypad, as on the PC.
    return KeypadKeyStroke(digit, numLock != shift);
  }
  if (key == PhysicalKey::KeypadPeriod) {
    return KeyStroke{static_cast<uint8_t>(numLock ? '.' : 0), scan::kDelete};
  }
  // Shift with Tab keeps the scan code but has no character.
  if (key == PhysicalKey::Tab) return KeyStroke{static_cast<uint8_t>(shift ? 0 : 9), scan::kTab};
  // These keys return before Ctrl and Alt are looked at, so the refusal further down does not
  // touch them. F11 and F12 also leave here, and the function key step below handles just the ten
  // consecutive ones.
  for (const FixedKey& k : kFixedKeys) {
    if (k.key == key) return k.stroke;
  }
  if (const int n = PlaceIn(key, PhysicalKey::F1, 10); n >= 0) {
    // Shift, Ctrl and Alt give the PC's own scan codes for F1..F10.
    const uint8_t base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : scan::kF1;
    // Alt wins over Ctrl, and Ctrl over Shift. Shift with F3 has n = 2 and gives 0x54 + 2 = 0x56.
    return KeyStroke{0, static_cast<uint8_t>(base + n)};
  }
  if (const int letter = PlaceIn(key, PhysicalKey::LetterA, 26); letter >= 0) {
    const char lower = static_cast<char>('a' + letter);
    const uint8_t pcScan = KeyStrokeForChar(static_cast<uint8_t>(lower)).scan;
    if (alt) return KeyStroke{0, pcScan};
    // Ctrl with a letter types its control character: C is letter 2 and gives 3.
    if (ctrl) return KeyStroke{static_cast<uint8_t>(letter + 1), pcScan};
    // Shift and CapsLock cancel each other, so both together type a small letter.
    const bool upper = shift != ((flagByte & kFlagCapsLock) != 0);
    return KeyStroke{static_cast<uint8_t>(upper ? 'A' + letter : lower), pcScan};
  }
  for (const TypedKey& t : kTypedKeys) {
    if (t.key != key) continue;
    // The test stands inside the match, so it concerns the keys of this table alone, the space bar
    // included.
    if (ctrl || alt) return std::nullopt;
    // The scan code belongs to the key, not to the character typed: Shift with 1 gives '!' with
    // the code of '1'.
    return KeyStroke{static_cast<uint8_t>(shift ? t.shifted : t.plain),
                     KeyStrokeForChar(static_cast<uint8_t>(t.plain)).scan};
  }
  return std::nullopt;
}

void TypeKeyStroke(Machine& m, KeyStroke stroke) {
  // The test on the character spares a keypad 0 typed with NumLock on: it carries '0' and leaves
  // the Insert state alone.
  if (stroke.ch == 0 && stroke.scan == scan::kInsert) m.flagByte ^= kFlagInsert;
  PushKeyStroke(m, stroke);
}

bool PressKeyboardKey(Machine& m, const KeyMap& map, PhysicalKey key, bool repeat) {
  const bool pause = key == PhysicalKey::Pause;
  // Without this a held Pause key would ask for the pause again with each repeat.
  if (pause && repeat) return false;
  // Ctrl or Alt skips the key map, so Ctrl with an arrow gives the cursor key even in Keypad mode.
  // Pause is exempt and is resolved whatever is held.
  if ((m.flagByte & (kFlagCtrl | kFlagAlt)) == 0 || pause) {
    const KeyAction action = ResolveKey(map, key);
    if (action.kind == KeyAction::Kind::Pause) return true;
    // A key bound to Nothing goes in here as well: TypeKeyAction types nothing and the return
    // keeps the key from typing as itself below.
    if (action.kind != KeyAction::Kind::Usual) {
      TypeKeyAction(m, action);
      return false;
    }
  }
  // An unbound Pause (and Ctrl-Break) types nothing.
  if (const std::optional<KeyStroke> stroke = PcKeyStroke(key, m.flagByte)) {
    TypeKeyStroke(m, *stroke);
  }
  return false;
}

}  // namespace qtod
