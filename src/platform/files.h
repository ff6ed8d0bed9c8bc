// File services of the host: names are matched without regard to case, as the
// game's platform did, so TOD05.SCR finds tod05.scr.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qtod {

// The path of an existing entry in the working directory (or the directory part
// of name) whose name matches name without regard to case; name itself when none.
std::string ResolveFileName(std::string_view name);
// True when the file can be opened for reading.
bool HostFileReadable(std::string_view name);
// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(std::string_view name, std::vector<uint8_t>& out);
// Writes a whole file safely: a new file beside the old one, put in its place only
// once it is complete. Throws BasicError on failure; the old file is then intact.
void WriteWholeFile(std::string_view name, std::string_view data);

}  // namespace qtod
