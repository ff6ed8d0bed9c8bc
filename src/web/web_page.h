// The browser build's calls into its page (web/page.js), which owns the canvas, the
// queue of key events, the audio, the clock and the files. The web backend and the
// page's PNG writer use them; natively this header declares nothing.
#pragma once

#ifdef __EMSCRIPTEN__

#include <cstdint>
#include <string>

#include "host/web_keys.h"
#include "host/window_look.h"
#include "machine/machine.h"
#include "machine/screen_changes.h"

namespace qtod::page {

// Milliseconds since the page started loading (performance.now()).
double Now();
// Returns to the browser for ms milliseconds (0: only lets it run its pending work).
void Wait(double ms);
// The tab is hidden; WaitUntilVisible returns when it is shown again.
bool Hidden();
void WaitUntilVisible();
// Returns when the page has a key event queued, or after ms milliseconds (ms < 0:
// no limit).
void WaitForKeyEvent(double ms);
// Seconds since midnight, local time.
int32_t SecondsOfDay();

// The oldest key event the page has queued; false when there is none. The event's
// code points into codeBuffer.
bool NextKeyEvent(std::string& codeBuffer, WebKeyEvent& event);

// Puts a rectangle of a width by height picture on the canvas; rgba holds just that
// rectangle, row by row, four bytes a pixel. A new size resizes the canvas.
void ShowRect(const uint8_t* rgba, int width, int height, const PictureRect& rect);

// Lays the banner (0xAARRGGBB pixels) over the canvas and, with holdSound, holds
// the sound; with nullptr takes the banner away and lets the sound go on.
void ShowPaused(const HostPicture* banner, bool holdSound = true);

// Sounds a loudspeaker note on the page's square wave; nowMs is the machine clock.
void SoundNote(const Note& note, double nowMs);

// The key timeline has ended: the page shows the state dump and its canvas as a PNG.
void TimelineEnded(const std::string& stateJson);
// The program has ended with this exit status.
void ProgramEnded(int status, bool beforeTimelineEnd);

// Writes width by height 0xRRGGBB pixels as a PNG file; false when it cannot.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace qtod::page

#endif
