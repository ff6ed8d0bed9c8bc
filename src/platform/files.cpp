// File services of the host: names found without regard to case (the game's files
// are named in upper case, the host's file system tells case apart), whole-file
// reads, and the safe whole-file write that never leaves a half-written file in
// place of a good one.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/errors.h"

namespace qtod {

namespace {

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

// Closes a descriptor on every way out of a scope.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens a file for reading; a directory (or anything that cannot be read) gives -1.
int OpenReadable(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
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

}  // namespace

std::string ResolveFileName(std::string_view rawName) {
  std::string name(CutAtNul(rawName));
  if (name.empty() || EntryExists(name)) return name;
  std::size_t slash = name.rfind('/');
  std::string dirPart = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty()) return name;

  DIR* dir = ::opendir(dirPart.empty() ? "." : dirPart.c_str());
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

bool HostFileReadable(std::string_view name) {
  int fd = OpenReadable(ResolveFileName(name));
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool ReadWholeFile(std::string_view name, std::vector<uint8_t>& out) {
  int fd = OpenReadable(ResolveFileName(name));
  if (fd < 0) return false;
  FdCloser closer{fd};
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  out = std::move(data);
  return true;
}

void WriteWholeFile(std::string_view name, std::string_view data) {
  // A file that exists under another case is the one replaced.
  std::string target = ResolveFileName(name);
  if (target.empty()) throw BasicError{kErrDeviceIO};
  // A symbolic link stays a link: the file it names is the one replaced.
  struct stat link;
  if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  std::size_t slash = target.rfind('/');
  std::string dirPart = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) throw BasicError{kErrPathAccess};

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
    temp =
        dirPart + "." + base + ".new" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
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
  int dirFd = ::open(dirPart.empty() ? "." : dirPart.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace qtod
