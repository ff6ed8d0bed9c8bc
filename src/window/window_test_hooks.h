// Test hooks of the window backend, for its tests only (no effect on another
// backend): whether its window is open; a window close or a key press (SDL key
// name, e.g. "A", "Keypad 7", "F1"), each afterMs later when given (those put off
// come in the order of their moments), or a loss of the focus, delivered as the
// window system would; the window's title; the gamepads it has open; a virtual
// gamepad; and the physical key of an SDL key name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/key_mapping.h"
#include "machine/machine.h"

namespace qtod {

bool WindowIsOpenForTest(HostBackend& backend);
void PostWindowCloseForTest(HostBackend& backend, int afterMs = 0);
void PostWindowKeyForTest(HostBackend& backend, const std::string& keyName, bool shift, bool ctrl,
                          int afterMs = 0);
void PostWindowFocusLossForTest(HostBackend& backend);
std::string WindowTitleForTest(HostBackend& backend);
int WindowGamepadCountForTest(HostBackend& backend);
// The virtual gamepad: plugged in (its number, or -1 when SDL cannot make one), a
// button (by the physical key's name, e.g. "ButtonA", "DpadUp") pressed or let go,
// the left stick moved (-32768..32767 each way), plugged out.
int AttachVirtualGamepadForTest();
void SetVirtualGamepadButtonForTest(int pad, const std::string& button, bool down);
void SetVirtualGamepadStickForTest(int pad, int x, int y);
void DetachVirtualGamepadForTest(int pad);
// The physical key the window takes an SDL key of this name for (no window needed).
std::optional<PhysicalKey> WindowPhysicalKeyForTest(const std::string& sdlKeyName);

// What the window backend has done so far: the presents it made, the times it went
// to sleep, the window pixels its last present sent, and whether it draws in software.
struct WindowStats {
  long presents = 0;
  long sleeps = 0;
  long lastPresentPixels = 0;
  bool software = false;
};
WindowStats WindowStatsForTest(HostBackend& backend);
// What the window shows, as 0xRRGGBB pixels row by row (empty without a window).
std::vector<uint32_t> WindowPixelsForTest(HostBackend& backend, int& width, int& height);

}  // namespace qtod
