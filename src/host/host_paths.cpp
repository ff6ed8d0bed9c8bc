// Where the host keeps things: the running program's folder from /proc/self/exe,
// and the player's data and configuration homes from the environment.
#include "host/host_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace qtod {

std::string ExecutableDirectory() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return "";
    if (static_cast<std::size_t>(n) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(n));
      std::size_t slash = path.rfind('/');
      if (slash == std::string::npos) return "";
      return slash == 0 ? "/" : path.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);  // the path filled the buffer: it may be cut short
  }
}

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return "";
}

std::string XdgBaseDirectory(const char* variableValue, const std::string& home,
                             const std::string& fallback) {
  if (variableValue != nullptr && variableValue[0] == '/') return variableValue;
  if (home.empty() || home[0] != '/') return "";
  return (home.back() == '/' ? home : home + "/") + fallback;
}

std::string XdgDataHome() {
  return XdgBaseDirectory(std::getenv("XDG_DATA_HOME"), HomeDirectory(), ".local/share");
}

std::string XdgConfigHome() {
  return XdgBaseDirectory(std::getenv("XDG_CONFIG_HOME"), HomeDirectory(), ".config");
}

}  // namespace qtod
