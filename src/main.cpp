// Program entry: the host layer takes its own options and its settings file, the
// run directory is chosen, the backend is picked once (wrapped by the recorder or
// the replayer when asked), then the game runs from start-up to the closing screen.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/config_file.h"
#include "host/host.h"
#include "host/quiet_backend.h"
#include "host/recording_backend.h"
#include "machine/files.h"
#include "shell/hint_search.h"
#include "shell/proof_recording.h"
#include "shell/run_directory.h"
#include "shell/shell.h"

namespace {

// Reads and checks the recording to replay; false with a message for the player.
bool LoadRecording(const qtod::HostOptions& options, qtod::Recording& rec, std::string& error) {
  std::string text;
  switch (qtod::ReadFileWithin(options.replayFile, qtod::kRecordingFileBound, text)) {
    case qtod::BoundedRead::Done:
      break;
    case qtod::BoundedRead::TooLarge:
      error = "the recording " + options.replayFile + " is larger than " +
              std::to_string(qtod::kRecordingFileBound / (1024 * 1024)) + " MB";
      return false;
    case qtod::BoundedRead::Unreadable:
      error = "cannot read the recording " + options.replayFile;
      return false;
  }
  std::string parseError;
  if (!qtod::ParseRecording(text, rec, parseError)) {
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

// The scratch folder a replay runs in goes when the program ends.
struct ReplayFolder {
  std::string path;
  ~ReplayFolder() { qtod::RemoveReplayFolder(path); }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  qtod::HostOptions options;
  std::string error;
  if (!qtod::ParseHostOptions(args, options, error)) {
    std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
    return 2;
  }
  if (options.showHelp) {
    std::fwrite(qtod::HostOptionsHelp().data(), 1, qtod::HostOptionsHelp().size(), stdout);
    return 0;
  }
  // A settings file that cannot be read in part or at all only brings warnings.
  std::vector<std::string> warnings;
  qtod::LoadHostSettings(options, warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "quarrytod: %s\n", w.c_str());
  std::string note;
  if (!qtod::EnterRunDirectory(options, error, note)) {
    std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
    return 2;
  }
  if (!note.empty()) std::fprintf(stderr, "quarrytod: %s\n", note.c_str());
  qtod::Recording replay;
  const bool replaying = !options.replayFile.empty();
  ReplayFolder replayFolder;
  if (replaying) {
    if (!LoadRecording(options, replay, error) ||
        (replayFolder.path = qtod::EnterReplayFolder(options, error)).empty() ||
        !qtod::PutBackFilesBeforeTheirSaves(replay, error)) {
      std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
      return 2;
    }
    options.commandTail = replay.commandTail;
    // The pace the run was recorded at: the game's waits must be the recorded ones;
    // and a run that could not save makes a replay that cannot either.
    options.savesRefused = false;
    for (const qtod::RecordedSetting& setting : replay.settings) {
      std::string ignored;
      if (setting.name == "pace") qtod::ApplySetting(options, setting.name, setting.value, ignored);
      if (setting.name == "saves") options.savesRefused = setting.value == "refused";
    }
  }
  std::unique_ptr<qtod::HostBackend> backend;
  if (replaying && options.headless) {
    backend = qtod::MakeReplayBackend(std::make_unique<qtod::QuietBackend>(), std::move(replay));
  } else {
#ifdef __EMSCRIPTEN__
    backend = qtod::MakeWebBackend(options, error);
#else
    if (options.headless) {
      // The headless machine takes the key timeline over, so a long one is held once.
      std::string keys = std::move(options.keys);
      qtod::HostOptions headless = options;
      headless.keys = std::move(keys);
      backend = qtod::MakeHeadlessBackend(std::move(headless), error);
    } else {
      backend = qtod::MakeWindowBackend(options);
    }
#endif
    if (backend && replaying)
      backend = qtod::MakeReplayBackend(std::move(backend), std::move(replay));
  }
  if (!backend) {
    std::fprintf(stderr, "quarrytod: %s\n", error.empty() ? "no backend" : error.c_str());
    return 2;
  }
  if (!options.recordFile.empty()) {
    backend = qtod::MakeRecordingBackend(std::move(backend), qtod::RecordingHeader(options),
                                         options.recordFile);
  }
  auto program = std::make_unique<qtod::Program>();
  qtod::AttachBackend(*program, *backend, options.commandTail, options.pacePercent);
  qtod::SolverHintSearch hints;  // play's hint key asks it for the way
  program->hintSearch = &hints;
  qtod::RecordedProofKeeper proofs;  // the editor keeps its proofs as recordings through it
  program->proofKeeper = &proofs;
  program->machine.savesRefused = options.savesRefused;
  int status = qtod::RunQuarrytod(*program);
  bool written = true;
  if (!options.stateAtExit.empty() &&
      !qtod::WriteOutputFile(options.stateAtExit, qtod::DumpProgramState(*program) + "\n", error)) {
    std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
    written = false;
  }
  if (!backend->Finish(program->machine)) written = false;
  // A file the player asked for and did not get makes the run a failure.
  return written || status != 0 ? status : qtod::kExitOutputFailed;
}
