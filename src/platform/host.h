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
  std::string recordFile;     // the whole run's input goes here when it ends
  std::string replayFile;     // the run's input comes from this recording
  bool replayAnyway = false;  // replay even when the data files differ from the recorded
  std::string stateAtExit;    // the state dump goes here just before the program ends
  std::string dataDir;        // --data: the run directory, named outright
  std::string startFolder;    // the folder started in, when the run directory is another
  std::string commandTail;    // leading blanks removed, letters upper-cased
};

// Parses argv. On a bad option or a malformed timeline returns false with a message.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
// A file named on the command line or in the timeline: relative names are taken from
// the folder the program was started in.
std::string StartFolderPath(const HostOptions& options, const std::string& file);
// Once the program works in another folder than it started in: the files the options
// name (WAV, recording, replay, state at exit) are taken from the start folder.
void TakeFilesFromStartFolder(HostOptions& options);
// Forms the game's command-line tail from the words left after the host options.
std::string FormCommandTail(const std::vector<std::string>& words);

std::unique_ptr<HostBackend> MakeHeadlessBackend(const HostOptions& options, std::string& error);
std::unique_ptr<HostBackend> MakeWindowBackend(const HostOptions& options);
// The browser page; with --headless it runs the key timeline on the headless
// machine's virtual clock and shows it on the page (browser build only).
std::unique_ptr<HostBackend> MakeWebBackend(const HostOptions& options, std::string& error);

}  // namespace qtod
