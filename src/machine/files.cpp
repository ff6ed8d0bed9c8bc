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
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> to(static_cast<std::size_t>(std::max<off_t>(st.st_size, PATH_MAX)) + 1);
    ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
    if (n < 0 || static_cast<std::size_t>(n) >= to.size()) throw BasicError{kErrPathAccess};
    std::string next(to.data(), static_cast<std::size_t>(n));
    if (next.empty()) throw BasicError{kErrPathAccess};
    // A relative link names its file from the link's own directory.
    path = next.front() == '/' ? next : DirectoryPart(path) + next;
  }
  throw BasicError{kErrPathAccess};
}

// The new contents of a save go to ".NAME.new<program id>-<attempt>" beside NAME.
std::string TemporaryPrefix(const std::string& base) {
  return "." + base + ".new";
}

// The program id in a temporary file's name, or -1 when the name is not one.
long TemporaryOwner(std::string_view entry, std::string_view prefix) {
  if (entry.substr(0, prefix.size()) != prefix) return -1;
  entry.remove_prefix(prefix.size());
  std::size_t dash = entry.find('-');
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
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A save cut short (the program killed between making its new file and putting it
// in place) leaves that file behind. The next save of the same level removes every
// such file whose program is gone.
void RemoveStaleTemporaries(const std::string& dirPart, const std::string& base) {
  DIR* dir = ::opendir(DirectoryOrHere(dirPart));
  if (dir == nullptr) return;
  const std::string prefix = TemporaryPrefix(base);
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir)) {
    const long owner = TemporaryOwner(entry->d_name, prefix);
    if (owner >= 0 && !OwnerMayBeSaving(owner)) stale.emplace_back(entry->d_name);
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
  // A file that exists under another case is the one replaced; a symbolic link
  // stays a link, and the file it names is the one replaced or made.
  std::string target = ResolveFileName(name);
  if (target.empty()) throw BasicError{kErrDeviceIO};
  target = FollowLinks(target);
  const std::string dirPart = DirectoryPart(target);
  const std::string base = BasePart(target);
  if (base.empty()) throw BasicError{kErrPathAccess};
  RemoveStaleTemporaries(dirPart, base);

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
    temp = dirPart + TemporaryPrefix(base) + std::to_string(::getpid()) + "-" +
           std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) throw BasicError{WriteErrorNumber(errno)};
  }
  if (fd < 0) throw BasicError{kErrPathAccess};

  int err = 0;
  if (keepMode && ::fchmod(fd, mode) != 0) err = errno;
  if (err == 0 && !WriteAll(fd, data)) err = errno;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    throw BasicError{WriteErrorNumber(err)};
  }
  // Make the rename itself durable; a failure here no longer risks the data.
  int dirFd = ::open(DirectoryOrHere(dirPart), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace qtod
