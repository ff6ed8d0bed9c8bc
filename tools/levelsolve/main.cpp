// Finds a key timeline that wins a level with the real game rules, for the level
// proofs. It plays the level in-process on a quiet machine (the same seed and the
// same ticks as a headless run), searching over the keys of each tick with a beam
// of the most promising positions, and writes the winning keys as a timeline that
// the headless game replays from the title menu to the level's end; with an --out
// name ending in .rec, as the recording of that headless run.
//
// Usage: qtod_levelsolve --dir RUNDIR --level NN --out FILE [--beam N] [--ticks N]
//        [--hold N] [--stay PENALTY --doom PENALTY] [--without KEYS] [--no-luck]
//        [--through NN] [--time HH:MM:SS] [--verbose]
//
// Without --stay and --doom each board is searched with the settings of
// prove_levels.sh in their order until one wins it.
//
// --no-luck never takes a bonus or a wall-walk token: the player never stands on
// one, so a proof does not depend on where the random draw put them.
//
// --through NN plays a whole game: after each board won it goes on as the game
// does (the level end, its reward, the next board's start) from the state the
// board left (score, lives, charges, the random generator), until board NN is won,
// and writes one timeline of the whole game. --time sets the clock at start, for
// the draws; the proof replays with the same --time.
//
// --without KEYS withholds play keys from the search: it never types any of them
// (Z and X dig, T starts the wall walk, 8 2 4 6 5 steer), and F, which no key
// names, keeps the player off every teleporter cell. Before its search the solver
// then looks over the whole board for every cell the player could possibly reach
// so (with the wall walk withheld or refused); when gold or the way out lies
// beyond them it says so and stops: the level's negative proof. Otherwise the
// search runs as usual within its bounds. Exit status 0 with a win, 1 without, 2
// on bad use.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/tile_classes.h"
#include "host/host.h"
#include "host/quiet_backend.h"
#include "host/recording_backend.h"
#include "level/tiles.h"
#include "machine/files.h"
#include "machine/keyboard.h"
#include "shell/shell.h"

namespace qtod {
namespace {

// What a tick of play changes: the level and play variables, the shell's, the
// display's window onto the board, and the machine without its display memory
// (play writes pictures there but never reads them back). A search node keeps
// only this; its ticks run on one working program that it is put into.
struct TickState {
  ShellState shell;
  int16_t SoundOn = 0, CurrentPage = 1, ViewTop = 1, ViewLeft = 1;
  LevelState level;
  GameState game;
  // The machine's registers, keys, clock, random generator and loudspeaker.
  struct {
    ScreenMode mode;
    uint8_t planeMask;
    int activePage, visiblePage;
    std::array<uint8_t, 16> palette;
    int textColour, backgroundColour, cursorRow, cursorCol;
    uint64_t screenVersion;
    std::array<KeyStroke, kKeyBufferSize> keyBuffer;
    int keyHead, keyCount;
    uint64_t keysArrived;
    std::array<std::string, 10> functionKeyText;
    std::string pendingKeyText;
    uint8_t flagByte;
    double nowMs;
    int32_t startSecondsOfDay;
    uint32_t randomState;
    MusicState music;
    std::deque<Note> noteQueue;
    double musicEndMs;
    int exitStatus;
    HostBackend* host;
  } machine{};
};

// Copies the machine but its display memory and text screen.
template <class From, class To>
void CopyMachineState(const From& from, To& to) {
  to.mode = from.mode;
  to.planeMask = from.planeMask;
  to.activePage = from.activePage;
  to.visiblePage = from.visiblePage;
  to.palette = from.palette;
  to.textColour = from.textColour;
  to.backgroundColour = from.backgroundColour;
  to.cursorRow = from.cursorRow;
  to.cursorCol = from.cursorCol;
  to.screenVersion = from.screenVersion;
  to.keyBuffer = from.keyBuffer;
  to.keyHead = from.keyHead;
  to.keyCount = from.keyCount;
  to.keysArrived = from.keysArrived;
  to.functionKeyText = from.functionKeyText;
  to.pendingKeyText = from.pendingKeyText;
  to.flagByte = from.flagByte;
  to.nowMs = from.nowMs;
  to.startSecondsOfDay = from.startSecondsOfDay;
  to.randomState = from.randomState;
  to.music = from.music;
  to.noteQueue = from.noteQueue;
  to.musicEndMs = from.musicEndMs;
  to.exitStatus = from.exitStatus;
  to.host = from.host;
}

void SaveTick(const Program& p, TickState& t) {
  t.shell = p.shell;
  t.SoundOn = p.display.SoundOn;
  t.CurrentPage = p.display.CurrentPage;
  t.ViewTop = p.display.ViewTop;
  t.ViewLeft = p.display.ViewLeft;
  t.level = p.level;
  t.game = p.game;
  CopyMachineState(p.machine, t.machine);
}

void RestoreTick(const TickState& t, Program& p) {
  p.shell = t.shell;
  p.display.SoundOn = t.SoundOn;
  p.display.CurrentPage = t.CurrentPage;
  p.display.ViewTop = t.ViewTop;
  p.display.ViewLeft = t.ViewLeft;
  p.level = t.level;
  p.game = t.game;
  CopyMachineState(t.machine, p.machine);
}

// One candidate line of play: the program state after its keys, the keys given
// (one per key the game reads: ticks and wall-walk steps), and when each is read.
struct Line {
  std::shared_ptr<TickState> state;
  std::vector<char> keys;
  std::vector<double> readAt;
  int ticks = 0;
  double value = 0;
};

constexpr char kNoKey = 'Q';  // a key play ignores: it keeps a tick's key slot filled

// What the search may not do (--without): keys it never types, and F for the
// teleporter cells it never steps onto.
struct Withheld {
  std::string keys;  // upper case
  bool Has(char k) const {
    return keys.find(static_cast<char>(std::toupper(static_cast<unsigned char>(k)))) !=
           std::string::npos;
  }
  bool Teleporters() const { return Has('F'); }
  bool WallWalk() const { return Has('T'); }
  bool luck = false;  // bonus and wall-walk tokens are never taken
};

// A bonus or a wall-walk token that the search must leave where it lies.
template <class State>
bool Lucky(const State& p, const Withheld& without, int r, int c) {
  if (!without.luck) return false;
  const char shown = p.level.Board[r][c];
  return shown == tile::kBonus || shown == tile::kWallWalkToken;
}

// Where the board's bonus and tokens lie at level start (row * 42 + column).
std::vector<int> LuckyCells(const Program& p, const Withheld& without) {
  std::vector<int> cells;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) {
      if (Lucky(p, without, r, c)) cells.push_back(r * 42 + c);
    }
  }
  return cells;
}

// Some bonus or token of the board has been taken.
bool LuckTaken(const Program& p, const std::vector<int>& cells) {
  for (int at : cells) {
    const char shown = p.level.Board[at / 42][at % 42];
    if (shown != tile::kBonus && shown != tile::kWallWalkToken) return true;
  }
  return false;
}

constexpr bool Blocking(char t) {
  return IsBlocking(t);
}
constexpr bool Footing(char t) {
  return IsFooting(t);
}
constexpr bool Holding(char t) {
  return IsHolding(t);
}
constexpr bool LeavableDown(char t) {
  return IsLeavableDownward(t);
}

template <class State>
char Terrain(const State& p, int r, int c) {
  if (r < 1 || r > 40 || c < 1 || c > 40) return tile::kSolWall;
  return p.level.TerrainBoard[r][c];
}

// A teleporter's partner cell, or none.
template <class State>
bool Partner(const State& p, int r, int c, int& pr, int& pc) {
  for (int k = 1; k <= 20; ++k) {
    if (p.level.TeleporterCol[k] == c && p.level.TeleporterRow[k] == r) {
      const int j = (k % 2 == 1) ? k + 1 : k - 1;
      pc = p.level.TeleporterCol[j];
      pr = p.level.TeleporterRow[j];
      return pc >= 1 && pc <= 40 && pr >= 1 && pr <= 40;
    }
  }
  return false;
}

// Steps from the player's cell to every cell, over a rough map of the moves the
// rules allow (walks, climbs, drops, digs through brick, teleporters). Exit
// ladders count as climbable, so the map also tells whether the way out is open.
// Two layers: before and after the one wall walk the player may still make.
using DistanceMap = std::array<int, 2 * 42 * 42>;
constexpr int kLayer = 42 * 42;

template <class State>
void Distances(const State& p, const Withheld& without, DistanceMap& dist) {
  dist.fill(-1);
  std::deque<std::pair<int, int>> todo;  // (layer offset + cell, unused)
  int layer = 0;
  auto reach = [&](int r, int c, int d) {
    const int at = layer + r * 42 + c;
    if (dist[at] < 0 || dist[at] > d) {
      dist[at] = d;
      todo.emplace_back(at, 0);
    }
  };
  // Falls on from a cell until something holds the figure; cells passed count too.
  auto settle = [&](int r, int c, int d, bool dug) {
    if (Terrain(p, r, c) == tile::kDeath || Lucky(p, without, r, c)) return;
    if (dug) {
      if (Footing(Terrain(p, r + 1, c))) return;  // stuck in its own hole
      ++r;
      ++d;
    }
    int pr, pc;
    for (int guard = 0; guard < 45; ++guard) {
      const char t = Terrain(p, r, c);
      if (t == tile::kDeath || Lucky(p, without, r, c)) return;
      if (t == tile::kTeleporter && without.Teleporters()) return;
      if (t == tile::kTeleporter && Partner(p, r, c, pr, pc)) {
        r = pr;
        c = pc;
        break;
      }
      const bool supported = Holding(t) || Footing(Terrain(p, r + 1, c));
      if (supported || !LeavableDown(t) || Blocking(Terrain(p, r + 1, c))) break;
      if (dist[layer + r * 42 + c] < 0) dist[layer + r * 42 + c] = d;  // passed on the way down
      const char above = t;
      ++r;
      ++d;
      if (Terrain(p, r, c) == tile::kCatwalk && (above == tile::kBlank || above == tile::kHole))
        break;
    }
    reach(r, c, d);
  };
  const int r0 = p.game.PlayerRow, c0 = p.game.PlayerCol;
  const bool canWallWalk = p.level.NoWallWalk == 0 && p.game.WallWalks > 0 && !without.WallWalk();
  dist[r0 * 42 + c0] = 0;
  todo.emplace_back(r0 * 42 + c0, 0);
  while (!todo.empty()) {
    const int at = todo.front().first;
    todo.pop_front();
    layer = at >= kLayer ? kLayer : 0;
    const int r = (at - layer) / 42, c = (at - layer) % 42;
    const int d = dist[at];
    if (layer == 0 && canWallWalk && (Holding(Terrain(p, r, c)) || Footing(Terrain(p, r + 1, c)))) {
      // A short wall walk in a straight line, ending where the shown tile is safe.
      for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        for (int k = 1; k <= 8; ++k) {
          const int wr = r + dr * k, wc = c + dc * k;
          if (wr < 1 || wr > 40 || wc < 1 || wc > 40) break;
          const char shown = p.level.Board[wr][wc];
          if (HasClass(shown, kEndsWallWalk)) continue;
          layer = kLayer;
          settle(wr, wc, d + 20 + k, false);
          layer = 0;
        }
      }
    }
    const char own = Terrain(p, r, c);
    const bool supported = Holding(own) || Footing(Terrain(p, r + 1, c));
    if (!supported) {
      if (LeavableDown(own) && !Blocking(Terrain(p, r + 1, c))) settle(r + 1, c, d + 1, false);
      continue;
    }
    for (int dc : {-1, 1}) {
      if (c + dc < 1 || c + dc > 40) continue;
      if (!Blocking(Terrain(p, r, c + dc))) settle(r, c + dc, d + 1, false);
      const char side = p.level.Board[r][c + dc];
      const char below = p.level.Board[r + 1][c + dc];
      const bool dig = !without.Has(dc < 0 ? 'Z' : 'X');
      if (dig && CanDigBelow(side, below)) {
        settle(r + 1, c + dc, d + 10, true);
      }
    }
    const bool climbable = IsClimbable(own);
    if (climbable && r > 1 && !Blocking(Terrain(p, r - 1, c))) settle(r - 1, c, d + 1, false);
    if (LeavableDown(own) && r < 40 && !Blocking(Terrain(p, r + 1, c))) {
      settle(r + 1, c, d + 1, false);
    }
  }
}

constexpr double kDeadEnd = -1e7;
constexpr double kStayMemory = 0.97;  // how long the search remembers where it stood

// How promising a position is: gold left first, then the way to the next gold or
// out, with a dead end (gold or the way out cut off for good) worst of all.
template <class State>
double Value(const State& p, const Withheld& without) {
  const GameState& g = p.game;
  if (g.LevelWon != 0) return 1e9;
  DistanceMap dist;
  Distances(p, without, dist);
  int toGold = -1, toExit = -1, toImmediate = -1;
  bool goldCutOff = false;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) {
      const int d0 = dist[r * 42 + c], d1 = dist[kLayer + r * 42 + c];
      const int d = d0 >= 0 ? d0 : d1;  // the wall walk only for what nothing else reaches
      const char t = Terrain(p, r, c);
      if (p.level.Board[r][c] == tile::kGold) {
        if (d < 0)
          goldCutOff = true;
        else if (toGold < 0 || d < toGold)
          toGold = d;
      }
      if (r == 1 && t == tile::kExitLadder && d >= 0 && (toExit < 0 || d < toExit)) toExit = d;
      if (t == tile::kImmedExit && d >= 0 && (toImmediate < 0 || d < toImmediate)) toImmediate = d;
    }
  }
  double v = kDeadEnd;
  if (!goldCutOff && toExit >= 0) {
    v = g.GoldLeft > 0 ? -(g.GoldLeft * 300.0) - toGold - 40 : -toExit;
  }
  if (toImmediate >= 0) v = std::max(v, -(g.GoldLeft * 300.0) - toImmediate);
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) {
      if (p.level.TerrainBoard[r][c] == tile::kHole) v -= 3;  // open holes cut the walkways
    }
  }
  for (int n = 1; n <= p.level.EnemyCount; ++n) {
    const EnemyRecord& e = p.level.EnemyTable[n];
    if (e.Alive != 'Y') continue;
    const int near = std::abs(e.Row - g.PlayerRow) + std::abs(e.Col - g.PlayerCol);
    if (near <= 1)
      v -= 60;
    else if (near <= 3)
      v -= 15;
  }
  return v;
}

// Every cell a player could possibly reach without what is withheld, searched
// over the whole board. It errs on the side of reaching: exit ladders count as
// climbable, a catwalk may catch anyone, enemies stop no one and, unless both dig
// keys are withheld, any brick may be an open hole or a floor. Only walls, death
// and withheld teleporters stop the player; the wall walk must be withheld or
// refused, since it passes anything.
using CellSet = std::array<bool, 42 * 42>;

template <class State>
CellSet Reachable(const State& p, const Withheld& without) {
  const bool dig = !(without.Has('Z') && without.Has('X'));
  CellSet seen{};
  std::vector<int> todo;
  auto enterable = [&](int r, int c) {
    const char t = Terrain(p, r, c);
    if (r < 1 || r > 40 || c < 1 || c > 40 || t == tile::kDeath) return false;
    if (t == tile::kTeleporter && without.Teleporters()) return false;
    return !Blocking(t) || (dig && t == tile::kDigWall);
  };
  auto visit = [&](int r, int c) {
    if (seen[r * 42 + c]) return;
    seen[r * 42 + c] = true;
    todo.push_back(r * 42 + c);
    int pr, pc;
    if (Terrain(p, r, c) == tile::kTeleporter && Partner(p, r, c, pr, pc)) {
      if (!seen[pr * 42 + pc]) {
        seen[pr * 42 + pc] = true;
        todo.push_back(pr * 42 + pc);
      }
    }
  };
  visit(p.game.PlayerRow, p.game.PlayerCol);
  while (!todo.empty()) {
    const int r = todo.back() / 42, c = todo.back() % 42;
    todo.pop_back();
    // A brick cell is a hole.
    const char own = Terrain(p, r, c) == tile::kDigWall ? tile::kHole : Terrain(p, r, c);
    if (Holding(own) || Footing(Terrain(p, r + 1, c))) {
      for (int dc : {-1, 1}) {
        if (enterable(r, c + dc)) visit(r, c + dc);
      }
      if (IsClimbable(own) && enterable(r - 1, c)) visit(r - 1, c);
    }
    if (LeavableDown(own) && enterable(r + 1, c)) visit(r + 1, c);
  }
  return seen;
}

// Says why the level cannot be won without what is withheld, or nothing when the
// whole-board search cannot tell: gold or the way out lies beyond every cell the
// player could reach (an immediate exit within reach wins whatever gold is left).
template <class State>
std::string NoWinWithout(const State& p, const Withheld& without) {
  if (!without.WallWalk() && p.level.NoWallWalk == 0) return "";
  const CellSet seen = Reachable(p, without);
  bool exit = false;
  std::string gold;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) {
      const char t = Terrain(p, r, c);
      if (!seen[r * 42 + c]) {
        if (gold.empty() && p.level.Board[r][c] == tile::kGold) {
          gold = "gold at row " + std::to_string(r) + ", column " + std::to_string(c);
        }
        continue;
      }
      if (t == tile::kImmedExit) return "";
      if (r == 1 && t == tile::kExitLadder) exit = true;
    }
  }
  if (!gold.empty()) return gold + " cannot be reached";
  return exit ? "" : "the way out cannot be reached";
}

// True when some gold or the way out can be reached only with a wall walk.
template <class State>
bool WallWalkNeeded(const State& p, const Withheld& without) {
  DistanceMap dist;
  Distances(p, without, dist);
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) {
      if (p.level.Board[r][c] == tile::kGold && dist[r * 42 + c] < 0) return true;
    }
  }
  return false;
}

template <class State>
uint64_t Fingerprint(const State& p) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t x) { h = (h ^ x) * 1099511628211ull; };
  mix(p.game.PlayerRow);
  mix(p.game.PlayerCol);
  mix(static_cast<uint64_t>(p.game.PlayerDir));
  mix(p.game.GoldLeft);
  mix(p.game.WallWalks);
  for (int n = 1; n <= p.level.EnemyCount; ++n) {
    const EnemyRecord& e = p.level.EnemyTable[n];
    mix(e.Row * 64 + e.Col);
    mix(static_cast<uint64_t>(e.Dir));
    mix(e.Alive);
    mix(e.RespawnTimer);
  }
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) mix(static_cast<uint8_t>(p.level.TerrainBoard[r][c]));
  }
  return h;
}

void Push(Program& p, char key) {
  PushKeyStroke(p.machine, KeyStroke{static_cast<uint8_t>(key), 0});
}

// One move of the search: the keys read in the next few ticks (or one wall walk).
struct Move {
  std::vector<char> keys;  // keys read, in order
  int ticks = 1;           // ticks to run
};

template <class State>
std::vector<Move> Moves(const State& p, int hold, const Withheld& without) {
  std::vector<Move> moves;
  for (char k : {kNoKey, '8', '2', '4', '6', '5', 'Z', 'X'}) {
    if (k != kNoKey && without.Has(k)) continue;
    Move m;
    m.keys.push_back(k);
    for (int i = 1; i < hold; ++i) m.keys.push_back(kNoKey);
    m.ticks = hold;
    moves.push_back(m);
  }
  // The wall walk is spent only where nothing else reaches the next target.
  if (p.level.NoWallWalk == 0 && p.game.WallWalks > 0 && !without.WallWalk() &&
      WallWalkNeeded(p, without)) {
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
  }
  return moves;
}

// The player stands on a teleporter: he has just been sent here by one.
template <class State>
bool OnTeleporter(const State& p) {
  return Terrain(p, p.game.PlayerRow, p.game.PlayerCol) == tile::kTeleporter;
}

// The player's next step (the same whatever key the tick reads) puts him on a
// teleporter, so every move from here uses one.
bool NextStepTeleports(const TickState& from, Program& work) {
  RestoreTick(from, work);
  PlayerStep(work);
  return OnTeleporter(work);
}

// Where the player's own letter takes him in the next ticks with no key: a key
// acts from the tick after it, so a move is judged by what follows from it.
double Lookahead(const TickState& from, Program& work, const Withheld& without,
                 const std::vector<int>& luckyCells) {
  constexpr int kTicks = 3;
  RestoreTick(from, work);
  Program* p = &work;
  double best = kDeadEnd;
  try {
    for (int t = 0; t < kTicks; ++t) {
      GameTick(*p);
      if (p->game.PlayerDied != 0 || LuckTaken(*p, luckyCells)) return kDeadEnd;
      if (p->game.LevelWon != 0) return 1e8;
      if (without.Teleporters() && OnTeleporter(*p)) return kDeadEnd;
      best = std::max(best, Value(*p, without) - 0.5 * (t + 1));
    }
  } catch (const WindowClosed&) {
    return kDeadEnd;
  }
  return best;
}

// Runs a move from a line; false when the player died or the run ended.
bool Play(const Line& from, const Move& move, double doomPenalty, const Withheld& without,
          const std::vector<int>& luckyCells, Program& work, Line& out) {
  RestoreTick(*from.state, work);
  out.keys = from.keys;
  out.readAt = from.readAt;
  out.ticks = from.ticks;
  Program& p = work;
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
        out.keys.push_back(move.keys[next]);
        out.readAt.push_back(start + per * i);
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
  out.state = std::make_shared<TickState>();
  SaveTick(p, *out.state);
  out.value = Value(p, without);
  if (p.game.LevelWon == 0) {
    const double ahead = Lookahead(*out.state, work, without, luckyCells);
    // A line whose own letter walks into death is kept only as a last resort.
    out.value = ahead <= kDeadEnd ? out.value - doomPenalty : std::max(out.value, ahead);
  }
  return true;
}

// The keys of a whole run, from the first board's first tick, and when each was read.
struct Keys {
  std::vector<char> keys;
  std::vector<double> readAt;
};

std::string Timeline(const Keys& win, int level, double firstTickMs) {
  // All keys typed in chunks that keep the keyboard buffer filled but never full:
  // the game reads exactly one key per tick (and per wall-walk step).
  constexpr double kStartMs = 10000;  // the title menu is up long before this
  constexpr size_t kChunk = 40;
  std::string out = "{WAIT 10000}P";
  for (int i = 0; i < level; ++i) out += 'S';
  out += 'B';
  double lastArrival = kStartMs;
  for (size_t i = 0; i < win.keys.size(); ++i) {
    if (i > 0 && i % kChunk == 0) {
      // This chunk arrives while half of the previous one is still waiting.
      const double at = kStartMs + (win.readAt[i - kChunk / 2] - firstTickMs);
      const long wait = static_cast<long>(at - lastArrival);
      if (wait > 0) {
        out += "{WAIT " + std::to_string(wait) + "}";
        lastArrival += wait;
      }
    }
    out += win.keys[i];
  }
  // Just after the win, record the state for the proof and leave.
  const double end = kStartMs + (win.readAt.back() - firstTickMs) + 1500;
  out += "{WAIT " + std::to_string(static_cast<long>(end - lastArrival)) + "}";
  out += "{STATE proof.json}{CLOSE}";
  return out;
}

// Runs fn with the program's text lines kept off the terminal.
template <typename F>
void Quietly(F&& fn) {
  std::fflush(stdout);
  const int savedStdout = dup(1);
  const int quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, 1);
  fn();
  std::fflush(stdout);
  dup2(savedStdout, 1);
  close(quiet);
  close(savedStdout);
}

// Writes the winning timeline, or for a .rec name the recording of the headless
// program playing it in the run directory, from start-up to its end.
bool WriteProof(const std::string& timeline, const std::string& timeOfDay,
                const std::string& outFile) {
  if (outFile.size() < 4 || outFile.compare(outFile.size() - 4, 4, ".rec") != 0) {
    std::string error;
    if (WriteOutputFile(outFile, timeline + "\n", error)) return true;
    std::fprintf(stderr, "qtod_levelsolve: %s\n", error.c_str());
    return false;
  }
  HostOptions options;
  options.headless = true;
  options.keys = timeline;
  options.timeOfDay = timeOfDay;
  std::string error;
  std::unique_ptr<HostBackend> headless = MakeHeadlessBackend(options, error);
  if (!headless) return false;
  std::unique_ptr<HostBackend> host =
      MakeRecordingBackend(std::move(headless), RecordingHeader(options), outFile);
  auto program = std::make_unique<Program>();
  AttachBackend(*program, *host, options.commandTail, options.pacePercent);
  Quietly([&] { RunQuarrytod(*program); });
  return host->Finish(program->machine);
}

// How a board is searched: the bounds, the weights, what is withheld.
struct Search {
  size_t beam = 24;
  int maxTicks = 4000;
  int hold = 1;
  double stayPenalty = 2, doomPenalty = 500;
  Withheld without;
  bool verbose = false;
};

// Searches the board from the working program's state; with a win, the program
// is left in the won state and the win's keys are added to the run's.
bool WinBoard(Program& p, const Search& s, Keys& run) {
  const Withheld& without = s.without;
  const std::vector<int> luckyCells = LuckyCells(p, without);
  std::array<double, 42 * 42> visits{};
  std::vector<Line> lines(1);
  lines[0].state = std::make_shared<TickState>();
  SaveTick(p, *lines[0].state);
  lines[0].value = Value(p, without);
  for (int round = 0; round * s.hold < s.maxTicks; ++round) {
    std::vector<Line> next;
    std::unordered_set<uint64_t> seen;
    for (const Line& line : lines) {
      if (without.Teleporters() && NextStepTeleports(*line.state, p)) continue;
      for (const Move& move : Moves(*line.state, s.hold, without)) {
        Line child;
        if (!Play(line, move, s.doomPenalty, without, luckyCells, p, child)) continue;
        if (child.state->game.LevelWon != 0) {
          RestoreTick(*child.state, p);
          run.keys.insert(run.keys.end(), child.keys.begin(), child.keys.end());
          run.readAt.insert(run.readAt.end(), child.readAt.begin(), child.readAt.end());
          std::printf("TOD%s won in %d ticks (%zu keys)\n", p.game.LevelNumber.c_str(), child.ticks,
                      child.keys.size());
          std::fflush(stdout);
          return true;
        }
        if (!seen.insert(Fingerprint(*child.state)).second) continue;
        next.push_back(std::move(child));
      }
    }
    if (next.empty()) break;
    // Places the search has stood on for long count against it, so that a line
    // waiting in vain (enemies below, say) gives way to one that goes elsewhere.
    for (Line& line : next) {
      const GameState& g = line.state->game;
      line.value -= s.stayPenalty * visits[g.PlayerRow * 42 + g.PlayerCol];
    }
    std::sort(next.begin(), next.end(),
              [](const Line& a, const Line& b) { return a.value > b.value; });
    if (next.size() > s.beam) next.resize(s.beam);
    lines = std::move(next);
    std::unordered_set<int> stood;
    for (const Line& line : lines) {
      stood.insert(line.state->game.PlayerRow * 42 + line.state->game.PlayerCol);
    }
    for (double& v : visits) v *= kStayMemory;
    for (int cell : stood) visits[cell] += 1;
    if (s.verbose && round % 50 == 0) {
      const GameState& g = lines[0].state->game;
      std::fprintf(stderr, "round %d ticks %d gold %d value %.0f at %d,%d %c lines %zu\n", round,
                   lines[0].ticks, g.GoldLeft, lines[0].value, g.PlayerRow, g.PlayerCol,
                   static_cast<char>(g.PlayerDir), lines.size());
    }
  }
  return false;
}

// The weights tried in turn on a board when none are given, as prove_levels.sh
// tries them: (penalty for standing still, penalty for a doomed line).
constexpr std::array<std::pair<double, double>, 4> kSettings = {
    {{2, 500}, {0, 0}, {5, 500}, {0.5, 200}}};

int Solve(const std::string& dir, int level, int through, const Search& search, bool ownWeights,
          const std::string& timeOfDay, const std::string& outFile) {
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "qtod_levelsolve: cannot enter %s\n", dir.c_str());
    return 2;
  }
  // Nobody at the keyboard: time passes only in sleeps, a wait for a key ends a line.
  QuietSettings quiet;
  quiet.secondsSinceMidnight = ParseTimeOfDay(timeOfDay);
  auto host = std::make_unique<QuietBackend>(quiet);
  auto start = std::make_unique<Program>();
  Program& p = *start;  // the working program every search node's ticks run on
  p.machine.host = host.get();
  // Start-up as the program does it, with its text lines kept off the terminal.
  Quietly([&] { StartUp(p); });
  // The play session up to the first tick, as the options screen leaves it.
  StartSession(p);
  ResetGame(p);
  char number[3];
  std::snprintf(number, sizeof number, "%02d", level);
  p.game.LevelNumber = number;
  p.game.StartLevel = number;
  LoadLevel(p);
  DrawView(p);
  const double firstTickMs = p.machine.nowMs;
  Keys run;
  while (true) {
    const Withheld& without = search.without;
    if (!without.keys.empty()) {
      const std::string why = NoWinWithout(p, without);
      if (!why.empty()) {
        std::printf("TOD%s: no win without %s: %s\n", p.game.LevelNumber.c_str(),
                    without.keys.c_str(), why.c_str());
        return 1;
      }
    }
    TickState boardStart;
    SaveTick(p, boardStart);
    bool won = false;
    for (size_t k = 0; k < (ownWeights ? 1 : kSettings.size()) && !won; ++k) {
      Search s = search;
      if (!ownWeights) std::tie(s.stayPenalty, s.doomPenalty) = kSettings[k];
      RestoreTick(boardStart, p);
      won = WinBoard(p, s, run);
    }
    if (!won) {
      std::printf("TOD%s: no win found\n", p.game.LevelNumber.c_str());
      return 1;
    }
    if (through < 0 || std::atoi(p.game.LevelNumber.c_str()) == through) break;
    // The level's end and the next board's start, as the play session has them.
    EndLevel(p);
    LoadLevel(p);
    if (p.shell.QuitFlag != 0) {
      std::printf("qtod_levelsolve: no level file left\n");
      return 1;
    }
    DrawView(p);
  }
  return WriteProof(Timeline(run, level, firstTickMs), timeOfDay, outFile) ? 0 : 2;
}

}  // namespace
}  // namespace qtod

int main(int argc, char** argv) {
  std::string dir = ".", out, timeOfDay = "12:00:00";
  int level = -1, through = -1;
  bool ownWeights = false, bad = false;
  qtod::Search search;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--verbose") {
      search.verbose = true;
      continue;
    }
    if (a == "--no-luck") {
      search.without.luck = true;
      continue;
    }
    if (i + 1 >= argc) {
      bad = true;
      break;
    }
    if (a == "--dir")
      dir = argv[++i];
    else if (a == "--level")
      level = std::atoi(argv[++i]);
    else if (a == "--through")
      through = std::atoi(argv[++i]);
    else if (a == "--beam")
      search.beam = std::strtoul(argv[++i], nullptr, 10);
    else if (a == "--ticks")
      search.maxTicks = std::atoi(argv[++i]);
    else if (a == "--hold")
      search.hold = std::atoi(argv[++i]);
    else if (a == "--stay")
      search.stayPenalty = std::atof(argv[++i]), ownWeights = true;
    else if (a == "--doom")
      search.doomPenalty = std::atof(argv[++i]), ownWeights = true;
    else if (a == "--time")
      timeOfDay = argv[++i];
    else if (a == "--out")
      out = argv[++i];
    else if (a == "--without")
      for (const char* k = argv[++i]; *k; ++k)
        search.without.keys += static_cast<char>(std::toupper(static_cast<unsigned char>(*k)));
    else
      bad = true;
  }
  if (bad || level < 0 || level > 99 || through > 99 || out.empty() || search.hold < 1) {
    std::fprintf(stderr,
                 "usage: qtod_levelsolve --dir RUNDIR --level NN --out FILE [--beam N]\n"
                 "       [--ticks N] [--hold N] [--stay PENALTY --doom PENALTY]\n"
                 "       [--without KEYS] [--no-luck] [--through NN] [--time HH:MM:SS]\n"
                 "       [--verbose]\n");
    return 2;
  }
  return qtod::Solve(dir, level, through, search, ownWeights, timeOfDay, out);
}
