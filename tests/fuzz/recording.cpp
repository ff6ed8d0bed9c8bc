// Fuzzes the recording reader: any bytes as a recording given to --replay. One
// that reads is written out again; that text must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/recording_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qtod;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Recording rec;
  std::string error;
  if (!ParseRecording(text, rec, error)) return 0;
  const std::string written = FormatRecording(rec);
  Recording again;
  if (!ParseRecording(written, again, error) || FormatRecording(again) != written) {
    __builtin_trap();
  }
  return 0;
}
