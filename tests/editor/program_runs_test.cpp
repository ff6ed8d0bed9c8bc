// Key scripts through the real program, headless, in a fresh run directory: a level
// built in the editor from the title menu, saved, erased, loaded back and played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor_harness.h"
#include "level/level_test_support.h"
#include "level/tiles.h"
#include "support/json.h"
#include "support/odd_files.h"
#include "support/program_run.h"
#include "support/state_reader.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace tile = qtod::tile;

class EditorProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    qtod::testing::CopyRunFiles(dir_.path());
  }

  void RemoveLevels() {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path()))
      if (entry.path().extension() == ".SCR") fs::remove(entry.path());
  }

  // Runs the program on the keys (each followed by a short wait, so the keyboard
  // buffer never overflows and each key comes when the program waits for it).
  int Run(const std::vector<std::string>& keys) {
    std::string timeline = "{WAIT 7000}";  // past the opening picture to the title menu
    for (const std::string& k : keys) {
      timeline += k;
      if (k.rfind("{WAIT", 0) != 0) timeline += "{WAIT 20}";
    }
    dir_.Write("keys.txt", timeline);
    const qtod::testing::RunResult run =
        qtod::testing::RunProgram(dir_.path(), {"--keys-file", "keys.txt"});
    output_ = run.out;
    return run.status;
  }

  std::string Read(const std::string& name) const { return dir_.Read(name); }

  // Level 05 as these runs find it, whatever the shipped level holds: the Player,
  // gold, an exit ladder and four teleporter pairs (eight slots), written as the
  // editor writes a level.
  void WriteLevelFive() {
    qtod::leveltest::LevelText t;
    t.Row(40, std::string(40, tile::kSolWall));
    for (int r = 1; r <= 39; ++r) t.Set(r, 40, tile::kExitLadder);
    t.Set(39, 1, tile::kPlayer).Set(39, 20, tile::kGold);
    for (int k = 1; k <= 8; ++k) {
      const int col = 4 * k, row = k % 2 == 1 ? 39 : 20;
      t.Set(row, col, tile::kTeleporter);
      t.slots[k] = {col, row};
    }
    t.flag = -1;
    dir_.Write("TOD05.SCR", t.Bytes());
  }

  // The program's state as a dump in the run directory gives it.
  std::unique_ptr<qtod::editortest::EditorProgram> State(const std::string& name) const {
    return qtod::testing::ReadStateDump<qtod::editortest::EditorProgram>(Read(name));
  }

  qtod::testing::TempDir dir_;
  std::string output_;  // what the last run wrote to its standard output and error
};

std::vector<std::string> Repeat(const std::string& key, int n) {
  return std::vector<std::string>(n, key);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// From the title menu: a floor of Sol. Wall filled as a block along row 40, the
// Player and one gold on row 39, a teleporter pair on row 30, an exit ladder up
// column 10 drawn in draw mode, the wall walk refused; saved as level 00.
std::vector<std::string> BuildLevel() {
  return std::vector<std::string>{"U", "3", "3"} + Repeat("2", 19) +
         std::vector<std::string>{"F", "1", "1", "1", "1", "{ENTER}", "{F2}"} +
         std::vector<std::string>{"8", "6", "{F8}", "{SPACE}", "{SPACE}"} + Repeat("6", 3) +
         std::vector<std::string>{"^", "{SPACE}", "{SPACE}", "1"} + Repeat("8", 9) +
         std::vector<std::string>{"t", "1", "{ENTER}"} + Repeat("4", 5) + Repeat("2", 9) +
         std::vector<std::string>{"$", "{SPACE}"} + Repeat("8", 38) +
         std::vector<std::string>{"{SPACE}", "p", "D", "S", "{ENTER}", "Y"};
}

std::string ExpectedLevelFile() {
  std::vector<std::string> rows(41, std::string(40, tile::kBlank));
  rows[40] = std::string(40, tile::kSolWall);
  rows[39][1] = tile::kPlayer;
  rows[39][4] = tile::kGold;
  for (int r = 1; r <= 39; ++r) rows[r][9] = tile::kExitLadder;
  rows[30][14] = tile::kTeleporter;
  rows[30][24] = tile::kTeleporter;
  std::string file;
  for (int r = 1; r <= 40; ++r) file += "\"" + rows[r] + "\"\r\n";
  file += "15,30\r\n25,30\r\n";
  for (int k = 3; k <= 20; ++k) file += "0,0\r\n";
  file += "-1\r\n";
  return file;
}

TEST_F(EditorProgramRun, BuildSaveEraseLoadAndPlayALevel) {
  RemoveLevels();
  const int status = Run(
      BuildLevel() + std::vector<std::string>{
                         "{SHOT saved.png}", "C", "Y", "{STATE erased.json}", "D", "L", "{ENTER}",
                         "Y", "{SHOT loaded.png}", "{STATE loaded.json}", "E", "Y", "P", "B",
                         "{WAIT 3000}", "6", "{WAIT 8000}", "{STATE played.json}", "{CLOSE}"});
  EXPECT_EQ(status, 0) << output_;
  EXPECT_EQ(Read("TOD00.SCR"), ExpectedLevelFile());

  const auto erased = State("erased.json");
  EXPECT_EQ(erased->editor.TeleporterCount, 0);
  EXPECT_EQ(erased->editor.PlayersPlaced, 0);

  const auto loaded = State("loaded.json");
  EXPECT_EQ(loaded->editor.TeleporterCount, 2);
  EXPECT_EQ(loaded->editor.PlayersPlaced, 1);
  EXPECT_EQ(loaded->editor.EnemiesPlaced, 0);
  EXPECT_EQ(loaded->level.NoWallWalk, -1);
  EXPECT_EQ(loaded->editor.DrawMode, 0);
  // The same board, cursor and panel as just after the save: the same picture.
  const std::string saved = Read("saved.png");
  EXPECT_FALSE(saved.empty());
  EXPECT_EQ(saved, Read("loaded.png"));

  // The saved level plays: the player walks to the gold and the exit ladders appear.
  const auto played = State("played.json");
  EXPECT_EQ(played->game.Score, 100);
  EXPECT_EQ(played->game.GoldLeft, 0);
  EXPECT_EQ(played->game.ExitShown, -1);
}

TEST_F(EditorProgramRun, LoadingAndSavingALevelKeepsItsFile) {
  WriteLevelFive();
  const std::string before = Read("TOD05.SCR");
  ASSERT_FALSE(before.empty());
  const std::vector<std::string> five = Repeat("3", 5);
  Run(std::vector<std::string>{"U", "D", "L"} + five +
      std::vector<std::string>{"{ENTER}", "Y", "{STATE loaded.json}", "D", "S"} + five +
      std::vector<std::string>{"{ENTER}", "Y", "Y", "E", "Y", "{ESC}"});
  EXPECT_EQ(Read("TOD05.SCR"), before);
  const auto loaded = State("loaded.json");
  EXPECT_EQ(loaded->editor.PlayersPlaced, 1);
  EXPECT_EQ(loaded->editor.TeleporterCount, 8);
}

TEST_F(EditorProgramRun, OverwriteRefusedKeepsTheOldFile) {
  const std::string before = Read("TOD01.SCR");
  ASSERT_FALSE(before.empty());
  Run({"U", "D", "S", "3", "{ENTER}", "Y", "N", "{STATE after.json}", "E", "Y", "{ESC}"});
  EXPECT_EQ(Read("TOD01.SCR"), before);
  EXPECT_EQ(State("after.json")->editor.DrawMode, 0);
}

// A save that cannot be written (a folder holds the level's name) shows its error on
// the prompt row; after Space the editor goes on with the board it had, which
// still saves under another number, and the folder stays as it was.
TEST_F(EditorProgramRun, FailedSaveKeepsTheBoardAndTheEditorGoesOn) {
  WriteLevelFive();
  fs::remove(dir_.path() / "TOD01.SCR");
  fs::create_directory(dir_.path() / "TOD01.SCR");
  std::ofstream(dir_.path() / "TOD01.SCR" / "keep") << "kept";
  const std::vector<std::string> five = Repeat("3", 5);
  const int status = Run(std::vector<std::string>{"U", "D", "L"} + five +
                         std::vector<std::string>{"{ENTER}", "Y",
                                                  "D",       "S",
                                                  "3",       "{ENTER}",
                                                  "Y",       "{STATE failed.json}",
                                                  " ",       "{STATE after.json}",
                                                  "D",       "S",
                                                  "3",       "3",
                                                  "{ENTER}", "Y",
                                                  "Y",       "E",
                                                  "Y",       "{ESC}"});
  EXPECT_EQ(status, 0) << output_;
  EXPECT_EQ(output_.find("unforseen"), std::string::npos) << output_;
  EXPECT_EQ(Read("TOD01.SCR/keep"), "kept");
  EXPECT_TRUE(fs::is_directory(dir_.path() / "TOD01.SCR"));
  for (const char* dump : {"failed.json", "after.json"}) {
    const auto state = State(dump);
    EXPECT_EQ(state->editor.PlayersPlaced, 1) << dump;
    EXPECT_EQ(state->editor.TeleporterCount, 8) << dump;
  }
  // The board the failed save kept is level 05's, and saves as such.
  EXPECT_EQ(Read("TOD02.SCR"), Read("TOD05.SCR"));
}

// What is no regular file under the level's name (a device node, a FIFO, a link to
// either, a folder) counts as no level for the save's question and is never
// replaced: the save fails on the prompt row, the editor goes on and the node
// stays as it was.
TEST_F(EditorProgramRun, ASaveOverWhatIsNoFileFailsAndLeavesItAlone) {
  for (qtod::testing::OddTarget target : qtod::testing::kOddTargets) {
    const fs::path level = dir_.path() / "TOD01.SCR";
    fs::remove_all(level);
    fs::remove_all(qtod::testing::OddNode(level, target));
    if (!qtod::testing::MakeOddTarget(level, target)) GTEST_SKIP() << "no device nodes here";
    const int status = Run({"U", "D", "S", "3", "{ENTER}", "Y", "{STATE failed.json}", " ",
                            "{STATE after.json}", "E", "Y", "{ESC}"});
    const char* name = qtod::testing::Look(target).name;
    EXPECT_EQ(status, 0) << name << ": " << output_;
    EXPECT_EQ(output_.find("unforseen"), std::string::npos) << name << ": " << output_;
    EXPECT_TRUE(qtod::testing::OddTargetIntact(level, target)) << name;
    EXPECT_TRUE(fs::exists(dir_.path() / "after.json")) << name << ": the editor did not go on";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) {
      EXPECT_NE(entry.path().filename().string().rfind(".TOD01", 0), 0u) << name;
    }
    fs::remove(dir_.path() / "after.json");
  }
}

}  // namespace

// Test-play (G) plays the loaded board from memory: the player walks to the gold;
// Escape goes back to the editor with its board, tables, cursor and picture as
// before, and the file on disk untouched.
TEST_F(EditorProgramRun, TestPlayPlaysTheBoardAndComesBackUnchanged) {
  qtod::leveltest::LevelText t;
  t.Row(40, std::string(40, tile::kSolWall));
  t.Set(39, 1, tile::kPlayer).Set(39, 5, tile::kGold).Set(39, 30, tile::kGold);
  t.Set(39, 12, tile::kTeleporter).Set(20, 12, tile::kTeleporter);
  t.slots[1] = {12, 39};
  t.slots[2] = {12, 20};
  dir_.Write("TOD05.SCR", t.Bytes());
  const std::string file = Read("TOD05.SCR");
  const std::vector<std::string> five = Repeat("3", 5);
  const int status =
      Run(std::vector<std::string>{"U", "D", "L"} + five +
          std::vector<std::string>{"{ENTER}", "Y", "6", "{SHOT before.png}", "{STATE before.json}",
                                   "g", "{WAIT 1500}", "6", "{WAIT 6000}", "{STATE playing.json}",
                                   "{ESC}", "{WAIT 500}", "{SHOT after.png}", "{STATE after.json}",
                                   "E", "Y", "{ESC}"});
  EXPECT_EQ(status, 0) << output_;
  const auto playing = State("playing.json");
  EXPECT_EQ(playing->game.Score, 100) << "the player took the board's gold";
  EXPECT_EQ(playing->game.Lives, 3);

  const qtod::testing::Json before = qtod::testing::ParseJson(Read("before.json"));
  const qtod::testing::Json after = qtod::testing::ParseJson(Read("after.json"));
  EXPECT_TRUE(after["level"] == before["level"]);
  EXPECT_TRUE(after["editor"] == before["editor"]);
  EXPECT_EQ(Read("after.png"), Read("before.png"));
  EXPECT_EQ(Read("TOD05.SCR"), file);
}
