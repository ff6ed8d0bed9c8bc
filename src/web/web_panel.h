// What the page's own panels ask of the running program, and what it shows them: the
// settings panel changed the settings file (the program reads it again with the
// window's reader and shows the panel what it took), and the board-link panel wants
// the program's state (to make a link of the editor's board). The page asks between
// the program's events and wakes it; the backend answers on its next pump. Browser
// build only.
#pragma once

#ifdef __EMSCRIPTEN__

#include <string>

#include "host/host.h"

namespace qtod::page {

// The page's requests since the last call, as bits.
constexpr int kSettingsChanged = 1;
constexpr int kStateWanted = 2;
int TakeRequests();

// Hands the program's state (the state dump's JSON) to the page.
void GiveState(const std::string& stateJson);

// Shows the settings the program runs with in the page's panel, with the settings
// file they came from (the page edits that file), and sets the sound's volume.
void ShowSettings(const HostOptions& options, const std::string& file);

}  // namespace qtod::page

#endif
