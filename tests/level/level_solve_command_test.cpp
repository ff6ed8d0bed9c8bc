// The solver's command line as a level designer types it: it works inside the run
// directory that --dir names, yet the proof goes where --out named it from the
// folder the solver was started in; a clock time the game would refuse to replay
// with, or a board past the highest level (the options screen starts none, and the
// game goes back to 00 before it), makes no proof at all.
#include <gtest/gtest.h>

#include <string>

#include "level_test_support.h"
#include "support/program_run.h"

namespace qtod {
namespace {

using leveltest::LevelText;
using leveltest::WorkDir;
namespace fs = std::filesystem;

struct CommandCase {
  const char* options;
  int status;
  bool written;
};

TEST(SolverCommandLine, TheProofGoesWhereItWasNamedFromTheStartFolder) {
  const CommandCase cases[] = {{"--time 12:00:00", 0, true},
                               {"--time 25:00:00", 2, false},
                               {"--time 9:00", 2, false},
                               {"--through 15", 2, false},
                               {"--level 20", 2, false}};
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.options);
    WorkDir dir;
    const fs::path run = dir.path() / "run";
    fs::create_directory(run);
    testing::CopyRunFiles(run, false);
    LevelText t;
    t.Row(39, std::string(40, '@'));
    t.Set(38, 2, '*').Set(38, 12, '^').Set(38, 20, 'R');
    dir.Write("run/TOD00.SCR", t.Bytes());
    const testing::RunResult result = testing::RunCommand(
        "cd " + testing::Quote(dir.path().string()) + " && " + testing::Quote(QTOD_LEVELSOLVE) +
        " --dir run --level 00 --beam 6 --ticks 300 " + c.options + " --out win.keys");
    EXPECT_EQ(result.status, c.status) << result.out;
    EXPECT_EQ(fs::exists(dir.path() / "win.keys"), c.written) << result.out;
    EXPECT_FALSE(fs::exists(run / "win.keys"));
  }
}

}  // namespace
}  // namespace qtod
