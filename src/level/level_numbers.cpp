// Level numbers: the two-character texts "00" to "99" that name the level files,
// counted up with a digit carry.
#include "level/level.h"

namespace qtod {

std::string LevelFileName(std::string_view levelNumber) {
  return "TOD" + std::string(levelNumber) + ".SCR";
}

// The units digit goes up by one; past 9 it becomes 0 and the tens digit goes up;
// a tens digit past 9 becomes 0, so "99" is followed by "00". A text that is not
// two digits (which no caller makes) is followed by "00", so the count always
// comes back to real level numbers.
std::string NextLevelNumber(std::string_view levelNumber) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (levelNumber.size() != 2 || !isDigit(levelNumber[0]) || !isDigit(levelNumber[1])) {
    return "00";
  }
  std::string next(levelNumber);
  if (++next[1] > '9') {
    next[1] = '0';
    if (++next[0] > '9') next[0] = '0';
  }
  return next;
}

}  // namespace qtod
