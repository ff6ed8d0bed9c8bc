// The headless key timeline: typed keys, named keys, waits in virtual time, and the
// screenshot, state-dump and close commands, parsed into events in time order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace qtod {

struct TimelineEvent {
  enum class Kind { Key, Keypad, Shot, State, Close };
  Kind kind = Kind::Key;
  double atMs = 0;   // virtual time at which the event happens
  KeyStroke key{};   // Kind::Key
  int digit = 0;     // Kind::Keypad
  std::string file;  // Kind::Shot, Kind::State
};

// Parses a timeline; false with a message naming the fault and its place.
bool ParseTimeline(std::string_view text, std::vector<TimelineEvent>& events, std::string& error);

// The keystroke a typed character gives on a US keyboard (character and scan code).
KeyStroke KeyStrokeForChar(uint8_t c);

}  // namespace qtod
