// A home folder of one's own: the home and the XDG folders inside it, made under a
// given folder, for the test programs and the browser they start, so that nothing
// they run writes into the home of the user running the tests.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace qtod::testing {

struct HomeFolder {
  const char* variable;
  const char* path;  // inside the home
};

inline constexpr HomeFolder kHomeFolders[] = {{"HOME", ""},
                                              {"XDG_CONFIG_HOME", ".config"},
                                              {"XDG_DATA_HOME", ".local/share"},
                                              {"XDG_CACHE_HOME", ".cache"},
                                              {"XDG_STATE_HOME", ".local/state"},
                                              {"XDG_RUNTIME_DIR", "run"}};

// Makes the folders under home (the runtime folder for the owner alone, as it must
// be) and returns each variable with its folder.
inline std::vector<std::pair<std::string, std::string>> MakeOwnHome(
    const std::filesystem::path& home) {
  std::vector<std::pair<std::string, std::string>> folders;
  std::error_code ignored;
  for (const HomeFolder& f : kHomeFolders) {
    const std::filesystem::path path = home / f.path;
    std::filesystem::create_directories(path, ignored);
    folders.emplace_back(f.variable, path.string());
  }
  std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all, ignored);
  return folders;
}

}  // namespace qtod::testing
