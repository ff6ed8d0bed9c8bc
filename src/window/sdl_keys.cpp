// SDL's keys by physical key, and the shift bits of SDL's modifier state.
#include "window/sdl_keys.h"

#include "host/pc_keys.h"
#include "window/window_test_hooks.h"

namespace qtod {
namespace {

// Translates SDL's keyboard into the program's own terms: a scancode into a physical key, and the
// modifier state into the low bits of the machine's flag byte. The two jobs share no state.
// Scancodes that run in order are worked out by arithmetic, and the rest are looked up in a table,
// with nothing returned for a key found in neither.
struct ScancodeKey {
  SDL_Scancode code;
  PhysicalKey key;
};
// Holds the keys that PhysicalKeyOfScancode does not reach by its ranges. The digit 0 stands here
// because SDL puts it after 9, outside the run from 1.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_UP, PhysicalKey::Up},
    {SDL_SCANCODE_DOWN, PhysicalKey::Down},
    {SDL_SCANCODE_LEFT, PhysicalKey::Left},
    {SDL_SCANCODE_RIGHT, PhysicalKey::Right},
    {SDL_SCANCODE_HOME, PhysicalKey::Home},
    {SDL_SCANCODE_END, PhysicalKey::End},
    {SDL_SCANCODE_PAGEUP, PhysicalKey::PageUp},
    {SDL_SCANCODE_PAGEDOWN, PhysicalKey::PageDown},
    {SDL_SCANCODE_INSERT, PhysicalKey::Insert},
    {SDL_SCANCODE_DELETE, PhysicalKey::Delete},
    {SDL_SCANCODE_ESCAPE, PhysicalKey::Escape},
    {SDL_SCANCODE_RETURN, PhysicalKey::Enter},
    {SDL_SCANCODE_SPACE, PhysicalKey::Space},
    {SDL_SCANCODE_TAB, PhysicalKey::Tab},
    {SDL_SCANCODE_BACKSPACE, PhysicalKey::Backspace},
    {SDL_SCANCODE_PAUSE, PhysicalKey::Pause},
    {SDL_SCANCODE_KP_0, KeypadKey(0)},
    {SDL_SCANCODE_KP_1, KeypadKey(1)},
    {SDL_SCANCODE_KP_2, KeypadKey(2)},
    {SDL_SCANCODE_KP_3, KeypadKey(3)},
    {SDL_SCANCODE_KP_4, KeypadKey(4)},
    {SDL_SCANCODE_KP_5, KeypadKey(5)},
    {SDL_SCANCODE_KP_6, KeypadKey(6)},
    {SDL_SCANCODE_KP_7, KeypadKey(7)},
    {SDL_SCANCODE_KP_8, KeypadKey(8)},
    {SDL_SCANCODE_KP_9, KeypadKey(9)},
    {SDL_SCANCODE_0, DigitKey(0)},
    {SDL_SCANCODE_MINUS, PhysicalKey::Minus},
    {SDL_SCANCODE_EQUALS, PhysicalKey::Equals},
    {SDL_SCANCODE_LEFTBRACKET, PhysicalKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PhysicalKey::RightBracket},
    {SDL_SCANCODE_BACKSLASH, PhysicalKey::Backslash},
    {SDL_SCANCODE_SEMICOLON, PhysicalKey::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, PhysicalKey::Apostrophe},
    {SDL_SCANCODE_GRAVE, PhysicalKey::Grave},
    {SDL_SCANCODE_COMMA, PhysicalKey::Comma},
    {SDL_SCANCODE_PERIOD, PhysicalKey::Period},
    {SDL_SCANCODE_SLASH, PhysicalKey::Slash},
    {SDL_SCANCODE_KP_PERIOD, PhysicalKey::KeypadPeriod},
    {SDL_SCANCODE_KP_PLUS, PhysicalKey::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, PhysicalKey::KeypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, PhysicalKey::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, PhysicalKey::KeypadDivide},
    {SDL_SCANCODE_KP_ENTER, PhysicalKey::KeypadEnter},
};

}  // namespace

// Bits 0-3 of the flag byte: right Shift, left Shift, Ctrl, Alt.
void SetShiftStates(Machine& m, Uint16 mod) {
  uint8_t bits = 0;
  if (mod & KMOD_RSHIFT) bits |= kFlagRightShift;
  if (mod & KMOD_LSHIFT) bits |= kFlagLeftShift;
  // KMOD_CTRL and KMOD_ALT each cover the left and right key, so either side sets the one bit;
  // only the Shifts are told apart.
  if (mod & KMOD_CTRL) bits |= kFlagCtrl;
  if (mod & KMOD_ALT) bits |= kFlagAlt;
  // The low four bits are replaced, so a released key clears its bit, and the high four stay. With
  // left Shift alone held, 0x45 becomes 0x42.
  m.flagByte = static_cast<uint8_t>((m.flagByte & 0xF0) | bits);
}

std::optional<PhysicalKey> PhysicalKeyOfScancode(SDL_Scancode code) {
  // SDL numbers the letters A..Z and the digits 1..9 in order; 0 comes after 9.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    // SDL_SCANCODE_C lies 2 after A and so gives 'c'.
    return LetterKey(static_cast<char>('a' + (code - SDL_SCANCODE_A)));
  }
  // The 1 is added back because the run starts at digit 1: SDL_SCANCODE_5 lies 4 after it and
  // gives 5.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return DigitKey(code - SDL_SCANCODE_1 + 1);
  // Only F1 to F12 are consecutive here; F13 and later fall through to the table and give nothing.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return FunctionKey(code - SDL_SCANCODE_F1 + 1);
  }
  for (const ScancodeKey& k : kScancodeKeys) {
    if (k.code == code) return k.key;
  }
  return std::nullopt;
}

std::optional<PhysicalKey> WindowPhysicalKeyForTest(const std::string& sdlKeyName) {
  // SDL returns SDL_SCANCODE_UNKNOWN for a name it does not know, which matches no range or row,
  // so the result is empty.
  return PhysicalKeyOfScancode(SDL_GetScancodeFromName(sdlKeyName.c_str()));
}

}  // namespace qtod
