// The browser page's keyboard: a key event as the page reports it (the physical key's
// code, as KeyboardEvent.code names it, and the Shift, Ctrl and Alt states) becomes
// the PC keystroke the window makes of the same key. The key map decides first, as
// in the window: by default the arrow keys and Home, End, Page Up and Page Down
// steer as the keypad's 8 2 4 6 7 1 9 3, and Pause pauses; the keypad itself,
// letters, digits, function keys and Escape work as on the PC. Plain code without
// the browser, so it is tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/key_mapping.h"
#include "host/pc_keys.h"
#include "machine/machine.h"

namespace qtod {

// Shift states of a key event, as bits 0-3 of the flag byte.
constexpr uint8_t kWebRightShift = kFlagRightShift, kWebLeftShift = kFlagLeftShift,
                  kWebCtrl = kFlagCtrl, kWebAlt = kFlagAlt;

struct WebKeyEvent {
  std::string_view code;  // "KeyA", "Digit1", "Numpad8", "ArrowUp", "F1", "Escape", ...
  bool down = true;       // false for a key release
  bool repeat = false;    // held down: the browser's auto-repeat
  uint8_t shifts = 0;     // kWebRightShift | kWebLeftShift | kWebCtrl | kWebAlt
};

// The physical key of a browser key code (nothing for a key the PC had not).
std::optional<PhysicalKey> PhysicalKeyOfCode(std::string_view code);
// Shift, Ctrl, Alt and the system keys, which alone end no pause.
bool IsModifierCode(std::string_view code);

// Applies one key event to the machine: the shift bits of the flag byte follow every
// event; a lock key toggles the emulated lock state; any other key pressed goes into
// the keyboard buffer as the key map or the keyboard has it. Keys the PC had not do
// nothing. True when the key asks for the pause (the caller holds the machine).
bool ApplyWebKeyEvent(Machine& m, const KeyMap& map, const WebKeyEvent& event);

}  // namespace qtod
