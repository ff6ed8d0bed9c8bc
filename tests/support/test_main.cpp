// The main of every test program: before any test runs, the process gets a home
// folder of its own in a fresh temporary folder, with its XDG folders inside, so
// nothing a test runs (the game, its settings file, the browser and what that
// starts) writes into the home of the user running the tests. The folder goes when
// the tests end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/own_home.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "qtod-home-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("cannot make the tests' home folder");
    return 1;
  }
  for (const auto& [variable, folder] : qtod::testing::MakeOwnHome(pattern)) {
    ::setenv(variable.c_str(), folder.c_str(), 1);
  }
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return status;
}
