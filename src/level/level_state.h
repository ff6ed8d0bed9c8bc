// The level's shared data: the shown board and the true terrain, both with their
// frame of solid wall, the teleporter table, the enemy table and the level flag.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace qtod {

// The board's geometry, the one place it is written. The level is kBoardSize by
// kBoardSize cells, rows and columns 1 to kBoardSize, row 1 at the top and column 1
// at the left; a frame of solid wall lies around it, rows and columns 0 and
// kBoardFrame, so a test one cell beyond the level meets a wall.
inline constexpr int kBoardSize = 40;
inline constexpr int kBoardFrame = kBoardSize + 1;
inline constexpr int kBoardGridSize = kBoardSize + 2;

// kBoardGridSize by kBoardGridSize cells, [row][column], the frame included.
using BoardGrid = std::array<std::array<char, kBoardGridSize>, kBoardGridSize>;

// Whether a cell lies on the level, inside the frame: column, then row.
constexpr bool IsOnLevel(int column, int row) {
  // 1 to kBoardSize each, as one unsigned test apiece.
  return static_cast<unsigned>(column - 1) < kBoardSize &&
         static_cast<unsigned>(row - 1) < kBoardSize;
}

// Whether a cell lies on the grid, the frame included: column, then row.
constexpr bool IsOnGrid(int column, int row) {
  return column >= 0 && column <= kBoardFrame && row >= 0 && row <= kBoardFrame;
}

// The direction of a figure, kept from tick to tick, by the letters the game has
// always used for it; the state dump shows the letter.
enum class Direction : char {
  kLeft = 'L',
  kRight = 'R',
  kUp = 'U',
  kDown = 'D',
  kStand = 'S',
};

struct EnemyRecord {
  int16_t Col = 0;
  int16_t Row = 0;
  int16_t PrevCol = 0;
  int16_t PrevRow = 0;
  Direction Dir = Direction::kStand;
  char Alive = 'Y';
  int16_t RespawnTimer = 0;
};

// Every field of a EnemyRecord under its own name, in order, for the state dump and
// the tests' reader of it: f(name, field) for each. A field added to the struct
// gets its line here (a test holds the count of lines to the struct's fields).
template <class S, class F>
requires std::is_same_v<std::remove_const_t<S>, EnemyRecord>
void VisitFields(S& e, F&& f) {
  f("Col", e.Col);
  f("Row", e.Row);
  f("PrevCol", e.PrevCol);
  f("PrevRow", e.PrevRow);
  f("Dir", e.Dir);
  f("Alive", e.Alive);
  f("RespawnTimer", e.RespawnTimer);
}

constexpr int kTeleporterSlots = 20;
constexpr int kEnemySlots = 6;

struct LevelState {
  BoardGrid Board{};
  BoardGrid TerrainBoard{};
  std::array<int16_t, kTeleporterSlots + 1> TeleporterCol{};  // slots 1..20
  std::array<int16_t, kTeleporterSlots + 1> TeleporterRow{};
  int16_t NoWallWalk = 0;
  std::array<EnemyRecord, kEnemySlots + 1> EnemyTable{};  // slots 1..6
  int16_t EnemyCount = 0;
};

// Every field of a LevelState under its own name, in order, for the state dump and
// the tests' reader of it: f(name, field) for each. A field added to the struct
// gets its line here (a test holds the count of lines to the struct's fields).
template <class S, class F>
requires std::is_same_v<std::remove_const_t<S>, LevelState>
void VisitFields(S& l, F&& f) {
  f("Board", l.Board);
  f("TerrainBoard", l.TerrainBoard);
  f("TeleporterCol", l.TeleporterCol);
  f("TeleporterRow", l.TeleporterRow);
  f("NoWallWalk", l.NoWallWalk);
  f("EnemyTable", l.EnemyTable);
  f("EnemyCount", l.EnemyCount);
}

}  // namespace qtod
