// The shell's program-wide variables: the saved lock states, the page windows, the
// command line, the title colour, the highest level and the quit flag.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qtod {

struct ShellState {
  int16_t SavedInsert = 0;
  int16_t SavedCapsLock = 0;
  int16_t SavedNumLock = 0;
  int16_t SavedScrollLock = 0;
  std::array<int16_t, 4> PageTop{0, 1, 11, 21};  // entries 1..3
  std::string CommandLine;
  int16_t TitleColour = 1;
  int16_t MaxLevel = 0;
  int16_t QuitFlag = 0;
};

}  // namespace qtod
