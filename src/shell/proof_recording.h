// Keeping the editor's proof as a recording: the solution is played by a run of
// the program of its own, headless and under the recorder, in the run directory:
// started at the proof's time of day, from the title menu through the options
// screen (the proof's delay, hesitation and level) to the board's first tick, then
// the solution's keys, closed soon after the win. Its recording replays as any
// does (--replay), from the same folder, and the same board and proof always give
// the same file.
#pragma once

#include <functional>
#include <string>

#include "game/kept_proof.h"
#include "host/host.h"

namespace qtod {

struct Program;

// A run of the program of its own on the headless machine, as options say, under
// the recorder, its text kept off the terminal. The recording goes to file only
// when accept, shown the run's end, agrees (no accept: always); false with why
// otherwise.
using AcceptRun = std::function<bool(const Program& run, std::string& why)>;
bool RecordHeadlessRun(const HostOptions& options, const std::string& file, const AcceptRun& accept,
                       std::string& why);

// The key timeline of that run.
std::string ProofRunTimeline(const KeptProof& proof);

class RecordedProofKeeper : public ProofKeeper {
 public:
  bool KeepProof(const PlayPart& p, const KeptProof& proof, std::string& message) override;
};

}  // namespace qtod
