// How promising a position is, and what the board alone tells: the ways from the
// player's cell over a rough map of the moves the rules allow, the cells he could
// ever reach, and whether the wall walk is needed. The board's part of the score
// is cached under a strong key of everything it reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/game_state.h"

namespace qtod {

// What the search may not do: keys it never types, F for the teleporter cells it
// never steps onto, and the bonus and tokens it never takes.
struct Withheld {
  std::string keys;  // upper case
  bool luck = false;
  bool Has(char k) const;
  bool Teleporters() const { return Has('F'); }
  bool WallWalk() const { return Has('T'); }
};

constexpr double kDeadEnd = -1e7;

// The part of a position's score that only the boards, the teleporter table, the
// player's cell and the charges decide.
struct BoardScore {
  int toGold = -1, toExit = -1, toImmediate = -1;  // steps, -1 for none
  bool goldCutOff = false;
  bool wallWalkNeeded = false;  // some gold is reached only with a wall walk
  int holes = 0;
};

// The running hashes of a position's two boards, the shown one and the terrain:
// each is the exclusive-or of a 64-bit mix of every cell's place and tile, so a
// cell that changes changes it by two mixes, and the hashes of a position follow
// from those of another and the cells in which their boards differ.
struct BoardHashes {
  uint64_t shown = 0;
  uint64_t terrain = 0;
  bool operator==(const BoardHashes&) const = default;
};
// Both hashes from every cell.
BoardHashes HashBoards(const LevelState& level);
// The hashes of now's boards, from the hashes of was's: only the cells in which
// the boards differ are mixed out and in.
BoardHashes FollowHashes(const BoardHashes& hashes, const LevelState& was, const LevelState& now);

// A 64-bit key of everything BoardScore reads: the boards by their hashes, the
// rest mixed word by word, so that positions a cell apart get unrelated keys.
uint64_t BoardKey(const PlayPart& p, const BoardHashes& boards);

class ScoreCache {
 public:
  explicit ScoreCache(const Withheld& without) : without_(without) {}
  // The board score of p, whose boards hash to boards.
  const BoardScore& Of(const PlayPart& p, const BoardHashes& boards);

 private:
  const Withheld& without_;
  std::unordered_map<uint64_t, BoardScore> scores_;
};

// The whole score: gold left first, then the way to the next gold or out, a dead
// end (gold or the way out cut off for good) worst of all, near enemies and open
// holes against it.
double Value(const PlayPart& p, const BoardHashes& boards, ScoreCache& cache);

// Says why the level cannot be won without what is withheld, or nothing when the
// whole-board look cannot tell.
std::string NoWinWithoutWithheld(const PlayPart& p, const Withheld& without);

// Where the board's bonus and tokens lie when the search must leave them (row * 42
// + column), and whether one of them has been taken since.
std::vector<int> LuckyCells(const PlayPart& p, const Withheld& without);
bool LuckTaken(const PlayPart& p, const std::vector<int>& cells);

// The duplicate check's key of a position: the player, the enemies, the terrain
// (by its hash).
uint64_t Fingerprint(const LevelState& level, const GameState& game, const BoardHashes& boards);

}  // namespace qtod
