// The solver library on small boards held in memory: it wins a board whose keys
// replay to the win, reaches the next stretch (also on a level that cannot be won),
// gives up on a sealed board within its bounds, stops when cancelled, and answers
// the same on one thread or four and whatever keys were typed ahead.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "game/game.h"
#include "game/rules_board.h"
#include "machine/keyboard.h"

namespace qtod {
namespace {

// Gold to the right, the hidden exit ladder to the left of the player.
std::unique_ptr<PlayPart> SmallBoard() {
  auto p = test::MakePlay();
  p->game.GoldLeft = 2;
  test::SetBoards(*p, {"$.......",  //
                       "$.^*..^.",  //
                       "@@@@@@@@"});
  return p;
}

// The player shut in by solid wall, the gold outside.
std::unique_ptr<PlayPart> SealedBoard() {
  auto p = test::MakePlay();
  test::SetBoards(*p, {"$......",  //
                       "$.@@@.^",  //
                       "$.@*@..",  //
                       "@@@@@@@"});
  p->game.GoldLeft = 1;
  return p;
}

// Types the answer's keys into a fresh copy of the start, one read a tick.
void Replay(PlayPart& p, const SolveAnswer& answer) {
  for (char k : answer.keys) PushKeyStroke(p.machine, KeyStroke{static_cast<uint8_t>(k), 0});
  for (int t = 0; t < answer.ticks; ++t) GameTick(p);
}

TEST(Solver, WinsASmallBoardWithKeysThatReplayToTheWin) {
  auto start = SmallBoard();
  PlayPart from = *start;
  SolveOptions options;
  options.withheld = "T";
  const SolveAnswer answer = Solve(from, options);
  ASSERT_EQ(answer.result, SolveResult::kFound);
  EXPECT_NE(from.game.LevelWon, 0) << "the state is left where the keys end";
  EXPECT_GT(answer.playMs, 0);
  EXPECT_EQ(answer.keys.size(), answer.readAtMs.size());

  PlayPart replay = *start;
  Replay(replay, answer);
  EXPECT_NE(replay.game.LevelWon, 0);
  EXPECT_EQ(replay.game.GoldLeft, 0);
  EXPECT_EQ(replay.machine.nowMs, from.machine.nowMs);
}

// A key waiting in the buffer (typed with the hint's key, say) changes nothing:
// the way is the one from an empty keyboard.
TEST(Solver, AKeyTypedAheadIsNoPartOfTheWay) {
  auto start = SmallBoard();
  for (SolveGoal goal : {SolveGoal::kWinBoard, SolveGoal::kNextStretch}) {
    PlayPart clean = *start, typed = *start;
    PushKeyStroke(typed.machine, KeyStroke{'5', 0});
    SolveOptions options;
    options.goal = goal;
    const SolveAnswer a = Solve(clean, options);
    const SolveAnswer b = Solve(typed, options);
    ASSERT_EQ(b.result, SolveResult::kFound);
    EXPECT_EQ(a.keys, b.keys);
  }
}

TEST(Solver, TheNextStretchEndsAtTheFirstGold) {
  auto start = SmallBoard();
  PlayPart from = *start;
  SolveOptions options;
  options.goal = SolveGoal::kNextStretch;
  const SolveAnswer answer = Solve(from, options);
  ASSERT_EQ(answer.result, SolveResult::kFound);
  EXPECT_EQ(from.game.GoldLeft, 1);
  EXPECT_EQ(from.game.LevelWon, 0);
  // The nearer gold, one step to the left.
  EXPECT_LE(answer.ticks, 3);
}

// One gold shut in by solid wall, the other beside the player, the wall walk
// refused: the level cannot be won, but the next stretch is one step away.
TEST(Solver, TheNextStretchIsThereWhenTheLevelCannotBeWon) {
  auto board = [] {
    auto p = test::MakePlay();
    test::SetBoards(*p, {"$......@..",  //
                         "$.^*..@^@.",  //
                         "@@@@@@@@@@"});
    p->game.GoldLeft = 2;
    p->level.NoWallWalk = -1;
    return p;
  };
  auto won = board();
  SolveOptions options;
  const SolveAnswer win = Solve(*won, options);
  EXPECT_EQ(win.result, SolveResult::kNoWay);
  EXPECT_NE(win.why.find("gold at row 2, column 8"), std::string::npos) << win.why;

  auto next = board();
  options.goal = SolveGoal::kNextStretch;
  ASSERT_EQ(Solve(*next, options).result, SolveResult::kFound);
  EXPECT_EQ(next->game.GoldLeft, 1);
}

TEST(Solver, GivesUpOnASealedBoard) {
  {
    // With the wall walk refused, the board alone shows there is no way.
    auto p = SealedBoard();
    p->level.NoWallWalk = -1;
    const SolveAnswer answer = Solve(*p, SolveOptions{});
    EXPECT_EQ(answer.result, SolveResult::kNoWay);
    EXPECT_NE(answer.why.find("gold at row 2, column 7"), std::string::npos) << answer.why;
  }
  {
    // Without charges the search runs until its budget of positions is spent.
    auto p = SealedBoard();
    p->game.WallWalks = 0;
    SolveOptions options;
    options.budget = 2000;
    options.maxTicks = 1000000;
    const SolveAnswer answer = Solve(*p, options);
    EXPECT_EQ(answer.result, SolveResult::kOverBudget);
    // Every weights' search stops within a round of its budget.
    EXPECT_GE(answer.positions, options.weights.size() * options.budget);
    EXPECT_LE(answer.positions, options.weights.size() * (options.budget + 8 * options.beam));
  }
}

TEST(Solver, ACancelledSolveStops) {
  auto p = SealedBoard();
  p->game.WallWalks = 0;
  SolveOptions options;
  options.maxTicks = 1 << 30;  // it would search for hours
  std::atomic<bool> cancel{false};
  SolveProgress progress;
  options.cancel = &cancel;
  options.progress = &progress;
  SolveAnswer answer;
  std::thread solving([&] { answer = Solve(*p, options); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  WaitForPositions(progress, 1, deadline);
  EXPECT_GT(progress.positions.load(), 0u) << "the solve reports its progress";
  cancel.store(true);
  solving.join();
  EXPECT_EQ(answer.result, SolveResult::kStopped);
}

TEST(Solver, OneThreadOrFourGiveTheSameAnswer) {
  auto start = SmallBoard();
  PlayPart one = *start, four = *start;
  SolveOptions options;
  options.threads = 1;
  const SolveAnswer a = Solve(one, options);
  options.threads = 4;
  const SolveAnswer b = Solve(four, options);
  ASSERT_EQ(a.result, SolveResult::kFound);
  EXPECT_EQ(a.keys, b.keys);
  EXPECT_EQ(a.readAtMs, b.readAtMs);
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.weightsUsed, b.weightsUsed);
}

}  // namespace
}  // namespace qtod
