// Start-up of the host layer: the options meant for it (they begin with "--") are
// taken out of the command line, the rest becomes the game's command-line tail,
// the settings file is read, and the backend is chosen once: the window, or the
// headless machine for tests.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_mapping.h"
#include "platform/machine.h"

namespace qtod {

struct HostOptions {
  bool headless = false;
  std::string timeOfDay = "12:00:00";  // headless clock start, HH:MM:SS
  std::string keys;                    // headless key timeline
  std::string wavFile;                 // headless: loudspeaker output as WAV
  int scale = 0;                       // window: whole scale factor, 0 = fit the screen
  bool aspect = false;                 // window: stretch to 4:3
  bool fullscreen = false;
  std::string renderer = "auto";  // window: "auto", "software" or a render driver's name
  int volume = 100;               // window: loudness of the loudspeaker, 0..100
  bool pauseOnFocusLoss = true;   // window: losing the focus pauses the machine
  double closingHoldMs = 5000;    // window: how long the closing screen stays at most
  int pacePercent = 100;          // speed of play, in per cent of the normal pace
  KeyMap keyMap;                  // what the physical keys and the gamepad type
  std::string configFile;         // --config: the settings file to read
  // The settings given on the command line, as name and value; they win over the file.
  std::vector<std::pair<std::string, std::string>> commandLineSettings;
  std::string commandTail;  // leading blanks removed, letters upper-cased
};

// Parses argv. On a bad option or a malformed timeline returns false with a message.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
// Forms the game's command-line tail from the words left after the host options.
std::string FormCommandTail(const std::vector<std::string>& words);

// Reads the settings file into options, then puts the command line's settings back
// over it: the file --config names, or for a window run the player's own file,
// written with the defaults when it is missing. A headless run without --config
// reads none. Lines that cannot be read become warnings; nothing here fails.
void LoadHostSettings(HostOptions& options, std::vector<std::string>& warnings);

std::unique_ptr<HostBackend> MakeHeadlessBackend(const HostOptions& options, std::string& error);
std::unique_ptr<HostBackend> MakeWindowBackend(const HostOptions& options);

// Test hooks of the window backend (no effect on another backend): whether its window
// is open, and a window close, a key press (SDL key name, e.g. "A", "Keypad 7",
// "F1"; afterMs later when given) or a loss of the focus delivered as the window
// system would; the window's title; the gamepads it has open.
bool WindowIsOpenForTest(HostBackend& backend);
void PostWindowCloseForTest(HostBackend& backend);
void PostWindowKeyForTest(HostBackend& backend, const std::string& keyName, bool shift, bool ctrl,
                          int afterMs = 0);
void PostWindowFocusLossForTest(HostBackend& backend);
std::string WindowTitleForTest(HostBackend& backend);
int WindowGamepadCountForTest(HostBackend& backend);
// A virtual gamepad for the window's tests: plugged in (its number, or -1 when SDL
// cannot make one), a button (by the physical key's name, e.g. "ButtonA", "DpadUp")
// pressed or let go, the left stick moved (-32768..32767 each way), plugged out.
int AttachVirtualGamepadForTest();
void SetVirtualGamepadButtonForTest(int pad, const std::string& button, bool down);
void SetVirtualGamepadStickForTest(int pad, int x, int y);
void DetachVirtualGamepadForTest(int pad);

}  // namespace qtod
