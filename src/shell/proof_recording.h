// Keeping the editor's proof as a recording: the solution is played by a run of
// the program of its own, headless and under the recorder, in the run directory:
// started at the proof's time of day, from the title menu through the options
// screen (the proof's delay, hesitation and level) to the board's first tick, then
// the solution's keys, closed soon after the win. Its recording replays as any
// does (--replay), from the same folder, and the same board and proof always give
// the same file.
#pragma once

#include <string>

#include "game/kept_proof.h"

namespace qtod {

// The key timeline of that run.
std::string ProofRunTimeline(const KeptProof& proof);

class RecordedProofKeeper : public ProofKeeper {
 public:
  bool KeepProof(const PlayPart& p, const KeptProof& proof, std::string& message) override;
};

}  // namespace qtod
