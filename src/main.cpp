// Program entry: the host layer takes its own options, the run directory is chosen,
// the backend is picked once (wrapped by the recorder or the replayer when asked),
// then the game runs from start-up to the closing screen.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/recording_backend.h"
#include "shell/run_directory.h"
#include "shell/shell.h"

namespace {

constexpr const char* kProgramVersion = "Quarrytod 1.1";

// Reads and checks the recording to replay; false with a message for the player.
bool LoadRecording(const qtod::HostOptions& options, qtod::Recording& rec, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!qtod::ReadWholeFile(options.replayFile, bytes)) {
    error = "cannot read the recording " + options.replayFile;
    return false;
  }
  std::string parseError;
  if (!qtod::ParseRecording(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), rec,
          parseError)) {
    error = options.replayFile + ": " + parseError;
    return false;
  }
  std::string differs;
  if (!qtod::CheckRecordedFiles(rec, differs)) {
    if (!options.replayAnyway) {
      error = "the recording does not fit this run directory: " + differs +
              " (--replay-anyway plays it all the same)";
      return false;
    }
    std::fprintf(stderr, "quarrytod: warning: %s; the replay may go its own way\n",
                 differs.c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  qtod::HostOptions options;
  std::string error;
  if (!qtod::ParseHostOptions(args, options, error)) {
    std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
    return 2;
  }
  std::string note;
  if (!qtod::EnterRunDirectory(options, error, note)) {
    std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
    return 2;
  }
  if (!note.empty()) std::fprintf(stderr, "quarrytod: %s\n", note.c_str());
  qtod::Recording replay;
  const bool replaying = !options.replayFile.empty();
  if (replaying) {
    if (!LoadRecording(options, replay, error)) {
      std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
      return 2;
    }
    options.commandTail = replay.commandTail;
  }
  std::unique_ptr<qtod::HostBackend> backend;
  if (replaying && options.headless) {
    backend = qtod::MakeReplayBackend(nullptr, std::move(replay));
  } else {
#ifdef __EMSCRIPTEN__
    backend = qtod::MakeWebBackend(options, error);
#else
    backend = options.headless ? qtod::MakeHeadlessBackend(options, error)
                               : qtod::MakeWindowBackend(options);
#endif
    if (backend && replaying)
      backend = qtod::MakeReplayBackend(std::move(backend), std::move(replay));
  }
  if (!backend) {
    std::fprintf(stderr, "quarrytod: %s\n", error.empty() ? "no backend" : error.c_str());
    return 2;
  }
  if (!options.recordFile.empty()) {
    qtod::Recording header;
    header.programVersion = kProgramVersion;
    header.commandTail = options.commandTail;
    backend = qtod::MakeRecordingBackend(std::move(backend), std::move(header), options.recordFile);
  }
  auto program = std::make_unique<qtod::Program>();
  program->machine.host = backend.get();
  // The keyboard's lock states start as the host has them.
  program->machine.flagByte = backend->HostLockBits();
  program->shell.CommandLine = options.commandTail;
  const qtod::Program* state = program.get();
  backend->SetStateSource([state] { return qtod::DumpProgramState(*state); });
  int status = qtod::RunQuarrytod(*program);
  if (!options.stateAtExit.empty()) {
    std::ofstream out(options.stateAtExit, std::ios::binary | std::ios::trunc);
    out << qtod::DumpProgramState(*program) << '\n';
    if (!out) std::fprintf(stderr, "quarrytod: cannot write %s\n", options.stateAtExit.c_str());
  }
  backend->Finish(program->machine);
  return status;
}
