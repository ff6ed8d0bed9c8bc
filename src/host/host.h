// Start-up of the host layer: the options meant for it (they begin with "--") are
// taken out of the command line, the rest becomes the game's command-line tail,
// the settings file is read, and the backend is chosen once: the window, or the
// headless machine for tests; in the browser build, the page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/key_mapping.h"
#include "machine/machine.h"

namespace qtod {

// The exit status of a run whose game ended well but which could not write a file
// the player asked for (a recording, a state dump, a WAV file, a screenshot).
inline constexpr int kExitOutputFailed = 3;

struct HostOptions {
  bool headless = false;
  std::string timeOfDay = "12:00:00";  // headless clock start, HH:MM:SS
  std::string keys;                    // headless key timeline
  std::string wavFile;                 // headless: loudspeaker output as WAV
  int scale = 0;                       // window: whole scale factor, 0 = fit the screen
  bool aspect = false;                 // window: stretch to 4:3
  bool fullscreen = false;
  // window: "auto" (in software, the 4:3 picture through the graphics card),
  // "software", "gpu" (the graphics card) or a render driver's name
  std::string renderer = "auto";
  int volume = 100;              // window: loudness of the loudspeaker, 0..100
  bool pauseOnFocusLoss = true;  // window: losing the focus pauses the machine
  double closingHoldMs = 5000;   // window: how long the closing screen stays at most
  int pacePercent = 100;         // speed of play, in per cent of the normal pace
  KeyMap keyMap;                 // what the physical keys and the gamepad type
  std::string configFile;        // --config: the settings file to read
  // The settings given on the command line, as name and value; they win over the file.
  std::vector<std::pair<std::string, std::string>> commandLineSettings;
  std::string recordFile;     // the whole run's input goes here when it ends
  std::string replayFile;     // the run's input comes from this recording
  bool replayAnyway = false;  // replay even when the data files differ from the recorded
  std::string stateAtExit;    // the state dump goes here just before the program ends
  bool showHelp = false;      // --help: show HostOptionsHelp() and end
  std::string dataDir;        // --data: the run directory, named outright
  std::string startFolder;    // the folder started in, when the run directory is another
  bool savesRefused = false;  // the run directory is the shipped data: no level is saved
  std::string commandTail;    // leading blanks removed, letters upper-cased
};

// Parses argv. On a bad option or a malformed timeline returns false with a message.
// --help stops the parsing with showHelp set.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
// The list of host options that --help shows.
std::string_view HostOptionsHelp();
// A file named on the command line or in the timeline: relative names are taken from
// the folder the program was started in.
std::string StartFolderPath(const HostOptions& options, const std::string& file);
// Once the program works in another folder than it started in: the files the options
// name (WAV, recording, replay, state at exit) are taken from the start folder.
void TakeFilesFromStartFolder(HostOptions& options);
// Whether the text is a time of day HH:MM:SS, as --time takes it.
bool ValidTimeOfDay(const std::string& t);
// Seconds since midnight of a time of day written HH:MM:SS, as --time gives it.
int32_t ParseTimeOfDay(const std::string& hhmmss);
// Forms the game's command-line tail from the words left after the host options.
std::string FormCommandTail(const std::vector<std::string>& words);

// Reads the settings file into options, then puts the command line's settings back
// over it: the file --config names, or for a window run the player's own file,
// written with the defaults when it is missing. A headless run without --config
// reads none. Lines that cannot be read become warnings; nothing here fails.
void LoadHostSettings(HostOptions& options, std::vector<std::string>& warnings);

// The headless machine keeps the options' key timeline: moving the options in saves
// a copy of a long one.
std::unique_ptr<HostBackend> MakeHeadlessBackend(HostOptions options, std::string& error);
std::unique_ptr<HostBackend> MakeWindowBackend(const HostOptions& options);
// Whether SDL's video driver of this name shows nothing a player could see (it draws
// into memory) while SDL_VIDEODRIVER (requested, may be null) did not ask for it: the
// window backend then counts as having no display.
bool VideoDriverShowsNothing(std::string_view driver, const char* requested);
// The browser page; with --headless it runs the key timeline on the headless
// machine's virtual clock and shows it on the page (browser build only).
std::unique_ptr<HostBackend> MakeWebBackend(const HostOptions& options, std::string& error);

}  // namespace qtod
