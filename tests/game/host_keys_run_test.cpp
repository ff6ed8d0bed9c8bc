// Play and the editor through the real program, headless, under the host's key
// map and pause: the arrow keys steer and move the editor's cursor as the keypad
// does (and do nothing with arrows = pc), bindings come from the settings file
// whatever else it holds, and a paused minute changes nothing but the pause flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.h"
#include "support/json.h"
#include "support/program_run.h"

namespace qtod {
namespace {

using flowtest::LevelFileText;
using flowtest::WorkDir;

// Level 00: the player in the middle of a floor with gold on both sides.
const std::vector<std::string> kFloorLevel = {
    "", "", "", "", "........^^^^^^^^^^^*^^^^^^^^^^^", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
};
constexpr int kStartCol = 20;
constexpr const char* kToPlay = "{WAIT 7000}P{WAIT 500}B{WAIT 1500}";

// The number a state dump gives a variable of one of its groups.
double Field(const std::string& dump, const char* group, const char* name) {
  return testing::ParseJson(dump)[group][name].num();
}

class HostKeysRun : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CopyRunFiles(dir.path(), /*levels=*/false);
    dir.Write("TOD00.SCR", LevelFileText(kFloorLevel));
  }

  // Runs the timeline, with the settings file when one is given; the run's output.
  std::string Run(const std::string& keys, const std::string& settings = "") {
    std::vector<std::string> args = {"--keys", keys};
    if (!settings.empty()) {
      dir.Write("quarrytod.ini", settings);
      args.push_back("--config");
      args.push_back("quarrytod.ini");
    }
    const testing::RunResult run = testing::RunProgram(dir.path(), args);
    EXPECT_EQ(run.status, 0) << run.out;
    return run.out;
  }

  WorkDir dir;
};

TEST_F(HostKeysRun, ArrowKeysSteerInPlayAsTheKeypadDoes) {
  struct Case {
    const char* key;
    const char* settings;
    int col;  // where the player is after a second; 0: where "6" takes him
  };
  Run(std::string(kToPlay) + "6{WAIT 1000}{STATE s.json}{CLOSE}");
  const std::string byDigit = dir.Read("s.json");
  const double right = Field(byDigit, "game", "PlayerCol");
  ASSERT_GT(right, kStartCol + 5);
  const Case cases[] = {
      {"{RIGHT}", "", 0},
      {"{KP6}", "", 0},
      {"{RIGHT}", "arrows = pc\n", kStartCol},  // a plain cursor key: play ignores it
      {"{LEFT}", "arrows = pc\nLeft = keypad6\n", 0},
      {"{F1}", "F1 = keypad6\n", 0},
  };
  for (const Case& c : cases) {
    Run(std::string(kToPlay) + c.key + "{WAIT 1000}{STATE s.json}{CLOSE}", c.settings);
    const std::string dump = dir.Read("s.json");
    if (c.col == 0) {
      EXPECT_EQ(dump, byDigit) << c.key << " " << c.settings;
    } else {
      EXPECT_EQ(Field(dump, "game", "PlayerCol"), c.col) << c.key << " " << c.settings;
    }
  }
  Run(std::string(kToPlay) + "{LEFT}{WAIT 1000}{STATE s.json}{CLOSE}");
  EXPECT_EQ(Field(dir.Read("s.json"), "game", "PlayerCol"), kStartCol - (right - kStartCol));
}

TEST_F(HostKeysRun, ArrowKeysMoveTheEditorsCursor) {
  const std::string keys =
      "{WAIT 7000}U{WAIT 500}{RIGHT}{WAIT 20}{RIGHT}{WAIT 20}{DOWN}{WAIT 20}{END}{WAIT 20}"
      "{PGDN}{WAIT 200}{STATE e.json}{CLOSE}";
  Run(keys);
  std::string dump = dir.Read("e.json");
  EXPECT_EQ(Field(dump, "editor", "CursorCol"), 13);  // two right, then ten
  EXPECT_EQ(Field(dump, "editor", "CursorRow"), 12);  // one down, then ten
  EXPECT_NE(dump.find("\"hostScreen\": \"editor\""), std::string::npos);
  Run(keys, "arrows = pc\n");
  dump = dir.Read("e.json");
  EXPECT_EQ(Field(dump, "editor", "CursorCol"), 1);
  EXPECT_EQ(Field(dump, "editor", "CursorRow"), 1);
}

TEST_F(HostKeysRun, APausedMinuteChangesNothingButThePauseFlag) {
  // Gold is taken every tick, so its tune is playing when the pause comes.
  const std::string before = std::string(kToPlay) + "6{WAIT 480}{STATE a.json}";
  const std::string after = "{WAIT 700}{STATE d.json}{CLOSE}";
  Run(before + "{PAUSE}{WAIT 60000}{STATE b.json}{SPACE}{STATE c.json}" + after);
  const std::string a = dir.Read("a.json"), b = dir.Read("b.json"), c = dir.Read("c.json");
  const std::string paused = dir.Read("d.json");
  ASSERT_GT(Field(a, "machine", "queuedNotes"), 0);
  ASSERT_NE(a.find("\"paused\": false"), std::string::npos);
  std::string bUnpaused = b;
  bUnpaused.replace(bUnpaused.find("\"paused\": true"), 14, "\"paused\": false");
  EXPECT_NE(b, a);
  EXPECT_EQ(bUnpaused, a);
  EXPECT_EQ(c, a);  // the space only ended the pause
  // The rest of the run is the run without the pause, step for step.
  Run(before + after);
  EXPECT_EQ(paused, dir.Read("d.json"));
}

TEST_F(HostKeysRun, AMalformedSettingsFileNeverStopsTheGame) {
  std::string junk = "Right = keypad6\n[nonsense\n";
  junk += std::string("\0\x01\x02garbage=\xFF\xFF\n", 14);
  junk += std::string(100000, '=');
  const std::string out =
      Run(std::string(kToPlay) + "{RIGHT}{WAIT 1000}{STATE s.json}{CLOSE}", junk);
  EXPECT_NE(out.find("quarrytod: quarrytod.ini:2: "), std::string::npos) << out;
  EXPECT_NE(out.find("quarrytod: quarrytod.ini:3: "), std::string::npos) << out;
  EXPECT_NE(out.find("Quarrytod represents many months of work."), std::string::npos);
  EXPECT_GT(Field(dir.Read("s.json"), "game", "PlayerCol"), kStartCol);
}

}  // namespace
}  // namespace qtod
