// Odd entries standing where the game expects a data file: a device (a link to
// /dev/zero, which never ends), a FIFO (which no program writes to) and a folder.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace qtod::testing {

enum class OddEntry { Device, Fifo, Folder };

inline constexpr OddEntry kOddEntries[] = {OddEntry::Device, OddEntry::Fifo, OddEntry::Folder};

inline std::string OddName(OddEntry kind) {
  switch (kind) {
    case OddEntry::Device:
      return "a link to /dev/zero";
    case OddEntry::Fifo:
      return "a FIFO";
    case OddEntry::Folder:
      return "a folder";
  }
  return "?";
}

// Puts the odd entry at path, in place of whatever stood there.
inline void MakeOddEntry(const std::filesystem::path& path, OddEntry kind) {
  std::filesystem::remove_all(path);
  switch (kind) {
    case OddEntry::Device:
      std::filesystem::create_symlink("/dev/zero", path);
      break;
    case OddEntry::Fifo:
      ::mkfifo(path.c_str(), 0644);
      break;
    case OddEntry::Folder:
      std::filesystem::create_directory(path);
      break;
  }
}

}  // namespace qtod::testing
