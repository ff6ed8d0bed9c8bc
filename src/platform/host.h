// Start-up of the host layer: the options meant for it (they begin with "--") are
// taken out of the command line, the rest becomes the game's command-line tail,
// and the backend is chosen once: the window, or the headless machine for tests;
// in the browser build, the page.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
  std::string commandTail;  // leading blanks removed, letters upper-cased
};

// Parses argv. On a bad option or a malformed timeline returns false with a message.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
// Forms the game's command-line tail from the words left after the host options.
std::string FormCommandTail(const std::vector<std::string>& words);

// The backend for the run, chosen here once; nullptr with a message when it cannot be made.
std::unique_ptr<HostBackend> MakeBackend(const HostOptions& options, std::string& error);

std::unique_ptr<HostBackend> MakeHeadlessBackend(const HostOptions& options, std::string& error);
std::unique_ptr<HostBackend> MakeWindowBackend(const HostOptions& options);
// The browser page; with --headless it runs the key timeline on the headless
// machine's virtual clock and shows it on the page (browser build only).
std::unique_ptr<HostBackend> MakeWebBackend(const HostOptions& options, std::string& error);

// Test hooks of the window backend (no effect on another backend): whether its window
// is open, and a window close or a key press (SDL key name, e.g. "A", "Keypad 7",
// "F1") delivered as the window system would.
bool WindowIsOpenForTest(HostBackend& backend);
void PostWindowCloseForTest(HostBackend& backend);
void PostWindowKeyForTest(HostBackend& backend, const std::string& keyName, bool shift, bool ctrl);

}  // namespace qtod
