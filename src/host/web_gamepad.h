// The gamepad on the browser page. The page reads the browser's gamepads and reports
// each button pressed, and each new direction of the left stick, as a key event whose
// code is "Gamepad" and the control's name ("GamepadButtonA", "GamepadDpadLeft",
// "GamepadStickRight", "GamepadStickCentre"). The key map types them as the window
// types its gamepad's: by default the d-pad and the stick steer with the keypad's
// 8 2 4 6, A and B dig with Z and X, X is the wall walk, Start is Escape, Back is
// help. Plain code without the browser, so it is tested natively.
#pragma once

#include <optional>
#include <string_view>

#include "host/key_mapping.h"
#include "host/web_keys.h"
#include "machine/machine.h"

namespace qtod {

// The gamepad control of a page event's code; none for a keyboard key.
std::optional<PhysicalKey> GamepadControlOfCode(std::string_view code);

// Applies one event of the page, a key or a gamepad control, to the machine as the
// key map has it. True when it asks for the pause (the caller holds the machine).
bool ApplyWebInputEvent(Machine& m, const KeyMap& map, const WebKeyEvent& event);

// Whether the event ends a pause: a key or a button pressed, not Shift, Ctrl, Alt or
// a lock key, and not the stick, which only steers.
bool EndsWebPause(const WebKeyEvent& event);

}  // namespace qtod
