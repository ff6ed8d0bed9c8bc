// The solver's search: a beam of the most promising positions, each round every
// move from each of them played with the real rules; the weights are searched in
// turn, several at once on threads of their own, and the first of them in their
// order that wins answers, so the answer does not depend on the threads.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>

#include "game/game.h"
#include "level/tiles.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "solver/board_score.h"
#include "solver/search_state.h"
#include "solver/solver.h"

namespace qtod {

std::vector<SolveWeights> DefaultSolveWeights() {
  return {{2, 500}, {0, 0}, {5, 500}, {0.5, 200}};
}

namespace {

constexpr char kNoKey = 'Q';          // a key play ignores: it keeps a tick's key slot filled
constexpr double kStayMemory = 0.97;  // how long the search remembers where it stood

// The keys of one move of a line and when each was read, after its parent's.
struct Trail {
  std::shared_ptr<const Trail> parent;
  std::vector<char> keys;
  std::vector<double> readAt;
};

// One candidate line of play: the state after its keys, how it got there.
struct Line {
  std::shared_ptr<const TickState> state;
  std::shared_ptr<const Trail> trail;
  int ticks = 0;
  double value = 0;
};

// One move of the search: the keys read in the next few ticks (or one wall walk).
struct Move {
  std::vector<char> keys;  // keys read, in order
  int ticks = 1;           // ticks to run
};

// What one search of one set of weights works with.
struct Searcher {
  const SolveOptions& options;
  const Withheld& without;
  SolveWeights weights;
  PlayPart& work;  // the working state every position's ticks run on
  ScoreCache cache;
  std::vector<int> luckyCells;
  uint64_t positions = 0;

  Searcher(const SolveOptions& o, const Withheld& w, SolveWeights weights, PlayPart& work)
      : options(o), without(w), weights(weights), work(work), cache(w) {}

  std::vector<Move> Moves(const TickState& at);
  double Lookahead(const TickState& from);
  bool Play(const Line& from, const Move& move, Line& out);
  bool Reached(const TickState& start, const TickState& from, const TickState& now) const;
};

void Push(PlayPart& p, char key) {
  PushKeyStroke(p.machine, KeyStroke{static_cast<uint8_t>(key), 0});
}

std::vector<Move> Searcher::Moves(const TickState& at) {
  std::vector<Move> moves;
  const int hold = options.hold;
  for (char k : {kNoKey, '8', '2', '4', '6', '5', 'Z', 'X'}) {
    if (k != kNoKey && without.Has(k)) continue;
    Move m;
    m.keys.push_back(k);
    for (int i = 1; i < hold; ++i) m.keys.push_back(kNoKey);
    m.ticks = hold;
    moves.push_back(m);
  }
  // The wall walk is spent only where nothing else reaches the next target.
  if (at.level.NoWallWalk != 0 || at.game.WallWalks <= 0 || without.WallWalk()) return moves;
  RestoreTick(at, work);
  if (!cache.Of(work, at.boards).wallWalkNeeded) return moves;
  // A short wall walk in one direction, stopped with X (or Z) after some steps;
  // with both withheld it stops moving on 5 and runs out its 99 steps.
  const char stop = !without.Has('X') ? 'X' : !without.Has('Z') ? 'Z' : '5';
  constexpr int kWalkSteps = 99;
  for (char d : {'8', '2', '4', '6'}) {
    if (without.Has(d)) continue;
    for (int steps = 2; steps <= 8; ++steps) {
      Move m;
      m.keys.push_back('T');
      m.keys.push_back(d);
      for (int i = 2; i < steps; ++i) m.keys.push_back(kNoKey);
      m.keys.push_back(stop);
      if (stop == '5') {
        for (int i = steps; i < kWalkSteps; ++i) m.keys.push_back(kNoKey);
      }
      m.ticks = 1;
      moves.push_back(m);
    }
  }
  return moves;
}

bool OnTeleporter(const PlayPart& p) {
  const int r = p.game.PlayerRow, c = p.game.PlayerCol;
  return r >= 1 && r <= 40 && c >= 1 && c <= 40 && p.level.TerrainBoard[r][c] == tile::kTeleporter;
}

// Where the player's own letter takes him in the next ticks with no key: a key
// acts from the tick after it, so a move is judged by what follows from it.
double Searcher::Lookahead(const TickState& from) {
  constexpr int kTicks = 3;
  RestoreTick(from, work);
  double best = kDeadEnd;
  try {
    for (int t = 0; t < kTicks; ++t) {
      GameTick(work);
      if (work.game.PlayerDied != 0 || LuckTaken(work, luckyCells)) return kDeadEnd;
      if (work.game.LevelWon != 0) return 1e8;
      if (without.Teleporters() && OnTeleporter(work)) return kDeadEnd;
      const BoardHashes boards = FollowHashes(from.boards, from.level, work.level);
      best = std::max(best, Value(work, boards, cache) - 0.5 * (t + 1));
    }
  } catch (const WindowClosed&) {
    return kDeadEnd;
  }
  return best;
}

// The goal: the level won, or for the next stretch also gold taken or an enemy
// buried since the start.
bool Searcher::Reached(const TickState& start, const TickState& from, const TickState& now) const {
  if (now.game.LevelWon != 0) return true;
  if (options.goal != SolveGoal::kNextStretch) return false;
  if (now.game.GoldLeft < start.game.GoldLeft) return true;
  for (int n = 1; n <= now.level.EnemyCount && n <= kEnemySlots; ++n) {
    if (from.level.EnemyTable[n].Alive == 'Y' && now.level.EnemyTable[n].Alive != 'Y') return true;
  }
  return false;
}

// Runs a move from a line; false when the player died or the run ended.
bool Searcher::Play(const Line& from, const Move& move, Line& out) {
  ++positions;
  RestoreTick(*from.state, work);
  auto trail = std::make_shared<Trail>();
  trail->parent = from.trail;
  out.ticks = from.ticks;
  PlayPart& p = work;
  size_t next = 0;
  try {
    for (int t = 0; t < move.ticks; ++t) {
      const double start = p.machine.nowMs;
      const size_t before = p.machine.keyCount;
      // A tick reads one key; a wall walk started by it reads the rest of the move.
      if (t == 0) {
        for (char k : move.keys) Push(p, k);
      }
      GameTick(p);
      const size_t read = before + (t == 0 ? move.keys.size() : 0) - p.machine.keyCount;
      const double per = read > 0 ? (p.machine.nowMs - start) / read : 0;
      for (size_t i = 0; i < read && next < move.keys.size(); ++i, ++next) {
        trail->keys.push_back(move.keys[next]);
        trail->readAt.push_back(start + per * i);
      }
      ++out.ticks;
      if (p.game.PlayerDied != 0 || LuckTaken(p, luckyCells)) return false;
      if (p.game.LevelWon != 0) break;
      if (without.Teleporters() && OnTeleporter(p)) return false;
    }
  } catch (const WindowClosed&) {
    return false;
  } catch (const ProgramEnd&) {
    return false;
  }
  // Every key of the move must have been read, or the replay would drift.
  if (next != move.keys.size() || p.machine.keyCount != 0) return false;
  auto state = std::make_shared<TickState>();
  SaveTick(p, *state);
  state->boards = FollowHashes(from.state->boards, from.state->level, state->level);
  out.trail = std::move(trail);
  out.value = Value(p, state->boards, cache);
  if (p.game.LevelWon == 0) {
    const double ahead = Lookahead(*state);
    // A line whose own letter walks into death is kept only as a last resort.
    out.value = ahead <= kDeadEnd ? out.value - weights.doomPenalty : std::max(out.value, ahead);
  }
  out.state = std::move(state);
  return true;
}

// The next step (the same whatever key the tick reads) puts the player on a
// teleporter, so every move from here uses one.
bool NextStepTeleports(const TickState& from, PlayPart& work) {
  RestoreTick(from, work);
  PlayerStep(work);
  return OnTeleporter(work);
}

// How one search of one set of weights ended.
struct TryEnd {
  SolveResult result = SolveResult::kNoWay;
  Line win;
  uint64_t positions = 0;
};

// Why a search must stop now, from outside: kStopped, or kFound for "no longer needed".
struct Stops {
  const SolveOptions& options;
  const std::atomic<bool>& abandon;  // an earlier weights' search has won
  bool Now() const {
    if (abandon.load(std::memory_order_relaxed)) return true;
    if (options.cancel && options.cancel->load(std::memory_order_relaxed)) return true;
    return options.deadline && std::chrono::steady_clock::now() >= *options.deadline;
  }
};

TryEnd SearchWith(const TickState& start, Searcher& s, const Stops& stops, bool reports) {
  const SolveOptions& o = s.options;
  TryEnd end;
  RestoreTick(start, s.work);
  s.luckyCells = LuckyCells(s.work, s.without);
  std::array<double, 42 * 42> visits{};
  std::vector<Line> lines(1);
  lines[0].state = std::make_shared<TickState>(start);
  lines[0].value = Value(s.work, start.boards, s.cache);
  for (int round = 0; round * o.hold < o.maxTicks; ++round) {
    if (stops.Now()) {
      end.result = SolveResult::kStopped;
      break;
    }
    const uint64_t before = s.positions;
    std::vector<Line> next;
    std::unordered_set<uint64_t> seen;
    for (const Line& line : lines) {
      if (s.without.Teleporters() && NextStepTeleports(*line.state, s.work)) continue;
      for (const Move& move : s.Moves(*line.state)) {
        Line child;
        if (!s.Play(line, move, child)) continue;
        if (s.Reached(start, *line.state, *child.state)) {
          end.result = SolveResult::kFound;
          end.win = std::move(child);
          end.positions = s.positions;
          return end;
        }
        const TickState& at = *child.state;
        if (!seen.insert(Fingerprint(at.level, at.game, at.boards)).second) continue;
        next.push_back(std::move(child));
      }
    }
    if (o.progress) ReportPositions(*o.progress, s.positions - before);
    if (next.empty()) break;
    // Places the search has stood on for long count against it, so that a line
    // waiting in vain (enemies below, say) gives way to one that goes elsewhere.
    for (Line& line : next) {
      const GameState& g = line.state->game;
      line.value -= s.weights.stayPenalty * visits[g.PlayerRow * 42 + g.PlayerCol];
    }
    std::sort(next.begin(), next.end(),
              [](const Line& a, const Line& b) { return a.value > b.value; });
    if (next.size() > o.beam) next.resize(o.beam);
    lines = std::move(next);
    std::unordered_set<int> stood;
    for (const Line& line : lines) {
      stood.insert(line.state->game.PlayerRow * 42 + line.state->game.PlayerCol);
    }
    for (double& v : visits) v *= kStayMemory;
    for (int cell : stood) visits[cell] += 1;
    if (reports && o.progress) {
      o.progress->bestScore.store(lines[0].value);
      o.progress->gold.store(lines[0].state->game.GoldLeft);
    }
    if (o.verbose && round % 50 == 0) {
      const GameState& g = lines[0].state->game;
      std::fprintf(stderr, "round %d ticks %d gold %d value %.0f at %d,%d %c lines %zu\n", round,
                   lines[0].ticks, g.GoldLeft, lines[0].value, g.PlayerRow, g.PlayerCol,
                   static_cast<char>(g.PlayerDir), lines.size());
    }
    if (o.budget > 0 && s.positions >= o.budget) {
      end.result = SolveResult::kOverBudget;
      break;
    }
  }
  end.positions = s.positions;
  return end;
}

// The keys of a line, from the start.
void TakeKeys(const Line& win, SolveAnswer& answer) {
  std::vector<const Trail*> trails;
  for (const Trail* t = win.trail.get(); t; t = t->parent.get()) trails.push_back(t);
  for (auto t = trails.rbegin(); t != trails.rend(); ++t) {
    answer.keys.insert(answer.keys.end(), (*t)->keys.begin(), (*t)->keys.end());
    answer.readAtMs.insert(answer.readAtMs.end(), (*t)->readAt.begin(), (*t)->readAt.end());
  }
}

Withheld WithheldOf(const std::string& keys, bool luck) {
  Withheld without;
  for (char k : keys)
    without.keys += static_cast<char>(std::toupper(static_cast<unsigned char>(k)));
  without.luck = luck;
  return without;
}

}  // namespace

void ReportPositions(SolveProgress& progress, uint64_t added) {
  {
    // Under the lock, so that a waiter between its look and its wait misses nothing.
    std::lock_guard<std::mutex> lock(progress.mutex);
    progress.positions.fetch_add(added);
  }
  progress.reported.notify_all();
}

bool WaitForPositions(SolveProgress& progress, uint64_t count,
                      std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(progress.mutex);
  return progress.reported.wait_until(lock, deadline,
                                      [&] { return progress.positions.load() >= count; });
}

SolveAnswer Solve(PlayPart& from, const SolveOptions& options) {
  SolveAnswer answer;
  const Withheld without = WithheldOf(options.withheld, options.noLuck);
  answer.startMs = from.machine.nowMs;
  // The board alone can show that the level cannot be won; the next stretch may
  // still be there (the next gold, though another is out of reach).
  if (options.goal == SolveGoal::kWinBoard &&
      (!without.keys.empty() || from.level.NoWallWalk != 0)) {
    answer.why = NoWinWithoutWithheld(from, without);
    if (!answer.why.empty()) return answer;
  }
  TickState start;
  SaveTick(from, start);
  // Keys typed ahead in `from` (one pressed with the hint's key, a second W in the
  // editor) are no part of the way: every move is played from an empty keyboard
  // and must be read whole, so a key left waiting would refuse them all.
  start.machine.keyCount = 0;
  start.machine.pendingKeyText.clear();
  start.boards = HashBoards(start.level);
  const int32_t seconds = from.machine.host ? from.machine.host->SecondsSinceMidnight() : 0;

  const size_t tries = options.weights.size();
  std::vector<TryEnd> ends(tries);
  std::vector<std::atomic<bool>> abandon(tries);
  std::vector<std::atomic<bool>> done(tries);
  std::atomic<size_t> nextTry{0};
  // Searches the weights in their order, each thread taking the next one free.
  auto worker = [&] {
    auto work = std::make_unique<PlayPart>(from);
    SearchBackend backend;
    backend.seconds_ = seconds;
    work->machine.host = &backend;
    // Nobody sees the search's ticks: they draw nothing.
    work->machine.drawingOff = true;
    for (size_t k; (k = nextTry.fetch_add(1)) < tries;) {
      Searcher s(options, without, options.weights[k], *work);
      // The first weights still searching report the best position.
      auto firstRunning = [&] {
        for (size_t j = 0; j < k; ++j) {
          if (!done[j].load()) return false;
        }
        return true;
      };
      ends[k] = SearchWith(start, s, Stops{options, abandon[k]}, firstRunning());
      done[k].store(true);
      if (ends[k].result == SolveResult::kFound) {
        for (size_t j = k + 1; j < tries; ++j) abandon[j].store(true);
      }
    }
  };
  const int threads =
      std::clamp<int>(options.threads, 1, static_cast<int>(std::max<size_t>(tries, 1)));
  if (threads == 1) {
    worker();
  } else {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
  }

  answer.result = SolveResult::kNoWay;
  for (size_t k = 0; k < tries; ++k) {
    answer.positions += ends[k].positions;
    const SolveResult r = ends[k].result;
    if (r == SolveResult::kFound) {
      answer.result = r;
      answer.weightsUsed = static_cast<int>(k);
      const Line& win = ends[k].win;
      TakeKeys(win, answer);
      answer.ticks = win.ticks;
      HostBackend* host = from.machine.host;
      RestoreTick(*win.state, from);
      from.machine.host = host;
      answer.playMs = from.machine.nowMs - answer.startMs;
      return answer;
    }
    if (r == SolveResult::kStopped) {
      answer.result = r;
      return answer;
    }
    if (r == SolveResult::kOverBudget) answer.result = r;
  }
  return answer;
}

std::string AnswerTimeline(const SolveAnswer& answer, double originMs, double& lastTypedMs) {
  constexpr size_t kChunk = 40;
  std::string out;
  lastTypedMs = originMs;
  for (size_t i = 0; i < answer.keys.size(); ++i) {
    if (i > 0 && i % kChunk == 0) {
      // This chunk arrives while half of the previous one is still waiting.
      const double at = originMs + (answer.readAtMs[i - kChunk / 2] - answer.startMs);
      const long wait = static_cast<long>(at - lastTypedMs);
      if (wait > 0) {
        out += "{WAIT " + std::to_string(wait) + "}";
        lastTypedMs += wait;
      }
    }
    out += answer.keys[i];
  }
  return out;
}

}  // namespace qtod
