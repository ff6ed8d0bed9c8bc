// Level data routines: level numbers and file names, and the level file reader and
// writer shared by play and the editor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "level/level_state.h"

namespace qtod {

// "TOD" + the two-character level number + ".SCR".
std::string LevelFileName(std::string_view levelNumber);
// Adds one to a two-digit level number with the digit carry ("09" -> "10", "99" -> "00").
std::string NextLevelNumber(std::string_view levelNumber);

// What a level file holds, as read: 40 rows of exactly 40 characters (short rows
// padded with spaces), the 20 teleporter slots and the flag.
struct LevelFileData {
  std::array<std::string, kBoardSize + 1> rows{};  // rows 1..kBoardSize
  std::array<int16_t, kTeleporterSlots + 1> teleporterCol{};
  std::array<int16_t, kTeleporterSlots + 1> teleporterRow{};
  int16_t noWallWalk = 0;
  bool oldForm = false;  // the file ended after its 40 rows
};

// The largest level file the game reads. A level the editor writes is under 2 KB;
// anything past this bound is damaged data, however it goes on.
inline constexpr std::size_t kLevelFileBound = 64 * 1024;

// Reads a level file. Throws BasicError on a damaged or unreadable file (error 7
// for one larger than kLevelFileBound).
LevelFileData ReadLevelFile(std::string_view name);
// What a level file written now from the level would hold: Board rows 1..40, the
// teleporter table and NoWallWalk.
LevelFileData LevelFileDataOf(const LevelState& level);
// Writes Board rows 1..40, the teleporter table and NoWallWalk. The old file stays
// whole until the new one is complete. Throws BasicError on failure.
void WriteLevelFile(const LevelState& level, std::string_view name);

}  // namespace qtod
