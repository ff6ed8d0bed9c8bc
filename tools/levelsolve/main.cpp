// Finds a key timeline that wins a level with the real game rules, for the level
// proofs: the front of the solver library. It starts the program in-process on a
// quiet machine (the same seed and the same ticks as a headless run), has the
// solver win the board, and writes the winning keys as a timeline that the
// headless game replays from the title menu to the level's end; with an --out
// name ending in .rec, as the recording of that headless run.
//
// Usage: qtod_levelsolve [--dir RUNDIR] --level NN --out FILE [--beam N] [--ticks N]
//        [--hold N] [--stay PENALTY --doom PENALTY] [--without KEYS] [--no-luck]
//        [--through NN] [--time HH:MM:SS] [--budget N] [--threads N] [--verbose]
//
// A board is searched first without the wall walk, and with it (unless withheld)
// only when no way on foot is found. Without --stay and --doom each board is searched with the
// settings of prove_levels.sh in their order until one wins it, up to --threads N (default 4) of
// them at once; the first in their order that wins answers. --budget N bounds each search to N
// positions.
//
// --no-luck never takes a bonus or a wall-walk token: the player never stands on
// one, so a proof does not depend on where the random draw put them.
//
// --through NN plays a whole game: after each board won it goes on as the game
// does (the level end, its reward, the next board's start) from the state the
// board left (score, lives, charges, the random generator), until board NN is won,
// and writes one timeline of the whole game. A board it finds no way through (with
// --no-luck, a bonus or token on every way) is given up with D while a life is
// left to spare, up to three times, and searched again with the fresh draw. --time
// sets the clock at start, for the draws; the proof replays with the same --time.
//
// --without KEYS withholds play keys from the search: it never types any of them
// (Z and X dig, T starts the wall walk, 8 2 4 6 5 steer), and F, which no key
// names, keeps the player off every teleporter cell. Before its search the solver
// then looks over the whole board for every cell the player could possibly reach
// so (with the wall walk withheld or refused); when gold or the way out lies
// beyond them it says so and stops: the level's negative proof. Otherwise the
// search runs as usual within its bounds. Exit status 0 with a win, 1 without, 2
// on bad use.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/host.h"
#include "host/quiet_backend.h"
#include "machine/files.h"
#include "machine/keyboard.h"
#include "shell/proof_recording.h"
#include "shell/shell.h"
#include "solver/solver.h"

namespace qtod {
namespace {

// The keys of a whole run, from the first board's first tick, and when each was
// read, in stretches: a new one begins where a board starts again after a life
// given up, since the game throws away the keys typed ahead of that.
struct Keys {
  struct Stretch {
    size_t first = 0;  // index of its first key
    double startMs = 0;
  };
  std::vector<char> keys;
  std::vector<double> readAt;
  std::vector<Stretch> stretches;
};

// A board started again is typed for a little after the machine time of its start,
// so that its first keys come after the game has thrown away the typed-ahead ones
// and before its first tick reads a key.
constexpr double kAfterRestartMs = 5;

std::string Timeline(const Keys& run, int level, double firstTickMs) {
  constexpr double kStartMs = 10000;  // the title menu is up long before this
  std::string out = "{WAIT 10000}P";
  for (int i = 0; i < level; ++i) out += 'S';
  out += 'B';
  double lastTyped = kStartMs;
  for (size_t s = 0; s < run.stretches.size(); ++s) {
    const Keys::Stretch& stretch = run.stretches[s];
    const size_t end = s + 1 < run.stretches.size() ? run.stretches[s + 1].first : run.keys.size();
    SolveAnswer part;
    part.keys.assign(run.keys.begin() + stretch.first, run.keys.begin() + end);
    part.readAtMs.assign(run.readAt.begin() + stretch.first, run.readAt.begin() + end);
    part.startMs = stretch.startMs;
    const double origin =
        kStartMs + (stretch.startMs - firstTickMs) + (s > 0 ? kAfterRestartMs : 0);
    const long wait = static_cast<long>(origin - lastTyped);
    if (wait > 0) out += "{WAIT " + std::to_string(wait) + "}";
    out += AnswerTimeline(part, lastTyped + std::max(wait, 0L), lastTyped);
  }
  // Just after the win, record the state for the proof and leave.
  const double end = kStartMs + (run.readAt.back() - firstTickMs) + 1500;
  out += "{WAIT " + std::to_string(static_cast<long>(end - lastTyped)) + "}";
  out += "{STATE proof.json}{CLOSE}";
  return out;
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
  std::string why;
  if (RecordHeadlessRun(options, outFile, nullptr, why)) return true;
  std::fprintf(stderr, "qtod_levelsolve: %s\n", why.c_str());
  return false;
}

// The wall walk is kept for the boards that need it: a board is searched first
// with T withheld, and with it only when no way on foot is found, so that a
// whole game arrives at such a board with the charges the game gave it.
SolveAnswer SolveKeepingCharges(PlayPart& p, const SolveOptions& options) {
  if (options.withheld.find('T') != std::string::npos) return Solve(p, options);
  SolveOptions onFoot = options;
  onFoot.withheld += 'T';
  const SolveAnswer answer = Solve(p, onFoot);
  return answer.result == SolveResult::kFound ? answer : Solve(p, options);
}

// A board whose draw leaves the search no way (with --no-luck, a bonus or token on
// every way through) is given up with D, as a player may, while a life is left to
// spare: the level starts again from its file with a fresh draw.
constexpr int kGiveUpsPerBoard = 3;

bool GiveUpLife(Program& p, Keys& run) {
  if (p.game.Lives <= 1) return false;
  const double at = p.machine.nowMs;
  PushKeyStroke(p.machine, KeyStroke{static_cast<uint8_t>('D'), 0});
  GameTick(p);
  if (p.game.PlayerDied == 0) return false;
  run.keys.push_back('D');
  run.readAt.push_back(at);
  if (RestartAfterDeath(p) != AfterDeath::kRestarted) return false;
  run.stretches.push_back({run.keys.size(), p.machine.nowMs});
  return true;
}

int SolveBoards(const std::string& dir, int level, int through, const SolveOptions& options,
                const std::string& timeOfDay, const std::string& outFile) {
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "qtod_levelsolve: cannot enter %s\n", dir.c_str());
    return 2;
  }
  // Nobody at the keyboard: time passes only in sleeps.
  QuietSettings quiet;
  quiet.secondsSinceMidnight = ParseTimeOfDay(timeOfDay);
  auto host = std::make_unique<QuietBackend>(quiet);
  auto start = std::make_unique<Program>();
  Program& p = *start;
  p.machine.host = host.get();
  // Start-up as the program does it, with its text lines kept off the terminal.
  p.machine.textToTerminal = false;
  StartUp(p);
  // The options screen's start level goes no higher than the highest level, after
  // which the game goes back to 00: a board past it can neither start a game that
  // the timeline begins nor be reached in a whole game.
  for (const int board : {level, through}) {
    if (board > p.shell.MaxLevel) {
      std::fprintf(stderr, "qtod_levelsolve: board %02d: the game goes back to 00 after %02d\n",
                   board, p.shell.MaxLevel);
      return 2;
    }
  }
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
  run.stretches.push_back({0, firstTickMs});
  int givenUp = 0;
  while (true) {
    const std::string board = p.game.LevelNumber;
    const SolveAnswer answer = SolveKeepingCharges(p, options);
    if (answer.result != SolveResult::kFound && through >= 0 && answer.why.empty() &&
        givenUp < kGiveUpsPerBoard && GiveUpLife(p, run)) {
      ++givenUp;
      std::printf("TOD%s: no win found (%llu positions); a life given up to start it again\n",
                  board.c_str(), static_cast<unsigned long long>(answer.positions));
      std::fflush(stdout);
      continue;
    }
    givenUp = 0;
    if (answer.result != SolveResult::kFound) {
      if (!answer.why.empty()) {
        std::printf("TOD%s: no win without %s: %s\n", board.c_str(), options.withheld.c_str(),
                    answer.why.c_str());
      } else {
        std::printf("TOD%s: no win found (%llu positions)\n", board.c_str(),
                    static_cast<unsigned long long>(answer.positions));
      }
      return 1;
    }
    run.keys.insert(run.keys.end(), answer.keys.begin(), answer.keys.end());
    run.readAt.insert(run.readAt.end(), answer.readAtMs.begin(), answer.readAtMs.end());
    const SolveWeights& w = options.weights[answer.weightsUsed];
    std::printf("TOD%s won in %d ticks (%zu keys, %llu positions, stay %g, doom %g)\n",
                board.c_str(), answer.ticks, answer.keys.size(),
                static_cast<unsigned long long>(answer.positions), w.stayPenalty, w.doomPenalty);
    std::fflush(stdout);
    if (through < 0 || std::atoi(board.c_str()) == through) break;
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
  bool bad = false;
  qtod::SolveOptions options;
  qtod::SolveWeights own;
  bool ownWeights = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (a == "--no-luck") {
      options.noLuck = true;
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
      options.beam = std::strtoul(argv[++i], nullptr, 10);
    else if (a == "--ticks")
      options.maxTicks = std::atoi(argv[++i]);
    else if (a == "--hold")
      options.hold = std::atoi(argv[++i]);
    else if (a == "--budget")
      options.budget = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--threads")
      options.threads = std::atoi(argv[++i]);
    else if (a == "--stay")
      own.stayPenalty = std::atof(argv[++i]), ownWeights = true;
    else if (a == "--doom")
      own.doomPenalty = std::atof(argv[++i]), ownWeights = true;
    else if (a == "--time")
      timeOfDay = argv[++i];
    else if (a == "--out")
      out = argv[++i];
    else if (a == "--without")
      for (const char* k = argv[++i]; *k; ++k)
        options.withheld += static_cast<char>(std::toupper(static_cast<unsigned char>(*k)));
    else
      bad = true;
  }
  // A time the game refuses would make a proof that no --time replays.
  if (bad || level < 0 || level > 99 || through > 99 || out.empty() || options.hold < 1 ||
      options.threads < 1 || !qtod::ValidTimeOfDay(timeOfDay)) {
    std::fprintf(stderr,
                 "usage: qtod_levelsolve [--dir RUNDIR] --level NN --out FILE [--beam N]\n"
                 "       [--ticks N] [--hold N] [--stay PENALTY --doom PENALTY]\n"
                 "       [--without KEYS] [--no-luck] [--through NN] [--time HH:MM:SS]\n"
                 "       [--budget N] [--threads N] [--verbose]\n");
    return 2;
  }
  if (ownWeights) options.weights = {own};
  // The solver works inside the run directory; the proof goes where it was named,
  // from the folder the tool was started in.
  std::error_code ec;
  const std::filesystem::path outPath = std::filesystem::absolute(out, ec);
  if (ec) {
    std::fprintf(stderr, "qtod_levelsolve: cannot name %s from here\n", out.c_str());
    return 2;
  }
  return qtod::SolveBoards(dir, level, through, options, timeOfDay, outPath.string());
}
