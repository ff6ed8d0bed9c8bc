// Fuzzes the command lines: the input's lines as the program's arguments, taken by
// the host's options (the headless machine made from them) and the game's own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/host.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qtod;
  fuzz::EnterScratchFolder();
  // /A finds the highest of the level files there.
  static const bool levels = [] {
    fuzz::WriteFile("TOD03.SCR", nullptr, 0);
    fuzz::WriteFile("tod17.scr", nullptr, 0);
    return true;
  }();
  (void)levels;
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(args, options, error) || options.showHelp) return 0;
  options.headless = true;  // never a window
  if (!MakeHeadlessBackend(options, error)) return 0;
  Program& p = fuzz::FreshProgram();
  p.shell.CommandLine = options.commandTail;
  fuzz::RunToItsEnd([&] { ReadCommandLine(p); });
  return 0;
}
