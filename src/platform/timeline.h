// The headless key timeline: typed keys, named keys, waits in virtual time, and the
// screenshot, state-dump and close commands, parsed into events in time order. A
// typed character is that character as typed; a named key is the physical key, which
// types what the key map says, as a key of the window would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_mapping.h"
#include "platform/machine.h"

namespace qtod {

struct TimelineEvent {
  enum class Kind { Key, Physical, Shot, State, Close };
  Kind kind = Kind::Key;
  double atMs = 0;                         // time on the host's clock of the event
  KeyStroke key{};                         // Kind::Key
  PhysicalKey physical = PhysicalKey::Up;  // Kind::Physical
  std::string file;                        // Kind::Shot, Kind::State
};

// Parses a timeline; false with a message naming the fault and its place.
bool ParseTimeline(std::string_view text, std::vector<TimelineEvent>& events, std::string& error);

// The keystroke a typed character gives on a US keyboard (character and scan code).
KeyStroke KeyStrokeForChar(uint8_t c);

}  // namespace qtod
