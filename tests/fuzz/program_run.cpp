// Fuzzes whole runs of the program: the input is a key timeline for the headless
// machine, or a level file for TOD00.SCR, a character 0, then the timeline. The
// program runs from start-up to its end in a run directory made from the game's
// files, put back before every input (a run may save levels). Timelines that would
// make screenshots or state dumps are passed over: they could write anywhere.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "host/host.h"
#include "host/timeline.h"
#include "program.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

// The game's files as the fuzz build made them, by name.
const std::map<std::string, std::string>& GameFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> read;
    for (const fs::directory_entry& entry : fs::directory_iterator(QTOD_FUZZ_RUN_DIR)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name[0] == '.') continue;
      std::FILE* f = std::fopen(entry.path().c_str(), "rb");
      if (f == nullptr) std::abort();
      std::string bytes;
      char chunk[65536];
      std::size_t n;
      while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
      std::fclose(f);
      read[name] = std::move(bytes);
    }
    return read;
  }();
  return files;
}

// The run directory as the game ships it, with the input's level as TOD00.SCR.
void PutBackTheRunDirectory(std::string_view level, bool ownLevel) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    if (GameFiles().count(entry.path().filename().string()) == 0) fs::remove_all(entry.path(), ec);
  }
  for (const auto& [name, bytes] : GameFiles()) {
    const std::string_view wanted = ownLevel && name == "TOD00.SCR" ? level : bytes;
    qtod::fuzz::WriteFile(name, reinterpret_cast<const uint8_t*>(wanted.data()), wanted.size());
  }
}

// Whether the timeline is good and asks for no file to be written.
bool WritesNothing(std::string_view timeline) {
  std::string error;
  if (!qtod::CheckTimeline(timeline, error, nullptr)) return false;
  qtod::TimelineReader reader;
  qtod::TimelineEvent ev;
  while (qtod::NextTimelineEvent(timeline, reader, ev, error) == qtod::TimelineStep::Event) {
    if (ev.kind == qtod::TimelineEvent::Kind::Shot || ev.kind == qtod::TimelineEvent::Kind::State) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qtod;
  fuzz::EnterScratchFolder();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const bool ownLevel = split != std::string_view::npos;
  const std::string_view timeline = ownLevel ? input.substr(split + 1) : input;
  if (!WritesNothing(timeline)) return 0;
  PutBackTheRunDirectory(input.substr(0, ownLevel ? split : 0), ownLevel);

  HostOptions options;
  options.headless = true;
  options.keys = std::string(timeline);
  std::string error;
  std::unique_ptr<HostBackend> host = MakeHeadlessBackend(options, error);
  if (!host) __builtin_trap();  // the timeline was found good above
  auto program = std::make_unique<Program>();
  AttachBackend(*program, *host, "", options.pacePercent);
  // Every way out of a run ends in the closing screen: 0, or 1 after the error
  // screen. An error nobody traps, a crash or a run without end is a finding.
  const int status = RunQuarrytod(*program);
  if (status != 0 && status != 1) __builtin_trap();
  host->Finish(program->machine);
  return 0;
}
