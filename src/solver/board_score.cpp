// The position score and the whole-board looks of the solver.
#include "solver/board_score.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>

#include "game/tile_classes.h"
#include "level/tiles.h"

namespace qtod {

bool Withheld::Has(char k) const {
  return keys.find(static_cast<char>(std::toupper(static_cast<unsigned char>(k)))) !=
         std::string::npos;
}

namespace {

char Terrain(const PlayPart& p, int r, int c) {
  if (r < 1 || r > 40 || c < 1 || c > 40) return tile::kSolWall;
  return p.level.TerrainBoard[r][c];
}

// A bonus or a wall-walk token that the search must leave where it lies.
bool Lucky(const PlayPart& p, const Withheld& without, int r, int c) {
  if (!without.luck) return false;
  const char shown = p.level.Board[r][c];
  return shown == tile::kBonus || shown == tile::kWallWalkToken;
}

// A teleporter's partner cell, or none.
bool Partner(const PlayPart& p, int r, int c, int& pr, int& pc) {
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

void Distances(const PlayPart& p, const Withheld& without, DistanceMap& dist) {
  dist.fill(-1);
  // A shortest-path search: the nearest cell not yet settled comes first, so each
  // cell is settled once, at its least distance. Entries are (distance, layer
  // offset + cell); one that a shorter way overtook is passed over.
  // Cells only passed while falling count for the gold in them, but the search
  // goes on from the cells a figure stops in.
  DistanceMap passedOnly;
  passedOnly.fill(-1);
  using Entry = std::pair<int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> todo;
  int layer = 0;
  auto reach = [&](int r, int c, int d) {
    const int at = layer + r * 42 + c;
    if (dist[at] < 0 || dist[at] > d) {
      dist[at] = d;
      todo.push({d, at});
    }
  };
  // Falls on from a cell until something holds the figure; cells passed count too.
  auto settle = [&](int r, int c, int d, bool dug) {
    if (Terrain(p, r, c) == tile::kDeath || Lucky(p, without, r, c)) return;
    if (dug) {
      if (IsFooting(Terrain(p, r + 1, c))) return;  // stuck in its own hole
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
      const bool supported = IsHolding(t) || IsFooting(Terrain(p, r + 1, c));
      if (supported || !IsLeavableDownward(t) || IsBlocking(Terrain(p, r + 1, c))) break;
      int& passed = passedOnly[layer + r * 42 + c];  // passed on the way down
      if (passed < 0 || passed > d) passed = d;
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
  todo.push({0, r0 * 42 + c0});
  while (!todo.empty()) {
    const auto [d, at] = todo.top();
    todo.pop();
    if (d != dist[at]) continue;
    layer = at >= kLayer ? kLayer : 0;
    const int r = (at - layer) / 42, c = (at - layer) % 42;
    if (layer == 0 && canWallWalk &&
        (IsHolding(Terrain(p, r, c)) || IsFooting(Terrain(p, r + 1, c)))) {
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
    const bool supported = IsHolding(own) || IsFooting(Terrain(p, r + 1, c));
    if (!supported) {
      if (IsLeavableDownward(own) && !IsBlocking(Terrain(p, r + 1, c))) {
        settle(r + 1, c, d + 1, false);
      }
      continue;
    }
    for (int dc : {-1, 1}) {
      if (c + dc < 1 || c + dc > 40) continue;
      if (!IsBlocking(Terrain(p, r, c + dc))) settle(r, c + dc, d + 1, false);
      const char side = p.level.Board[r][c + dc];
      const char below = p.level.Board[r + 1][c + dc];
      const bool dig = !without.Has(dc < 0 ? 'Z' : 'X');
      if (dig && CanDigBelow(side, below)) settle(r + 1, c + dc, d + 10, true);
    }
    if (IsClimbable(own) && r > 1 && !IsBlocking(Terrain(p, r - 1, c))) {
      settle(r - 1, c, d + 1, false);
    }
    if (IsLeavableDownward(own) && r < 40 && !IsBlocking(Terrain(p, r + 1, c))) {
      settle(r + 1, c, d + 1, false);
    }
  }
  for (size_t i = 0; i < dist.size(); ++i) {
    if (passedOnly[i] >= 0 && (dist[i] < 0 || passedOnly[i] < dist[i])) dist[i] = passedOnly[i];
  }
}

BoardScore ScoreBoard(const PlayPart& p, const Withheld& without) {
  DistanceMap dist;
  Distances(p, without, dist);
  BoardScore s;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) {
      const int d0 = dist[r * 42 + c], d1 = dist[kLayer + r * 42 + c];
      const int d = d0 >= 0 ? d0 : d1;  // the wall walk only for what nothing else reaches
      const char t = Terrain(p, r, c);
      if (p.level.Board[r][c] == tile::kGold) {
        if (d0 < 0) s.wallWalkNeeded = true;
        if (d < 0)
          s.goldCutOff = true;
        else if (s.toGold < 0 || d < s.toGold)
          s.toGold = d;
      }
      if (r == 1 && t == tile::kExitLadder && d >= 0 && (s.toExit < 0 || d < s.toExit)) {
        s.toExit = d;
      }
      if (t == tile::kImmedExit && d >= 0 && (s.toImmediate < 0 || d < s.toImmediate)) {
        s.toImmediate = d;
      }
      if (t == tile::kHole) ++s.holes;
    }
  }
  return s;
}

constexpr uint64_t kPrime1 = 0x9e3779b185ebca87ull;
constexpr uint64_t kPrime2 = 0xc2b2ae3d27d4eb4full;
constexpr uint64_t kPrime3 = 0x165667b19e3779f9ull;

constexpr uint64_t Rotate(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

constexpr uint64_t Round(uint64_t lane, uint64_t word) {
  return Rotate(lane + word * kPrime2, 31) * kPrime1;
}

// Folds bytes into a 64-bit key on four independent lanes (so the multiplies
// overlap), every word multiplied, rotated and multiplied again, and the lanes
// avalanched together at the end: a board a cell apart gives an unrelated key.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t lane[4] = {seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1};
  size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    for (int k = 0; k < 4; ++k) {
      uint64_t w;
      std::memcpy(&w, bytes + i + 8 * k, 8);
      lane[k] = Round(lane[k], w);
    }
  }
  uint64_t h = Rotate(lane[0], 1) + Rotate(lane[1], 7) + Rotate(lane[2], 12) + Rotate(lane[3], 18);
  for (int k = 0; k < 4; ++k) h = (h ^ Round(0, lane[k])) * kPrime1 + kPrime3;
  for (; i < size; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, bytes + i, std::min<size_t>(8, size - i));
    h = Rotate(h ^ Round(0, w), 27) * kPrime1 + kPrime3;
  }
  h ^= size;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}

// A cell's share of a board hash: its place in the grid, its tile and the board
// (0 shown, 1 terrain) through a full 64-bit mix, so that every share looks
// independent of every other.
uint64_t CellShare(int board, size_t cell, char tile) {
  uint64_t x =
      ((static_cast<uint64_t>(board) << 20) | (cell << 8) | static_cast<uint8_t>(tile)) + 1;
  x *= kPrime1;
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

uint64_t HashBoard(int board, const BoardGrid& grid) {
  const char* cells = grid[0].data();
  uint64_t h = 0;
  for (size_t i = 0; i < sizeof grid; ++i) h ^= CellShare(board, i, cells[i]);
  return h;
}

// Mixes out of h the cells of was that now holds otherwise, and mixes in now's.
// Most steps change no cell: one comparison of the whole boards tells; otherwise
// the rows are compared, and the cells of the rows that differ.
uint64_t FollowBoard(uint64_t h, int board, const BoardGrid& was, const BoardGrid& now) {
  if (std::memcmp(&was, &now, sizeof was) == 0) return h;
  for (size_t r = 0; r < was.size(); ++r) {
    if (std::memcmp(was[r].data(), now[r].data(), was[r].size()) == 0) continue;
    for (size_t c = 0; c < was[r].size(); ++c) {
      if (was[r][c] == now[r][c]) continue;
      const size_t cell = r * was[r].size() + c;
      h ^= CellShare(board, cell, was[r][c]) ^ CellShare(board, cell, now[r][c]);
    }
  }
  return h;
}

}  // namespace

BoardHashes HashBoards(const LevelState& level) {
  return {HashBoard(0, level.Board), HashBoard(1, level.TerrainBoard)};
}

BoardHashes FollowHashes(const BoardHashes& hashes, const LevelState& was, const LevelState& now) {
  return {FollowBoard(hashes.shown, 0, was.Board, now.Board),
          FollowBoard(hashes.terrain, 1, was.TerrainBoard, now.TerrainBoard)};
}

uint64_t BoardKey(const PlayPart& p, const BoardHashes& boards) {
  const LevelState& l = p.level;
  // All of it in one run of words, the last of them filled out with zeros.
  struct {
    uint64_t shown, terrain;
    decltype(l.TeleporterCol) cols;
    decltype(l.TeleporterRow) rows;
    int16_t rest[6];
  } key{boards.shown,
        boards.terrain,
        l.TeleporterCol,
        l.TeleporterRow,
        {p.game.PlayerRow, p.game.PlayerCol, p.game.WallWalks, l.NoWallWalk, 0, 0}};
  static_assert(sizeof key == 2 * 8 + 2 * sizeof l.TeleporterCol + 6 * 2, "no padding to hash");
  return HashBytes(&key, sizeof key, 1);
}

const BoardScore& ScoreCache::Of(const PlayPart& p, const BoardHashes& boards) {
  const uint64_t key = BoardKey(p, boards);
  auto found = scores_.find(key);
  if (found == scores_.end()) found = scores_.emplace(key, ScoreBoard(p, without_)).first;
  return found->second;
}

double Value(const PlayPart& p, const BoardHashes& boards, ScoreCache& cache) {
  const GameState& g = p.game;
  if (g.LevelWon != 0) return 1e9;
  const BoardScore& s = cache.Of(p, boards);
  double v = kDeadEnd;
  if (!s.goldCutOff && s.toExit >= 0) {
    v = g.GoldLeft > 0 ? -(g.GoldLeft * 300.0) - s.toGold - 40 : -s.toExit;
  }
  if (s.toImmediate >= 0) v = std::max(v, -(g.GoldLeft * 300.0) - s.toImmediate);
  v -= 3.0 * s.holes;  // open holes cut the walkways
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

namespace {

// Every cell a player could possibly reach without what is withheld, searched
// over the whole board. It errs on the side of reaching: exit ladders count as
// climbable, a catwalk may catch anyone, enemies stop no one and, unless both dig
// keys are withheld, any brick may be an open hole or a floor. Only walls, death
// and withheld teleporters stop the player; the wall walk must be withheld or
// refused, since it passes anything.
using CellSet = std::array<bool, 42 * 42>;

CellSet Reachable(const PlayPart& p, const Withheld& without) {
  const bool dig = !(without.Has('Z') && without.Has('X'));
  CellSet seen{};
  std::vector<int> todo;
  auto enterable = [&](int r, int c) {
    const char t = Terrain(p, r, c);
    if (r < 1 || r > 40 || c < 1 || c > 40 || t == tile::kDeath) return false;
    if (t == tile::kTeleporter && without.Teleporters()) return false;
    return !IsBlocking(t) || (dig && t == tile::kDigWall);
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
    if (IsHolding(own) || IsFooting(Terrain(p, r + 1, c))) {
      for (int dc : {-1, 1}) {
        if (enterable(r, c + dc)) visit(r, c + dc);
      }
      if (IsClimbable(own) && enterable(r - 1, c)) visit(r - 1, c);
    }
    if (IsLeavableDownward(own) && enterable(r + 1, c)) visit(r + 1, c);
  }
  return seen;
}

}  // namespace

std::string NoWinWithoutWithheld(const PlayPart& p, const Withheld& without) {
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

std::vector<int> LuckyCells(const PlayPart& p, const Withheld& without) {
  std::vector<int> cells;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) {
      if (Lucky(p, without, r, c)) cells.push_back(r * 42 + c);
    }
  }
  return cells;
}

bool LuckTaken(const PlayPart& p, const std::vector<int>& cells) {
  for (int at : cells) {
    const char shown = p.level.Board[at / 42][at % 42];
    if (shown != tile::kBonus && shown != tile::kWallWalkToken) return true;
  }
  return false;
}

uint64_t Fingerprint(const LevelState& level, const GameState& game, const BoardHashes& boards) {
  std::array<int16_t, 5 + 4 * kEnemySlots> figures{};
  size_t n = 0;
  for (int16_t v : {game.PlayerRow, game.PlayerCol, static_cast<int16_t>(game.PlayerDir),
                    game.GoldLeft, game.WallWalks}) {
    figures[n++] = v;
  }
  for (int k = 1; k <= level.EnemyCount && k <= kEnemySlots; ++k) {
    const EnemyRecord& e = level.EnemyTable[k];
    figures[n++] = static_cast<int16_t>(e.Row * 64 + e.Col);
    figures[n++] = static_cast<int16_t>(e.Dir);
    figures[n++] = static_cast<int16_t>(e.Alive);
    figures[n++] = static_cast<int16_t>(e.RespawnTimer);
  }
  return HashBytes(&boards.terrain, sizeof boards.terrain,
                   HashBytes(figures.data(), n * sizeof(int16_t), 0));
}

}  // namespace qtod
