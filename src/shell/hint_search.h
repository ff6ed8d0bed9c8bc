// The search behind play's hint key: the level solver on a copy of play, for the
// next stretch (the next gold taken or enemy buried), within a budget counted in
// positions, so the same position gives the same hint on every machine and in
// every replay. The way goes on foot where it can; the wall walk only where not.
#pragma once

#include <cstdint>
#include <functional>

#include "game/hints.h"
#include "solver/solver.h"

namespace qtod {

// Positions searched for each of the solver's weights: about two seconds here.
inline constexpr uint64_t kHintBudget = InGameBudget(400000);

class SolverHintSearch : public HintSearch {
 public:
  HintWay FindWay(const PlayPart& p, const std::function<void(long)>& progress) override;
};

}  // namespace qtod
