// The calls into the page's script: each is a small JavaScript function that hands
// over to the page's QtodPage object (web/page.js). Browser build only.
#ifdef __EMSCRIPTEN__

#include "web/web_page.h"

#include <emscripten.h>

// clang-format off
EM_JS(double, qtod_page_now, (), { return performance.now(); });
// An async call suspends the C++ stack until the page's promise settles, while the browser goes on
// running its own work. The wait therefore looks like a plain blocking call to Wait's caller.
EM_ASYNC_JS(void, qtod_page_wait, (double ms), { await QtodPage.wait(ms); });
EM_JS(int, qtod_page_hidden, (), { return document.hidden ? 1 : 0; });
EM_ASYNC_JS(void, qtod_page_wait_visible, (), { await QtodPage.visible(); });
EM_ASYNC_JS(void, qtod_page_wait_key, (double ms), { await QtodPage.keyQueued(ms); });
// The shift turns a byte address into an index of 32-bit words: address 4096 is word 1024. The
// subarray is a view of the program's memory, not a copy.
EM_JS(void, qtod_page_show_paused, (const uint32_t* pixels, int width, int height, int hold), {
  QtodPage.showPaused(pixels ? HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height) : null,
                      width, height, hold !== 0);
});
// All three parts come from one Date, so they can't straddle a tick; the result runs from 0 to
// 86399.
EM_JS(int, qtod_page_seconds_of_day, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds();
});
// Packs the event into one int: bit 0 down, bit 1 repeat, the shifts from bit 4 up. A repeated
// press with shifts 5 gives 1 + 2 + 80 = 83; -1 means an empty queue.
EM_JS(int, qtod_page_next_key, (char* code, int capacity), {
  const e = QtodPage.nextKey();
  if (!e) return -1;
  stringToUTF8(e.code, code, capacity);
  return (e.down ? 1 : 0) | (e.repeat ? 2 : 0) | (e.shifts << 4);
});
EM_JS(void, qtod_page_show_rect, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
  QtodPage.showRect(HEAPU8.subarray(rgba, rgba + w * h * 4), width, height, x, y, w, h);
});
EM_JS(void, qtod_page_note, (double startMs, double soundMs, double totalMs, int frequency, double nowMs), {
  QtodPage.note(startMs, soundMs, totalMs, frequency, nowMs);
});
EM_JS(void, qtod_page_timeline_ended, (const char* state), {
  QtodPage.timelineEnded(UTF8ToString(state));
});
EM_JS(void, qtod_page_program_ended, (int status, int early), {
  QtodPage.programEnded(status, early !== 0);
});
// Passes the whole heap with a word index, so pixels must be aligned to four bytes.
EM_JS(int, qtod_page_write_png, (const char* path, const uint32_t* pixels, int width, int height), {
  return QtodPage.writePng(UTF8ToString(path), HEAPU32, pixels >> 2, width, height) ? 1 : 0;
});
// clang-format on

namespace qtod::page {

double Now() {
  return qtod_page_now();
}
void Wait(double ms) {
  qtod_page_wait(ms);
}
bool Hidden() {
  return qtod_page_hidden() != 0;
}
void WaitUntilVisible() {
  qtod_page_wait_visible();
}
int32_t SecondsOfDay() {
  return qtod_page_seconds_of_day();
}
void WaitForKeyEvent(double ms) {
  qtod_page_wait_key(ms);
}

void ShowPaused(const HostPicture* banner, bool holdSound) {
  if (banner == nullptr) {
    // Without a banner holdSound is ignored: the hold always goes over as 0.
    qtod_page_show_paused(nullptr, 0, 0, 0);
  } else {
    qtod_page_show_paused(banner->pixels.data(), banner->width, banner->height, holdSound ? 1 : 0);
  }
}

// The event refers to codeBuffer's text, so the buffer must outlive it and stay unchanged while
// the code is in use.
bool NextKeyEvent(std::string& codeBuffer, WebKeyEvent& event) {
  // Key codes are short names; the page cuts a longer one, which then maps to no key.
  codeBuffer.assign(32, '\0');
  const int flags = qtod_page_next_key(codeBuffer.data(), static_cast<int>(codeBuffer.size()));
  if (flags < 0) return false;
  // stringToUTF8 always ends the text with a zero within the 32 bytes, so find succeeds; "Enter"
  // leaves a length of 5.
  codeBuffer.resize(codeBuffer.find('\0'));
  event.code = codeBuffer;
  event.down = (flags & 1) != 0;
  event.repeat = (flags & 2) != 0;
  event.shifts = static_cast<uint8_t>((flags >> 4) & 0x0F);
  return true;
}

void ShowRect(const uint8_t* rgba, int width, int height, const PictureRect& rect) {
  qtod_page_show_rect(rgba, width, height, rect.x, rect.y, rect.w, rect.h);
}

void SoundNote(const Note& note, double nowMs) {
  qtod_page_note(note.startMs, note.soundMs, note.totalMs, note.frequency, nowMs);
}

// The page makes its own string from the characters during the call, so stateJson need not outlive
// it.
void TimelineEnded(const std::string& stateJson) {
  qtod_page_timeline_ended(stateJson.c_str());
}

void ProgramEnded(int status, bool beforeTimelineEnd) {
  qtod_page_program_ended(status, beforeTimelineEnd ? 1 : 0);
}

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height) {
  return qtod_page_write_png(path.c_str(), pixels, width, height) != 0;
}

}  // namespace qtod::page

#endif
