// The PC keystrokes of the keyboard's keys, one rule for every backend: the window
// and the page name the key pressed as a physical key, put its Shift, Ctrl and Alt
// states into the flag byte, and leave the rest to this. On a US layout, as the
// PC's keyboard typed them: the keypad with NumLock (Shift reverses it), the Insert
// toggle, the function keys with Shift, Ctrl and Alt, the cursor block, letters with
// CapsLock, Ctrl and Alt, and the rest of the main block.
#pragma once

#include <optional>

#include "host/key_mapping.h"
#include "machine/machine.h"

namespace qtod {

// Bits 0-3 of the flag byte: the shift states a key is pressed with.
constexpr uint8_t kFlagRightShift = 0x01, kFlagLeftShift = 0x02, kFlagCtrl = 0x04, kFlagAlt = 0x08;

// The keystroke a key types as itself under the shift and lock states of flagByte;
// nothing for a key without one (Pause, Ctrl or Alt with a key of the main block
// other than a letter, the gamepad's controls).
std::optional<KeyStroke> PcKeyStroke(PhysicalKey key, uint8_t flagByte);

// Puts one keystroke into the keyboard buffer. The Insert key's (the keypad's 0
// with NumLock off is one) toggles the Insert state, as on the PC.
void TypeKeyStroke(Machine& m, KeyStroke stroke);

// A key of the keyboard pressed (or held: repeat), its shift states already in the
// flag byte. A binding or the arrow mode decides first; with Ctrl or Alt held a key
// types as itself, and the Pause key pauses whatever is held but not while held.
// True when the key asks for the pause (the backend holds the machine).
bool PressKeyboardKey(Machine& m, const KeyMap& map, PhysicalKey key, bool repeat);

}  // namespace qtod
