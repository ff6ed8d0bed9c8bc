// Test hooks of the window backend, for its tests only (no effect on another
// backend): whether its window is open, and a window close or a key press (SDL key
// name, e.g. "A", "Keypad 7", "F1") delivered as the window system would.
#pragma once

#include <string>

#include "platform/machine.h"

namespace qtod {

bool WindowIsOpenForTest(HostBackend& backend);
void PostWindowCloseForTest(HostBackend& backend);
void PostWindowKeyForTest(HostBackend& backend, const std::string& keyName, bool shift, bool ctrl);

}  // namespace qtod
