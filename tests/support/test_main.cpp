// The main of every test program: before any test runs, the process gets a home
// folder of its own in a fresh temporary folder, with its XDG folders inside, so
// nothing a test runs (the game, its settings file, the browser and what that
// starts) writes into the home of the user running the tests. The folder goes when
// the tests end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "qtod-home-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("cannot make the tests' home folder");
    return 1;
  }
  const std::filesystem::path home = pattern;
  const struct {
    const char* variable;
    const char* folder;
  } folders[] = {{"HOME", ""},
                 {"XDG_CONFIG_HOME", ".config"},
                 {"XDG_DATA_HOME", ".local/share"},
                 {"XDG_CACHE_HOME", ".cache"},
                 {"XDG_STATE_HOME", ".local/state"},
                 {"XDG_RUNTIME_DIR", "run"}};
  for (const auto& f : folders) {
    const std::filesystem::path path = home / f.folder;
    std::filesystem::create_directories(path);
    ::setenv(f.variable, path.c_str(), 1);
  }
  std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return status;
}
