// Fuzzes the settings file's reader: any bytes as the text of quarrytod.ini, over
// the defaults. However damaged the text, every value stays within what the command
// line could set, and the warnings stay few.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qtod;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  HostOptions options;
  std::vector<std::string> warnings;
  ApplySettingsText(options, text, "fuzz.ini", warnings);
  // Twenty lines are named at most, then one warning counts the rest.
  if (warnings.size() > 21) __builtin_trap();
  if (options.pacePercent < 50 || options.pacePercent > 200) __builtin_trap();
  if (options.volume < 0 || options.volume > 100) __builtin_trap();
  if (options.scale < 0 || options.scale > 10) __builtin_trap();
  return 0;
}
