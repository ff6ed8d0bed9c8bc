// Fuzzes the help text file: any bytes as QTODH.DTA, read into the three help pages.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  qtod::fuzz::EnterScratchFolder();
  qtod::fuzz::WriteFile("QTODH.DTA", data, size);
  qtod::Program& p = qtod::fuzz::FreshProgram();
  qtod::fuzz::RunToItsEnd([&] { qtod::BuildHelpPages(p); });
  return 0;
}
