// The editor's keys: its command letters and cursor digits, written here, and its
// tile keys, taken from the tile table. A row of kTiles whose source is the
// editor's keys is placeable by its character and, with a function key, by that
// key too; the checks below keep every tile key clear of the commands.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "level/tiles.h"

namespace qtod::editor_keys {

// The commands of EditorStep and the block command's "current tile" choice ('C').
inline constexpr std::string_view kCommandKeys = " TPEDCBFVHGW";
// The keypad digits that move the cursor ("5" moves nothing and is no key).
inline constexpr std::string_view kCursorKeys = "12346789";
inline constexpr int kFunctionKeys = 10;

constexpr bool IsKeyTile(const TileInfo& t) {
  return t.source == Source::kEditorKey;
}

inline constexpr std::size_t kTileKeyCount = [] {
  std::size_t n = 0;
  for (const TileInfo& t : kTiles) n += IsKeyTile(t);
  return n;
}();

// The tile of each function key F1 to F10, in that order.
inline constexpr std::array<char, kFunctionKeys> kFunctionKeyTileArray = [] {
  std::array<char, kFunctionKeys> tiles{};
  for (const TileInfo& t : kTiles) {
    if (IsKeyTile(t) && t.functionKey >= 1 && t.functionKey <= kFunctionKeys)
      tiles[t.functionKey - 1] = t.character;
  }
  return tiles;
}();
inline constexpr std::string_view kFunctionKeyTiles{kFunctionKeyTileArray.data(), kFunctionKeys};

// Every tile key: those of the function keys in their order, then the letter keys
// in table order.
inline constexpr std::array<char, kTileKeyCount> kTileKeyArray = [] {
  std::array<char, kTileKeyCount> keys{};
  std::size_t i = 0;
  for (char c : kFunctionKeyTileArray) keys[i++] = c;
  for (const TileInfo& t : kTiles) {
    if (IsKeyTile(t) && t.functionKey == 0) keys[i++] = t.character;
  }
  return keys;
}();
inline constexpr std::string_view kTileKeys{kTileKeyArray.data(), kTileKeyCount};

// The keys EditorStep accepts: the commands, the cursor digits and the tile keys.
inline constexpr std::array<char, kCommandKeys.size() + kCursorKeys.size() + kTileKeyCount>
    kStepKeyArray = [] {
      std::array<char, kCommandKeys.size() + kCursorKeys.size() + kTileKeyCount> keys{};
      std::size_t i = 0;
      for (char c : kCommandKeys) keys[i++] = c;
      for (char c : kCursorKeys) keys[i++] = c;
      for (char c : kTileKeyArray) keys[i++] = c;
      return keys;
    }();
inline constexpr std::string_view kStepKeys{kStepKeyArray.data(), kStepKeyArray.size()};

// Each function key places exactly one tile, and only a tile of the editor's keys.
constexpr bool FunctionKeysEachPlaceOneTile() {
  for (int n = 1; n <= kFunctionKeys; ++n) {
    int tiles = 0;
    for (const TileInfo& t : kTiles) tiles += t.functionKey == n;
    if (tiles != 1) return false;
  }
  for (const TileInfo& t : kTiles) {
    if (t.functionKey != 0 && (!IsKeyTile(t) || t.functionKey > kFunctionKeys)) return false;
  }
  return true;
}

// A tile key is a character the editor's key reading can deliver (it upper-cases
// every key, and the space is a command) that no command or cursor key takes.
constexpr bool TileKeysAreFree() {
  for (char c : kTileKeys) {
    if (c <= ' ' || c > '~' || (c >= 'a' && c <= 'z')) return false;
    if (kCommandKeys.find(c) != std::string_view::npos) return false;
    if (kCursorKeys.find(c) != std::string_view::npos) return false;
  }
  return true;
}

static_assert(FunctionKeysEachPlaceOneTile(),
              "every function key F1 to F10 places exactly one tile of the editor's keys");
static_assert(TileKeysAreFree(), "a tile the editor's keys place has a key a command takes");

}  // namespace qtod::editor_keys
