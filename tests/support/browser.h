// Headless Chromium for the browser tests and benchmarks: found on the PATH, run on a
// profile folder of the caller's, with everything that would reach beyond this
// machine switched off.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace qtod::testing {

// The browser program on the PATH, or "" when there is none.
inline std::string FindChromium() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::filesystem::path candidate =
          std::filesystem::path(dirs.substr(start, end - start)) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    start = end + 1;
  }
  return "";
}

// The flags of every run: headless, no network of its own, the given profile. The
// sandbox cannot start as root, so a root user goes without it.
inline std::vector<std::string> ChromiumFlags(const std::filesystem::path& profile) {
  std::vector<std::string> flags = {"--headless",
                                    "--disable-gpu",
                                    "--disable-quic",
                                    "--no-first-run",
                                    "--disable-background-networking",
                                    "--disable-component-update",
                                    "--disable-sync",
                                    "--user-data-dir=" + profile.string()};
  if (::geteuid() == 0) flags.push_back("--no-sandbox");
  return flags;
}

// Loads url on a virtual clock of budgetMs milliseconds and returns the page's DOM as
// it stands then ("" when the browser could not be run).
inline std::string DumpDom(const std::string& url, const std::filesystem::path& profile,
                           int budgetMs) {
  std::string command = Quote(FindChromium());
  for (const std::string& flag : ChromiumFlags(profile)) command += " " + Quote(flag);
  command += " --virtual-time-budget=" + std::to_string(budgetMs) + " --dump-dom " + Quote(url);
  command += " 2>/dev/null";
  std::string dom;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return dom;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) dom.append(buffer, n);
  ::pclose(pipe);
  return dom;
}

// Text percent-encoded for a query parameter.
inline std::string UrlEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace qtod::testing
