// The run behind a kept proof: a fresh program on the headless machine, wrapped by
// the recorder, its text kept off the terminal. Its recording is written only when
// the run has won the board.
#include "shell/proof_recording.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "game/game.h"
#include "host/host.h"
#include "host/recording_backend.h"
#include "shell/shell.h"

namespace qtod {
namespace {

constexpr long kTitleMs = 10000;    // the title menu is up long before this
constexpr long kSettleMs = 1000;    // between the menu's keys, for each screen to come up
constexpr size_t kMenuChunk = 16;   // the options' keys typed at once: the buffer holds
                                    // these and the solution's first chunk together
constexpr long kAfterWinMs = 1500;  // the run ends this long after the win

std::string TimeOfDay(int32_t seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60,
                seconds % 60);
  return text;
}

std::string Wait(long ms) {
  return "{WAIT " + std::to_string(ms) + "}";
}

}  // namespace

std::string ProofRunTimeline(const KeptProof& proof) {
  const std::string options =
      OptionsScreenKeys(proof.gameDelay, proof.enemyHesitation, std::stoi(proof.levelNumber));
  std::string out = Wait(kTitleMs) + "P" + Wait(kSettleMs);
  for (size_t i = 0; i < options.size(); ++i) {
    if (i > 0 && i % kMenuChunk == 0) out += Wait(kSettleMs);
    out += options[i];
  }
  // The solution's first chunk comes with the key that begins the game, as the
  // proof's keys were found from the board's first tick.
  out += proof.keys;
  return out + Wait(static_cast<long>(proof.playMs - proof.lastTypedMs) + kAfterWinMs) + "{CLOSE}";
}

bool RecordHeadlessRun(const HostOptions& options, const std::string& file, const AcceptRun& accept,
                       std::string& why) {
  std::string error;
  std::unique_ptr<HostBackend> headless = MakeHeadlessBackend(options, error);
  if (!headless) {
    why = "The keys cannot be typed";
    return false;
  }
  std::unique_ptr<HostBackend> host =
      MakeRecordingBackend(std::move(headless), RecordingHeader(options), file);
  auto run = std::make_unique<Program>();
  AttachBackend(*run, *host, options.commandTail, options.pacePercent);
  run->machine.textToTerminal = false;
  RunQuarrytod(*run);
  if (accept && !accept(*run, why)) return false;
  if (!host->Finish(run->machine)) {
    why = file + " cannot be written";
    return false;
  }
  return true;
}

bool RecordedProofKeeper::KeepProof(const PlayPart& p, const KeptProof& proof,
                                    std::string& message) {
  if (p.machine.savesRefused) {
    message = "This folder takes no saves";
    return false;
  }
  HostOptions options;
  options.headless = true;
  options.timeOfDay = TimeOfDay(proof.clockSeconds);
  options.keys = ProofRunTimeline(proof);
  options.pacePercent = p.machine.pacePercent;
  options.commandTail = p.shell.CommandLine;
  return RecordHeadlessRun(
      options, proof.file,
      [&](const Program& run, std::string& why) {
        const GameState& g = run.game;
        if (g.LevelsCompleted == 1 && g.StartLevel == proof.levelNumber) return true;
        why = "The run did not win the board";
        return false;
      },
      message);
}

}  // namespace qtod
