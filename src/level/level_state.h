// The level's shared data: the shown board and the true terrain, both with their
// frame of solid wall, the teleporter table, the enemy table and the level flag.
#pragma once

#include <array>
#include <cstdint>

namespace qtod {

// 42 by 42 cells, [row][column]; rows and columns 1 to 40 hold the level.
using BoardGrid = std::array<std::array<char, 42>, 42>;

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
