// The PC keystrokes of SDL key events on a US keyboard, as the PC's keyboard would
// type them: the keypad with its NumLock rule, the named keys, the function keys
// with Shift, Ctrl and Alt, the cursor block, letters with CapsLock, and the rest
// of the main block. Only the window backend includes this.
#pragma once

#include <SDL.h>

#include "machine/machine.h"

namespace qtod {

// Bits 0-3 of the flag byte from SDL's modifier state.
void SetShiftStates(Machine& m, Uint16 mod);

// Types what the key types with the modifiers held (nothing for a key without a
// keystroke); the key map has had its say before.
void TypeScancode(Machine& m, SDL_Scancode code, Uint16 mod);

}  // namespace qtod
