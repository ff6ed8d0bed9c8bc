// The PC keystrokes of SDL key events.
#include "window/sdl_keys.h"

#include "host/timeline.h"
#include "machine/keyboard.h"

namespace qtod {
namespace {

// The US-layout characters of the main keyboard block by SDL scancode, unshifted
// and shifted.
struct TypedKey {
  SDL_Scancode code;
  char plain;
  char shifted;
};
constexpr TypedKey kTypedKeys[] = {
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},           {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},           {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},           {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_SEMICOLON, ';', ':'},
    {SDL_SCANCODE_APOSTROPHE, '\'', '"'}, {SDL_SCANCODE_GRAVE, '`', '~'},
    {SDL_SCANCODE_COMMA, ',', '<'},       {SDL_SCANCODE_PERIOD, '.', '>'},
    {SDL_SCANCODE_SLASH, '/', '?'},       {SDL_SCANCODE_SPACE, ' ', ' '},
};

// Keys without a character: 0 and their PC scan code.
struct ExtendedKey {
  SDL_Scancode code;
  uint8_t scan;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {SDL_SCANCODE_HOME, scan::kHome},     {SDL_SCANCODE_UP, scan::kUp},
    {SDL_SCANCODE_PAGEUP, scan::kPageUp}, {SDL_SCANCODE_LEFT, scan::kLeft},
    {SDL_SCANCODE_RIGHT, scan::kRight},   {SDL_SCANCODE_END, scan::kEnd},
    {SDL_SCANCODE_DOWN, scan::kDown},     {SDL_SCANCODE_PAGEDOWN, scan::kPageDown},
    {SDL_SCANCODE_INSERT, scan::kInsert}, {SDL_SCANCODE_DELETE, scan::kDelete},
    {SDL_SCANCODE_F11, scan::kF11},       {SDL_SCANCODE_F12, scan::kF12},
};

// Keypad digits by SDL scancode.
constexpr SDL_Scancode kKeypadDigits[10] = {
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};

void Push(Machine& m, uint8_t ch, uint8_t pcScan) {
  PushKeyStroke(m, KeyStroke{ch, pcScan});
}

}  // namespace

// Bits 0-3 of the flag byte: right Shift, left Shift, Ctrl, Alt.
void SetShiftStates(Machine& m, Uint16 mod) {
  uint8_t bits = 0;
  if (mod & KMOD_RSHIFT) bits |= 0x01;
  if (mod & KMOD_LSHIFT) bits |= 0x02;
  if (mod & KMOD_CTRL) bits |= 0x04;
  if (mod & KMOD_ALT) bits |= 0x08;
  m.flagByte = static_cast<uint8_t>((m.flagByte & 0xF0) | bits);
}

void TypeScancode(Machine& m, SDL_Scancode code, Uint16 mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  for (int d = 0; d < 10; ++d) {
    if (code == kKeypadDigits[d]) {
      // Shift reverses NumLock on the keypad, as on the PC.
      if (shift) m.flagByte ^= kFlagNumLock;
      bool insertKey = !(m.flagByte & kFlagNumLock) && d == 0;
      PushKeypadKey(m, d);
      if (shift) m.flagByte ^= kFlagNumLock;
      if (insertKey) m.flagByte ^= kFlagInsert;
      return;
    }
  }
  switch (code) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      Push(m, 13, scan::kEnter);
      return;
    case SDL_SCANCODE_ESCAPE:
      Push(m, 27, scan::kEscape);
      return;
    case SDL_SCANCODE_BACKSPACE:
      Push(m, 8, scan::kBackspace);
      return;
    case SDL_SCANCODE_TAB:
      Push(m, shift ? 0 : 9, scan::kTab);
      return;
    case SDL_SCANCODE_KP_PERIOD:
      if (m.flagByte & kFlagNumLock) {
        Push(m, '.', scan::kDelete);
      } else {
        Push(m, 0, scan::kDelete);
      }
      return;
    case SDL_SCANCODE_KP_PLUS:
      Push(m, '+', 0x4E);
      return;
    case SDL_SCANCODE_KP_MINUS:
      Push(m, '-', 0x4A);
      return;
    case SDL_SCANCODE_KP_MULTIPLY:
      Push(m, '*', 0x37);
      return;
    case SDL_SCANCODE_KP_DIVIDE:
      Push(m, '/', 0x35);
      return;
    default:
      break;
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
    int n = code - SDL_SCANCODE_F1;
    // Shift, Ctrl and Alt give the PC's own scan codes for F1..F10.
    uint8_t base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : scan::kF1;
    Push(m, 0, static_cast<uint8_t>(base + n));
    return;
  }
  for (const ExtendedKey& x : kExtendedKeys) {
    if (code == x.code) {
      if (code == SDL_SCANCODE_INSERT) m.flagByte ^= kFlagInsert;
      Push(m, 0, x.scan);
      return;
    }
  }
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    char lower = static_cast<char>('a' + (code - SDL_SCANCODE_A));
    uint8_t pcScan = KeyStrokeForChar(static_cast<uint8_t>(lower)).scan;
    if (alt) {
      Push(m, 0, pcScan);
    } else if (ctrl) {
      Push(m, static_cast<uint8_t>(lower - 'a' + 1), pcScan);
    } else {
      bool upper = shift != ((m.flagByte & kFlagCapsLock) != 0);
      Push(m, static_cast<uint8_t>(upper ? lower - 'a' + 'A' : lower), pcScan);
    }
    return;
  }
  for (const TypedKey& t : kTypedKeys) {
    if (code == t.code) {
      if (ctrl || alt) return;
      uint8_t ch = static_cast<uint8_t>(shift ? t.shifted : t.plain);
      Push(m, ch, KeyStrokeForChar(static_cast<uint8_t>(t.plain)).scan);
      return;
    }
  }
}

}  // namespace qtod
