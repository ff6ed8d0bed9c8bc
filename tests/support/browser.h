// Headless Chromium for the browser tests and benchmarks: found on the PATH, run on a
// profile folder of the caller's (which holds its home folder too), with everything
// that would reach beyond this machine switched off.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "own_home.h"  // beside this file: the benchmarks include it by its path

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

// The environment of a browser on this profile: the caller's, with the home folder
// and the XDG folders inside the profile folder, so that what the browser and the
// programs it starts keep (crash reports, the sound server's cookie, caches) stays
// there too.
inline std::vector<std::string> ChromiumEnvironment(const std::filesystem::path& profile) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const HomeFolder& f : kHomeFolders) {
      replaced = replaced || entry.rfind(std::string(f.variable) + "=", 0) == 0;
    }
    if (!replaced) environment.push_back(entry);
  }
  for (const auto& [variable, folder] : MakeOwnHome(profile / "home")) {
    environment.push_back(variable + "=" + folder);
  }
  return environment;
}

// Starts the browser with the flags and the arguments; its standard output goes to
// a pipe whose reading end is put in *output (when output is given), its errors
// nowhere. Returns the process id, or -1.
inline pid_t StartChromium(const std::filesystem::path& profile,
                           const std::vector<std::string>& arguments, int* output = nullptr) {
  std::vector<std::string> words = {FindChromium()};
  for (const std::string& flag : ChromiumFlags(profile)) words.push_back(flag);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment = ChromiumEnvironment(profile);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  if (output != nullptr && ::pipe(pipeEnds) == 0) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (words[0].empty() ||
      ::posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  if (output != nullptr) *output = pipeEnds[0];
  return pid;
}

// Loads url on a virtual clock of budgetMs milliseconds and returns the page's DOM as
// it stands then ("" when the browser could not be run).
inline std::string DumpDom(const std::string& url, const std::filesystem::path& profile,
                           int budgetMs) {
  int output = -1;
  const pid_t pid = StartChromium(
      profile, {"--virtual-time-budget=" + std::to_string(budgetMs), "--dump-dom", url}, &output);
  std::string dom;
  if (output >= 0) {
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(output, buffer, sizeof buffer)) > 0) dom.append(buffer, n);
    ::close(output);
  }
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return pid > 0 ? dom : "";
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
