// Where the host keeps things: the program's own folder, and the data and
// configuration homes by the base-directory rules, with their defaults.
#include "host/host_paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace qtod {
namespace {

using testing::ScopedEnv;

TEST(HostPaths, BaseDirectoryFollowsTheRules) {
  struct Case {
    const char* value;
    std::string home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/p", "/home/p", "/data/p"},              // an absolute value is taken
      {nullptr, "/home/p", "/home/p/.local/share"},   // unset: the default
      {"", "/home/p", "/home/p/.local/share"},        // empty: the default
      {"data", "/home/p", "/home/p/.local/share"},    // relative: ignored
      {"./here", "/home/p", "/home/p/.local/share"},  // relative: ignored
      {nullptr, "/home/p/", "/home/p/.local/share"},  // no doubled slash
      {nullptr, "", ""},                              // no home: nothing
      {nullptr, "home/p", ""},                        // a relative home is no home
      {"/data/p", "", "/data/p"},                     // the value needs no home
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XdgBaseDirectory(c.value, c.home, ".local/share"), c.expected)
        << (c.value ? c.value : "(unset)") << " with home '" << c.home << "'";
  }
}

TEST(HostPaths, DataAndConfigHomesFromTheEnvironment) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(XdgDataHome(), "/home/player/.local/share");
    EXPECT_EQ(XdgConfigHome(), "/home/player/.config");
  }
  ScopedEnv data("XDG_DATA_HOME", "/srv/data");
  ScopedEnv config("XDG_CONFIG_HOME", "/srv/config");
  EXPECT_EQ(XdgDataHome(), "/srv/data");
  EXPECT_EQ(XdgConfigHome(), "/srv/config");
}

TEST(HostPaths, HomeFallsBackToTheAccountWhenHomeIsUnset) {
  ScopedEnv home("HOME", nullptr);
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  const passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') {
    EXPECT_EQ(XdgDataHome(), "");  // an account without a home: no data home either
    return;
  }
  const std::string account = entry->pw_dir;
  EXPECT_EQ(HomeDirectory(), account);
  EXPECT_EQ(XdgDataHome(), (account.back() == '/' ? account : account + "/") + ".local/share");
}

TEST(HostPaths, ExecutableDirectoryHoldsTheRunningProgram) {
  const std::string dir = ExecutableDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_NE(dir.back(), '/');
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(dir) / "test_host")) << dir;
}

}  // namespace
}  // namespace qtod
