// The hint's search: the solver runs on a thread of its own (or in turn, in the
// page) while play's thread shows its progress; its answer depends on its budget
// alone. The way's cells come from playing its keys on a copy of play.
#include "shell/hint_search.h"

#include <chrono>
#include <future>
#include <memory>

#include "game/game.h"
#include "machine/keyboard.h"
#include "solver/search_state.h"
#include "solver/solver.h"

namespace qtod {
namespace {

// The cells the player stands in, tick by tick, as the keys are played from p:
// play reads them one by one, a wall walk's steps included.
std::vector<BoardCell> CellsOfTheWay(const PlayPart& p, const std::vector<char>& keys) {
  auto walk = std::make_unique<PlayPart>(p);
  SearchBackend quiet;
  walk->machine.host = &quiet;
  walk->hintSearch = nullptr;
  walk->machine.pendingKeyText.assign(keys.begin(), keys.end());
  std::vector<BoardCell> cells;
  while (!walk->machine.pendingKeyText.empty()) {
    GameTick(*walk);
    const BoardCell at{walk->game.PlayerCol, walk->game.PlayerRow};
    if (cells.empty() || cells.back() != at) cells.push_back(at);
    if (walk->game.PlayerDied != 0 || walk->game.LevelWon != 0) break;
  }
  return cells;
}

}  // namespace

namespace {

// One search for the way, with the keys withheld.
SolveAnswer Search(const PlayPart& p, const std::string& withheld,
                   const std::function<void(long)>& progress) {
  auto work = std::make_unique<PlayPart>(p);
  work->machine.host = nullptr;  // the solver gives its copies a backend of their own
  work->hintSearch = nullptr;
  SolveProgress searched;
  SolveOptions options;
  options.goal = SolveGoal::kNextStretch;
  options.withheld = withheld;
  options.budget = kHintBudget;
  options.progress = &searched;
#ifdef __EMSCRIPTEN__
  // The page runs the game on one thread: the search takes its turn there.
  (void)progress;
  options.threads = 1;
  return Solve(*work, options);
#else
  constexpr auto kProgressEvery = std::chrono::milliseconds(100);
  auto solving = std::async(std::launch::async, [&] { return Solve(*work, options); });
  while (solving.wait_for(kProgressEvery) != std::future_status::ready) {
    progress(static_cast<long>(searched.positions.load()));
  }
  return solving.get();
#endif
}

}  // namespace

HintWay SolverHintSearch::FindWay(const PlayPart& p, const std::function<void(long)>& progress) {
  // A way on foot first; the wall walk only where none is found without it.
  SolveAnswer answer = Search(p, "T", progress);
  if (answer.result != SolveResult::kFound) answer = Search(p, "", progress);
  HintWay way;
  if (answer.result != SolveResult::kFound) return way;
  way.found = true;
  double lastTypedMs = 0;
  way.keys = AnswerTimeline(answer, answer.startMs, lastTypedMs);
  way.path = CellsOfTheWay(p, answer.keys);
  return way;
}

}  // namespace qtod
