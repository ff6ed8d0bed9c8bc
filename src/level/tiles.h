// The tiles of a board, one row each: the character a level file holds, the name
// the editor's legend shows (none for a tile the editor cannot place), the top-left
// pixel of its square on the sprite sheet, and the movement classes the rules give
// its true terrain. A new tile is one row here, one square on the sheet, and the
// rules that are really new.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qtod {

// Movement classes, as bits.
enum TileClass : uint8_t {
  kBlocks = 1,         // cannot be entered from any side
  kFooting = 2,        // a figure directly above stands on it
  kHolds = 4,          // a figure inside hangs or clings there
  kClimbable = 8,      // a figure inside can go up
  kLeavableDown = 16,  // a figure inside can go down
  kDeadly = 32,        // a figure inside dies
};

struct TileInfo {
  char character;
  std::string_view legendName;  // 11 characters, or empty
  int sheetX;                   // its square on the sprite sheet
  int sheetY;
  uint8_t classes;
};

inline constexpr std::array<TileInfo, 17> kTiles{{
    {'.', "   Blank   ", 304, 192, kLeavableDown},
    {'!', " Dig. Wall ", 280, 184, kBlocks | kFooting},
    {'@', " Sol. Wall ", 272, 184, kBlocks | kFooting},
    {'#', "  Ladder   ", 288, 184, kFooting | kHolds | kClimbable | kLeavableDown},
    {'$', "Exit Ladder", 296, 184, kFooting | kHolds | kClimbable | kLeavableDown},
    {'%', "  Catwalk  ", 304, 184, kHolds | kLeavableDown},
    {'*', "  Player   ", 272, 192, 0},
    {'(', "   Enemy   ", 280, 192, 0},
    {'&', "   Death   ", 296, 192, kLeavableDown | kDeadly},
    {'^', "   Gold    ", 288, 192, kLeavableDown},
    {'I', "Invis. Wall", 312, 160, kBlocks | kFooting},
    {'A', " Fake Wall ", 288, 160, kLeavableDown},
    {'R', "Immed. Exit", 304, 160, kLeavableDown},
    {'F', "", 296, 160, 0},              // teleporter: cannot be left downward
    {'X', "", 304, 192, kLeavableDown},  // a dug hole, shown as Blank
    {'T', "", 312, 184, kLeavableDown},
    {'+', "", 312, 192, kLeavableDown},
}};

// The classes of every character, 0 for one that is no tile.
inline constexpr std::array<uint8_t, 256> kTileClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (const TileInfo& t : kTiles) classes[static_cast<unsigned char>(t.character)] = t.classes;
  return classes;
}();

constexpr bool HasClass(char tile, TileClass c) {
  return (kTileClasses[static_cast<unsigned char>(tile)] & c) != 0;
}

// The row of a tile character, or nullptr.
constexpr const TileInfo* FindTile(char tile) {
  for (const TileInfo& t : kTiles)
    if (t.character == tile) return &t;
  return nullptr;
}

}  // namespace qtod
