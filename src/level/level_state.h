// The level's shared data: the shown board and the true terrain, both with their
// frame of solid wall, the teleporter table, the enemy table and the level flag.
#pragma once

#include <array>
#include <cstdint>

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
  return column >= 1 && column <= kBoardSize && row >= 1 && row <= kBoardSize;
}

// Whether a cell lies on the grid, the frame included: column, then row.
constexpr bool IsOnGrid(int column, int row) {
  return column >= 0 && column <= kBoardFrame && row >= 0 && row <= kBoardFrame;
}

struct EnemyRecord {
  int16_t Col = 0;
  int16_t Row = 0;
  int16_t PrevCol = 0;
  int16_t PrevRow = 0;
  char Dir = 'S';
  char Alive = 'Y';
  int16_t RespawnTimer = 0;
};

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

}  // namespace qtod
