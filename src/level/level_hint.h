// A level's hint: a short text beside the level file, TODnn.HNT, that play shows
// to a player who is stuck and presses F1. Most levels have one; a level without a
// hint file simply has no hint.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qtod {

// A hint fits the play view: at most two lines of at most 38 characters.
inline constexpr std::size_t kHintLines = 2;
inline constexpr std::size_t kHintWidth = 38;
// A hint file longer than this is no hint file: it is not read at all.
inline constexpr std::size_t kHintFileBound = 1024;

// "TOD" + the two-character level number + ".HNT".
std::string HintFileName(std::string_view levelNumber);

// The hint lines of a level, read from its hint file: none when the file is
// missing, is no regular file or is larger than kHintFileBound. Each line is cut to
// kHintWidth characters, with trailing blanks removed and any character outside
// printable ASCII shown as a blank; lines after the second, and empty lines at the
// end, are left out.
std::vector<std::string> ReadLevelHint(std::string_view levelNumber);

}  // namespace qtod
