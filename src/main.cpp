// Program entry: the host layer takes its own options and picks the backend once,
// then the game runs from start-up to the closing screen.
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
  std::unique_ptr<qtod::HostBackend> backend = qtod::MakeBackend(options, error);
  if (!backend) {
    std::fprintf(stderr, "quarrytod: %s\n", error.empty() ? "no backend" : error.c_str());
    return 2;
  }
  auto program = std::make_unique<qtod::Program>();
  program->machine.host = backend.get();
  // The keyboard's lock states start as the host has them.
  program->machine.flagByte = backend->HostLockBits();
  program->shell.CommandLine = options.commandTail;
  const qtod::Program* state = program.get();
  backend->SetStateSource([state] { return qtod::DumpProgramState(*state); });
  int status = qtod::RunQuarrytod(*program);
  backend->Finish(program->machine);
  return status;
}
