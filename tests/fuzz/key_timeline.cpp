// Fuzzes the key timeline: any bytes as the text of --keys, checked whole and then
// read one event at a time as the headless machine reads it. Screenshots and state
// dumps are only read, never made: they would write files anywhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qtod;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  double lastEventMs = 0;
  const bool good = CheckTimeline(text, error, &lastEventMs);
  TimelineReader reader;
  TimelineEvent ev;
  double previousMs = 0;
  std::size_t previousPos = 0;
  for (;;) {
    const TimelineStep step = NextTimelineEvent(text, reader, ev, error);
    if (step != TimelineStep::Event) {
      // The reading ends where the whole check said it would.
      if ((step == TimelineStep::End) != good) __builtin_trap();
      break;
    }
    // Every event moves the reading on, and time never runs backwards.
    if (reader.pos <= previousPos || ev.atMs < previousMs) __builtin_trap();
    previousPos = reader.pos;
    previousMs = ev.atMs;
  }
  if (good && previousMs != lastEventMs) __builtin_trap();
  return 0;
}
