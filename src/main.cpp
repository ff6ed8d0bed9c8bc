// Program entry: the host layer takes its own options and its settings file and
// picks the backend once, then the game runs from start-up to the closing screen.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  qtod::HostOptions options;
  std::string error;
  if (!qtod::ParseHostOptions(args, options, error)) {
    std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
    return 2;
  }
  // A settings file that cannot be read in part or at all only brings warnings.
  std::vector<std::string> warnings;
  qtod::LoadHostSettings(options, warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "quarrytod: %s\n", w.c_str());
  std::unique_ptr<qtod::HostBackend> backend = options.headless
                                                   ? qtod::MakeHeadlessBackend(options, error)
                                                   : qtod::MakeWindowBackend(options);
  if (!backend) {
    std::fprintf(stderr, "quarrytod: %s\n", error.empty() ? "no backend" : error.c_str());
    return 2;
  }
  auto program = std::make_unique<qtod::Program>();
  program->machine.host = backend.get();
  program->machine.pacePercent = options.pacePercent;
  // The keyboard's lock states start as the host has them.
  program->machine.flagByte = backend->HostLockBits();
  program->shell.CommandLine = options.commandTail;
  const qtod::Program* state = program.get();
  backend->SetStateSource([state] { return qtod::DumpProgramState(*state); });
  int status = qtod::RunQuarrytod(*program);
  backend->Finish(program->machine);
  return status;
}
