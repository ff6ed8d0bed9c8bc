// Key scripts through the real program, headless, in a fresh run directory: a level
// built in the editor from the title menu, saved, erased, loaded back and played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class EditorProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "qtod-editor-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    for (const fs::directory_entry& entry : fs::directory_iterator(QTOD_RUN_DIR)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name != "quarrytod") fs::copy_file(entry.path(), dir_ / name);
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void RemoveLevels() {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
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
    std::ofstream(dir_ / "keys.txt") << timeline;
    const std::string command = "cd '" + dir_.string() + "' && '" + QTOD_BINARY +
                                "' --headless --keys-file keys.txt > output.txt 2>&1";
    return std::system(command.c_str());
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The number a state dump gives a variable (the first one of that name).
  long Field(const std::string& json, const std::string& name) const {
    std::smatch m;
    const std::regex re("\"" + name + "\": (-?[0-9]+)");
    if (!std::regex_search(json, m, re)) {
      ADD_FAILURE() << name << " not in the dump";
      return -9999;
    }
    return std::stol(m[1]);
  }

  fs::path dir_;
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
  std::vector<std::string> rows(41, std::string(40, '.'));
  rows[40] = std::string(40, '@');
  rows[39][1] = '*';
  rows[39][4] = '^';
  for (int r = 1; r <= 39; ++r) rows[r][9] = '$';
  rows[30][14] = 'F';
  rows[30][24] = 'F';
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
  EXPECT_EQ(status, 0) << Read("output.txt");
  EXPECT_EQ(Read("TOD00.SCR"), ExpectedLevelFile());

  const std::string erased = Read("erased.json");
  EXPECT_EQ(Field(erased, "TeleporterCount"), 0);
  EXPECT_EQ(Field(erased, "PlayersPlaced"), 0);

  const std::string loaded = Read("loaded.json");
  EXPECT_EQ(Field(loaded, "TeleporterCount"), 2);
  EXPECT_EQ(Field(loaded, "PlayersPlaced"), 1);
  EXPECT_EQ(Field(loaded, "EnemiesPlaced"), 0);
  EXPECT_EQ(Field(loaded, "NoWallWalk"), -1);
  EXPECT_EQ(Field(loaded, "DrawMode"), 0);
  // The same board, cursor and panel as just after the save: the same picture.
  const std::string saved = Read("saved.png");
  EXPECT_FALSE(saved.empty());
  EXPECT_EQ(saved, Read("loaded.png"));

  // The saved level plays: the player walks to the gold and the exit ladders appear.
  const std::string played = Read("played.json");
  EXPECT_EQ(Field(played, "Score"), 100);
  EXPECT_EQ(Field(played, "GoldLeft"), 0);
  EXPECT_EQ(Field(played, "ExitShown"), -1);
}

TEST_F(EditorProgramRun, LoadingAndSavingALevelKeepsItsFile) {
  const std::string before = Read("TOD05.SCR");
  ASSERT_FALSE(before.empty());
  const std::vector<std::string> five = Repeat("3", 5);
  Run(std::vector<std::string>{"U", "D", "L"} + five +
      std::vector<std::string>{"{ENTER}", "Y", "{STATE loaded.json}", "D", "S"} + five +
      std::vector<std::string>{"{ENTER}", "Y", "Y", "E", "Y", "{ESC}"});
  EXPECT_EQ(Read("TOD05.SCR"), before);
  const std::string loaded = Read("loaded.json");
  EXPECT_EQ(Field(loaded, "PlayersPlaced"), 1);
  EXPECT_EQ(Field(loaded, "TeleporterCount"), 8);
}

TEST_F(EditorProgramRun, OverwriteRefusedKeepsTheOldFile) {
  const std::string before = Read("TOD01.SCR");
  ASSERT_FALSE(before.empty());
  Run({"U", "D", "S", "3", "{ENTER}", "Y", "N", "{STATE after.json}", "E", "Y", "{ESC}"});
  EXPECT_EQ(Read("TOD01.SCR"), before);
  EXPECT_EQ(Field(Read("after.json"), "DrawMode"), 0);
}

// A save that cannot be written ends in the error screen (location 100) and leaves
// what stood under the level's name as it was.
TEST_F(EditorProgramRun, FailedSaveGoesToTheErrorScreen) {
  fs::remove(dir_ / "TOD01.SCR");
  fs::create_directory(dir_ / "TOD01.SCR");
  std::ofstream(dir_ / "TOD01.SCR" / "keep") << "kept";
  const int status =
      Run({"U", "D", "S", "3", "{ENTER}", "Y", "Y", "{WAIT 2000}", " ", "{WAIT 3000}", "{ESC}"});
  EXPECT_NE(status, 0);
  EXPECT_NE(Read("output.txt").find("in line  100"), std::string::npos) << Read("output.txt");
  EXPECT_EQ(Read("TOD01.SCR/keep"), "kept");
  EXPECT_TRUE(fs::is_directory(dir_ / "TOD01.SCR"));
}

}  // namespace
