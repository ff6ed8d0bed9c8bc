// The level solver: from a state of play it searches the keys of each tick, with
// the real game rules on copies of that state, for a way to a goal (the board won,
// or the next stretch: the next gold taken or enemy buried). Its answer depends on
// its budget, counted in positions searched, and never on the machine or on wall
// time; a deadline or a cancel flag may only stop it early, which it then says.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"

namespace qtod {

enum class SolveGoal {
  kWinBoard,     // the level won
  kNextStretch,  // the next gold taken, an enemy buried, or the level won
};

// The search's weights: against standing still, against a line whose own letter
// walks into death.
struct SolveWeights {
  double stayPenalty = 2;
  double doomPenalty = 500;
};

// The weights tried in turn when none are given; the first that wins counts.
std::vector<SolveWeights> DefaultSolveWeights();

// What a solve reports while it runs, for another thread to read. After each of its
// rounds the solve wakes whoever waits in WaitForPositions.
struct SolveProgress {
  std::atomic<uint64_t> positions{0};  // positions searched so far, all weights together
  std::atomic<double> bestScore{0};    // the best position's score of the first weights
  std::atomic<int> gold{0};            // gold left in that position
  std::mutex mutex;
  std::condition_variable reported;
};

// Adds a round's positions to the report and wakes the waiters.
void ReportPositions(SolveProgress& progress, uint64_t added);

// Waits until the solve has reported at least `count` positions or the deadline has
// passed; says whether they were reported.
bool WaitForPositions(SolveProgress& progress, uint64_t count,
                      std::chrono::steady_clock::time_point deadline);

// The budget of a search the game makes while it is played (a hint, the editor's
// proof), in positions for each of the weights. The fuzzed whole runs of the program
// search a hundredth of it: under the sanitizers a full search takes over a minute,
// and a fuzzed run may ask for many.
constexpr uint64_t InGameBudget(uint64_t positions) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  return positions / 100;
#else
  return positions;
#endif
}

struct SolveOptions {
  SolveGoal goal = SolveGoal::kWinBoard;
  size_t beam = 24;     // positions kept each round
  int maxTicks = 4000;  // the longest way searched
  int hold = 1;         // ticks each key is held
  std::vector<SolveWeights> weights = DefaultSolveWeights();
  // Play keys never typed (Z X dig, T wall walk, 8 2 4 6 5 steer); F keeps the
  // player off every teleporter.
  std::string withheld;
  bool noLuck = false;  // never take a bonus or a wall-walk token
  uint64_t budget = 0;  // positions searched per weights at most; 0: no bound
  int threads = 4;      // weights searched at once
  std::optional<std::chrono::steady_clock::time_point> deadline;
  const std::atomic<bool>* cancel = nullptr;  // set by the caller to stop the solve
  SolveProgress* progress = nullptr;
  bool verbose = false;  // the search's rounds reported on the error output
};

enum class SolveResult {
  kFound,       // the goal is reached by the keys
  kNoWay,       // no way within the bounds (or none at all, see why)
  kOverBudget,  // the budget of positions ran out
  kStopped,     // the deadline passed or the caller cancelled
};

struct SolveAnswer {
  SolveResult result = SolveResult::kNoWay;
  std::string why;               // for kNoWay when the board shows that no way exists
  std::vector<char> keys;        // one per key the game reads: ticks and wall-walk steps
  std::vector<double> readAtMs;  // the machine time each key is read at
  double startMs = 0;            // the machine time of the start state
  double playMs = 0;             // from the start to the goal, machine time
  int ticks = 0;
  uint64_t positions = 0;  // searched by the weights up to the one that answered
  int weightsUsed = -1;    // index into SolveOptions::weights
};

// Searches from the state of play `from`, as if no key were typed ahead there.
// With kFound, `from` is left in the state the keys end in (its display memory and
// backend as they were), so a caller can go on from there.
SolveAnswer Solve(PlayPart& from, const SolveOptions& options);

// The answer's keys as a key timeline: typed in chunks that keep the keyboard
// buffer filled but never full (the game reads one key a tick and a wall-walk
// step), with {WAIT n} between the chunks in the machine's milliseconds. The first
// chunk is typed at originMs, the start state's time; lastTypedMs is set to the
// moment the last chunk is typed.
std::string AnswerTimeline(const SolveAnswer& answer, double originMs, double& lastTypedMs);

}  // namespace qtod
