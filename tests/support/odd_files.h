// Odd entries standing where the game expects a data file: a device (a link to
// /dev/zero, which never ends), a FIFO (which no program writes to) and a folder.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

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

namespace qtod::testing {

// Odd entries under a name a writer is to fill: a character device node made in
// the test's own folder (never one of the machine's), a FIFO, a link to either
// (the node then stands beside it as NAME.node) and a folder.
enum class OddTarget { Device, Fifo, LinkToDevice, LinkToFifo, Folder };

inline constexpr OddTarget kOddTargets[] = {OddTarget::Device, OddTarget::Fifo,
                                            OddTarget::LinkToDevice, OddTarget::LinkToFifo,
                                            OddTarget::Folder};

struct OddTargetLook {
  const char* name;  // for the test's messages
  const char* kind;  // what the writer's message calls it
  bool link;
};

inline OddTargetLook Look(OddTarget target) {
  switch (target) {
    case OddTarget::Device:
      return {"a device node", "a character device", false};
    case OddTarget::Fifo:
      return {"a FIFO", "a FIFO", false};
    case OddTarget::LinkToDevice:
      return {"a link to a device node", "a character device", true};
    case OddTarget::LinkToFifo:
      return {"a link to a FIFO", "a FIFO", true};
    case OddTarget::Folder:
      return {"a folder", "a folder", false};
  }
  return {"?", "?", false};
}

// The node itself: path, or for a link the NAME.node it leads to.
inline std::filesystem::path OddNode(const std::filesystem::path& path, OddTarget target) {
  return Look(target).link ? std::filesystem::path(path.string() + ".node") : path;
}

// Makes the odd target at path; false when the system does not let this test make a
// device node. The node is a copy of the null device's: a writer that took it for a
// file would still do no harm.
inline bool MakeOddTarget(const std::filesystem::path& path, OddTarget target) {
  const std::filesystem::path node = OddNode(path, target);
  bool made = true;
  switch (target) {
    case OddTarget::Device:
    case OddTarget::LinkToDevice:
      made = ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
      break;
    case OddTarget::Fifo:
    case OddTarget::LinkToFifo:
      made = ::mkfifo(node.c_str(), 0644) == 0;
      break;
    case OddTarget::Folder:
      made = std::filesystem::create_directory(node);
      break;
  }
  if (made && Look(target).link) std::filesystem::create_symlink(node.filename(), path);
  return made;
}

// Whether the odd target still stands as it was made, nothing put in its place.
inline bool OddTargetIntact(const std::filesystem::path& path, OddTarget target) {
  struct stat st;
  if (Look(target).link && (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))) {
    return false;
  }
  if (::lstat(OddNode(path, target).c_str(), &st) != 0) return false;
  switch (target) {
    case OddTarget::Device:
    case OddTarget::LinkToDevice:
      return S_ISCHR(st.st_mode);
    case OddTarget::Fifo:
    case OddTarget::LinkToFifo:
      return S_ISFIFO(st.st_mode);
    case OddTarget::Folder:
      return S_ISDIR(st.st_mode) && std::filesystem::is_empty(path);
  }
  return false;
}

}  // namespace qtod::testing
