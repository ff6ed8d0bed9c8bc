// SDL's keys as the PC keyboard's physical keys, and its modifier state as the
// flag byte's shift bits; what a key then types is host/pc_keys.h's. Only the
// window backend includes this.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/key_mapping.h"
#include "machine/machine.h"

namespace qtod {

// Bits 0-3 of the flag byte from SDL's modifier state.
void SetShiftStates(Machine& m, Uint16 mod);

// The physical key of an SDL key (nothing for a key the PC had not).
std::optional<PhysicalKey> PhysicalKeyOfScancode(SDL_Scancode code);

}  // namespace qtod
