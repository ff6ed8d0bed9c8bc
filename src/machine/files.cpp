// File services of the host: names found without regard to case (the game's files
// are named in upper case, the host's file system tells case apart), bounded reads
// of regular files, and the safe whole-file write that never leaves a half-written
// file in place of a good one.
#include "machine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "machine/errors.h"

namespace qtod {

namespace {

// A chain of symbolic links longer than this is taken for a loop.
constexpr int kMaxLinkHops = 40;

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Names may arrive with the character 0 the game's callers append; it ends the name.
std::string_view CutAtNul(std::string_view name) {
  std::size_t end = name.find('\0');
  return end == std::string_view::npos ? name : name.substr(0, end);
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The directory part of a path with its slash ("" for the working directory), and
// the name after it.
std::string DirectoryPart(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BasePart(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* DirectoryOrHere(const std::string& dirPart) {
  return dirPart.empty() ? "." : dirPart.c_str();
}

// Opens a regular file for reading, or gives -1. The name is looked at before it
// is opened, so a device is never opened at all; the open itself does not wait
// (a FIFO put in its place meanwhile), and what was opened is looked at again.
int OpenRegular(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The error number the game's platform gives for a failed write.
int WriteErrorNumber(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
    case ELOOP:
      return kErrPathAccess;
    default:
      return kErrDeviceIO;
  }
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file a save writes: the name itself, or, through a chain of symbolic links,
// the name the last link gives, whether that file exists yet or not.
bool FollowLinks(std::string path, std::string& target) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = path;
      return true;
    }
    std::vector<char> to(static_cast<std::size_t>(std::max<off_t>(st.st_size, PATH_MAX)) + 1);
    ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= to.size()) return false;
    std::string next(to.data(), static_cast<std::size_t>(n));
    // A relative link names its file from the link's own directory.
    path = next.front() == '/' ? next : DirectoryPart(path) + next;
  }
  return false;
}

// The new contents of a save go to ".NAME.new<program id>-<attempt>" beside NAME.
std::string TemporaryPrefix(const std::string& base) {
  return "." + base + ".new";
}

// The program id in the name of a save's temporary file (".NAME.new<id>-<attempt>",
// NAME not empty), or -1 when the name is not one.
long TemporaryOwner(std::string_view entry) {
  if (entry.size() < 2 || entry.front() != '.') return -1;
  const std::size_t mark = entry.rfind(".new");
  if (mark == std::string_view::npos || mark < 2) return -1;
  entry.remove_prefix(mark + 4);
  const std::size_t dash = entry.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 10 || dash + 1 == entry.size()) {
    return -1;
  }
  long pid = 0;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (i == dash) continue;
    if (entry[i] < '0' || entry[i] > '9') return -1;
    if (i < dash) pid = pid * 10 + (entry[i] - '0');
  }
  return pid;
}

// Whether another running program may still be writing a temporary file it made.
bool OwnerMayBeSaving(long pid) {
  if (pid <= 0 || pid > INT_MAX || pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Removes from the folder the regular files whose names pass `wanted` and are the
// temporary files of saves whose programs are gone.
template <typename Wanted>
void RemoveTemporariesOfGoneSaves(const std::string& folder, Wanted&& wanted) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    const long owner = TemporaryOwner(name);
    if (owner >= 0 && wanted(name) && !OwnerMayBeSaving(owner)) stale.emplace_back(name);
  }
  for (const std::string& name : stale) {
    struct stat st;
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode)) {
      ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
  }
  ::closedir(dir);
}

// Why a write did not happen: the game's error number and, for the player, the reason.
struct WriteFailure {
  int errorNumber = 0;
  std::string why;
};

// What stands under a name that no writer may put a file in place of.
const char* KindOfNonFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Whether the target may be written: a new name or a regular file. Anything else
// (a device, a FIFO, a socket, a folder) is refused, so no writer ever renames its
// file over it.
bool TargetMayBeReplaced(const std::string& name, const std::string& target,
                         WriteFailure& failure) {
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  failure.errorNumber = kErrPathAccess;
  failure.why = (target == name ? std::string("it is ") : "it leads to " + target + ", ") +
                KindOfNonFile(st.st_mode) + ", not a regular file";
  return false;
}

bool Fail(WriteFailure& failure, int err) {
  failure.errorNumber = WriteErrorNumber(err);
  failure.why = std::strerror(err);
  return false;
}

// Whether a write waits until its bytes are on the disk: a level save does, so a
// crash right after it keeps the new level; the host's outputs need not.
enum class Durability { Synced, Unsynced };

// The safe write itself, to the name as given.
bool WriteFileSafely(const std::string& name, std::string_view data, Durability durability,
                     WriteFailure& failure) {
  const bool synced = durability == Durability::Synced;
  if (name.empty()) return Fail(failure, ENOENT);
  std::string target;
  if (!FollowLinks(name, target)) {
    failure.errorNumber = kErrPathAccess;
    failure.why = "its symbolic links lead nowhere (a loop, or a link that cannot be read)";
    return false;
  }
  const std::string dirPart = DirectoryPart(target);
  const std::string base = BasePart(target);
  if (base.empty()) return Fail(failure, EISDIR);
  if (!TargetMayBeReplaced(name, target, failure)) return false;
  const std::string prefix = TemporaryPrefix(base);
  RemoveTemporariesOfGoneSaves(
      dirPart, [&](std::string_view entry) { return entry.substr(0, prefix.size()) == prefix; });

  // The new contents go to a fresh file beside the target (same directory, so the
  // rename below cannot cross file systems). It keeps the old file's permissions.
  mode_t mode = 0666;
  bool keepMode = false;
  struct stat old;
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 0777;
    keepMode = true;
  }
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dirPart + prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return Fail(failure, errno);
  }
  if (fd < 0) return Fail(failure, EEXIST);

  int err = 0;
  if (keepMode && ::fchmod(fd, mode) != 0) err = errno;
  if (err == 0 && !WriteAll(fd, data)) err = errno;
  if (err == 0 && synced && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  // Looked at once more just before the rename: what came under the name meanwhile
  // is not replaced either.
  if (err == 0 && !TargetMayBeReplaced(name, target, failure)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return Fail(failure, err);
  }
  if (!synced) return true;
  // Make the rename itself durable; a failure here no longer risks the data.
  int dirFd = ::open(DirectoryOrHere(dirPart), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace

std::string ResolveFileName(std::string_view rawName) {
  std::string name(CutAtNul(rawName));
  if (name.empty() || EntryExists(name)) return name;
  std::string dirPart = DirectoryPart(name);
  std::string base = BasePart(name);
  if (base.empty()) return name;

  DIR* dir = ::opendir(DirectoryOrHere(dirPart));
  if (dir == nullptr) return name;
  // When several entries differ only in case, the first in byte order is taken, so
  // the choice does not depend on the order the directory lists them in.
  std::string best;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view entryName(entry->d_name);
    if (SameWithoutCase(entryName, base) && (best.empty() || entryName < best)) {
      best = entryName;
    }
  }
  ::closedir(dir);
  return best.empty() ? name : dirPart + best;
}

ReadOnlyFile::ReadOnlyFile(std::string_view name) : fd_(OpenRegular(ResolveFileName(name))) {}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadOnlyFile::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<std::size_t>(st.st_size);
}

bool ReadOnlyFile::Read(std::size_t count, std::string& out) {
  out.clear();
  if (fd_ < 0) return false;
  // Room for what the file says it holds and one byte more, so a file read whole
  // is read into one piece of memory; a file that grows meanwhile still fits.
  out.reserve(std::min(count, Size() + 1));
  char chunk[65536];
  while (out.size() < count) {
    ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, count - out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    out.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

bool HostFileReadable(std::string_view name) {
  return ReadOnlyFile(name).IsOpen();
}

BoundedRead ReadFileWithin(std::string_view name, std::size_t bound, std::string& out) {
  ReadOnlyFile file(name);
  std::string data;
  if (!file.Read(bound + 1, data)) return BoundedRead::Unreadable;
  if (data.size() > bound) return BoundedRead::TooLarge;
  out = std::move(data);
  return BoundedRead::Done;
}

void WriteWholeFile(std::string_view name, std::string_view data) {
  // A file that exists under another case is the one replaced.
  WriteFailure failure;
  if (!WriteFileSafely(ResolveFileName(name), data, Durability::Synced, failure)) {
    throw BasicError{failure.errorNumber};
  }
}

bool WriteOutputFile(const std::string& path, std::string_view data, std::string& error) {
  WriteFailure failure;
  if (WriteFileSafely(path, data, Durability::Unsynced, failure)) return true;
  error = "cannot write " + path + ": " + failure.why;
  return false;
}

void RemoveStaleSaveTemporaries(const std::string& folder) {
  RemoveTemporariesOfGoneSaves(folder, [](std::string_view) { return true; });
}

}  // namespace qtod
