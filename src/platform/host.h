// Start-up of the host layer: the options meant for it (they begin with "--") are
// taken out of the command line, the rest becomes the game's command-line tail,
// and the backend is chosen once: the window, or the headless machine for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
  // window: how the picture reaches the window. Auto draws in software, but lets the
  // accelerated renderer scale the 4:3 picture.
  enum class Renderer { Auto, Software, Gpu };
  Renderer renderer = Renderer::Auto;
  std::string commandTail;  // leading blanks removed, letters upper-cased
};

// Parses argv. On a bad option or a malformed timeline returns false with a message.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
// Forms the game's command-line tail from the words left after the host options.
std::string FormCommandTail(const std::vector<std::string>& words);

std::unique_ptr<HostBackend> MakeHeadlessBackend(const HostOptions& options, std::string& error);
std::unique_ptr<HostBackend> MakeWindowBackend(const HostOptions& options);
// Whether SDL's video driver of this name shows nothing a player could see (it draws
// into memory) while SDL_VIDEODRIVER (requested, may be null) did not ask for it: the
// window backend then counts as having no display.
bool VideoDriverShowsNothing(std::string_view driver, const char* requested);

// Test hooks of the window backend (no effect on another backend): whether its window
// is open, and a window close or a key press (SDL key name, e.g. "A", "Keypad 7",
// "F1") delivered as the window system would.
bool WindowIsOpenForTest(HostBackend& backend);
void PostWindowCloseForTest(HostBackend& backend);
void PostWindowKeyForTest(HostBackend& backend, const std::string& keyName, bool shift, bool ctrl);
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
