// The headless key timeline: typed keys, named keys, waits in virtual time, and the
// screenshot, state-dump and close commands, read into events in time order. The
// headless machine keeps only the text and reads it as it plays, so a long
// timeline costs about a byte of memory per key. A typed character is that
// character as typed; a named key is the physical key, which types what the key
// map says, as a key of the window would.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_mapping.h"
#include "machine/machine.h"

namespace qtod {

struct TimelineEvent {
  enum class Kind { Key, Physical, Shot, State, Close };
  Kind kind = Kind::Key;
  double atMs = 0;                         // time on the host's clock of the event
  KeyStroke key{};                         // Kind::Key
  PhysicalKey physical = PhysicalKey::Up;  // Kind::Physical
  std::string file;                        // Kind::Shot, Kind::State
};

// The largest timeline file the host reads (--keys-file); a longer one is refused.
inline constexpr std::size_t kTimelineFileBound = 16 * 1024 * 1024;

// Where a reading of a timeline stands: the place in its text and the virtual time
// the waits so far add up to.
struct TimelineReader {
  std::size_t pos = 0;
  double nowMs = 0;
};

enum class TimelineStep { Event, End, Fault };

// Reads the next event of the text from the reader's place on (waits before it move
// the time on). Fault comes with a message naming the fault and its place.
TimelineStep NextTimelineEvent(std::string_view text, TimelineReader& reader, TimelineEvent& ev,
                               std::string& error);
// Reads a whole timeline without keeping its events; false with a message. The
// time of its last event (0 when it has none) goes to lastEventMs when given.
bool CheckTimeline(std::string_view text, std::string& error, double* lastEventMs = nullptr);
// Reads a timeline into its events; false with a message naming the fault and its place.
bool ParseTimeline(std::string_view text, std::vector<TimelineEvent>& events, std::string& error);

// The keystroke a typed character gives on a US keyboard (character and scan code).
KeyStroke KeyStrokeForChar(uint8_t c);

}  // namespace qtod
