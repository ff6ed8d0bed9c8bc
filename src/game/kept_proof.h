// Keeping the editor's proof as a recording. After W has won a board that stands
// on disk as its level file, the editor hands the solution to the shell, which
// plays it in a run of the program of its own (headless, from the title menu
// through the options screen to the board's end, under the recorder) and writes
// that run's recording beside the level. The editor cannot reach the host's
// recorder, so the shell gives it this seam, as it gives play the hint's search.
#pragma once

#include <cstdint>
#include <string>

namespace qtod {

struct PlayPart;

// What the run to record needs of a proof: the board (its level number, whose
// file is the board), the start the solve assumed (the time of day the run starts
// at, which seeds the random generator, and the options' delay and hesitation)
// and the solution, from the board's first tick on.
struct KeptProof {
  std::string levelNumber;  // "07": the board is TOD07.SCR as it stands on disk
  std::string file;         // where the recording goes, beside the level: "TOD07.rec"
  int32_t clockSeconds = 0;
  int16_t gameDelay = 0;
  int16_t enemyHesitation = 0;
  std::string keys;        // in the key-timeline form, {WAIT n} between the chunks
  double lastTypedMs = 0;  // when the keys' last chunk is typed, from the first
  double playMs = 0;       // from the first tick to the win
};

class ProofKeeper {
 public:
  virtual ~ProofKeeper() = default;
  // Records the proof's run into proof.file; false with a few words for the
  // prompt row when no recording was written.
  virtual bool KeepProof(const PlayPart& p, const KeptProof& proof, std::string& message) = 0;
};

}  // namespace qtod
