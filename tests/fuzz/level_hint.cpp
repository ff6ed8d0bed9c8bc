// Fuzzes the hint file: any bytes as TOD00.HNT, read as play reads it; whatever
// the bytes, the hint must fit the play view.
#include "level/level_hint.h"

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qtod;
  fuzz::EnterScratchFolder();
  fuzz::WriteFile("TOD00.HNT", data, size);
  const std::vector<std::string> lines = ReadLevelHint("00");
  if (lines.size() > kHintLines) __builtin_trap();
  for (const std::string& line : lines) {
    if (line.size() > kHintWidth) __builtin_trap();
    for (char c : line) {
      if (c < 32 || c > 126) __builtin_trap();
    }
  }
  if (!lines.empty() && lines.back().empty()) __builtin_trap();
  return 0;
}
