// The level designer's check: a good level passes, and each broken rule gives its
// own finding; the qtod_levelcheck program reports files and sets its exit status.
#include "level/level_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/level_test_support.h"
#include "level/tiles.h"

namespace qtod {
namespace {

using leveltest::LevelText;
using leveltest::WorkDir;

// Builds in memory the data CheckLevel takes, so most cases need no file. Rows and slots count
// from 1 here, as on the board; index 0 of each array is left alone.
LevelFileData DataOf(const LevelText& t, bool oldForm = false) {
  LevelFileData d;
  for (int r = 1; r <= 40; ++r) d.rows[r] = t.rows[r];
  for (int k = 1; k <= 20; ++k) {
    // A slot pair is column first, row second, the reverse of the row, column order that Set
    // takes.
    d.teleporterCol[k] = static_cast<int16_t>(t.slots[k].first);
    d.teleporterRow[k] = static_cast<int16_t>(t.slots[k].second);
  }
  d.noWallWalk = static_cast<int16_t>(t.flag);
  d.oldForm = oldForm;
  return d;
}

// A playable level: one player, two enemies, gold, an exit ladder up to row 1 and
// one teleporter pair in slots 1 and 2, each end roofed, on a floor, open on both
// sides.
LevelText GoodLevel() {
  LevelText t;
  for (int r = 1; r <= 39; ++r) t.Set(r, 40, tile::kExitLadder);
  // The solid bottom row is the floor for everything placed in row 39, the lower teleporter end
  // included.
  t.Row(40, std::string(40, tile::kSolWall));
  t.Set(39, 1, tile::kPlayer)
      .Set(39, 10, tile::kEnemy)
      .Set(39, 20, tile::kEnemy)
      .Set(39, 30, tile::kGold);
  t.Set(39, 5, tile::kTeleporter).Set(20, 5, tile::kTeleporter);
  // The upper end at row 20 needs a floor of its own in row 21; the tiles in rows 38 and 19 are
  // the two roofs. The teleporter cases below each take away or replace one of these tiles, or
  // wall up a side.
  t.Set(38, 5, tile::kSolWall).Set(19, 5, tile::kSolWall).Set(21, 5, tile::kDigWall);
  // {5, 39} names the cell that Set(39, 5) filled.
  t.slots[1] = {5, 39};
  t.slots[2] = {5, 20};
  t.flag = -1;
  return t;
}

// Matches on a part of a finding, so a case passes even when its change breaks further rules and
// gives other findings too.
bool Has(const std::vector<std::string>& findings, const std::string& part) {
  for (const std::string& f : findings) {
    if (f.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(LevelCheck, AGoodLevelPasses) {
  EXPECT_EQ(CheckLevel(DataOf(GoodLevel())), std::vector<std::string>{});
  EXPECT_EQ(LevelWarnings(DataOf(GoodLevel())), std::vector<std::string>{});
  // An immediate exit is a way out as well.
  LevelText t = GoodLevel();
  // The whole ladder column goes, so the immediate exit is the only way out left to satisfy the
  // check.
  for (int r = 1; r <= 39; ++r) t.Set(r, 40, tile::kBlank);
  t.Set(39, 39, tile::kImmedExit);
  EXPECT_EQ(CheckLevel(DataOf(t)), std::vector<std::string>{});
}

// The change is a plain function pointer, so the lambdas in the table may capture nothing.
struct BrokenCase {
  const char* what;
  void (*breakIt)(LevelText&);
  const char* finding;
};

const BrokenCase kBroken[] = {
    {"no player", [](LevelText& t) { t.Set(39, 1, tile::kBlank); }, "no player start"},
    {"two players", [](LevelText& t) { t.Set(30, 1, tile::kPlayer); }, "2 player starts"},
    {"seven enemies",
     [](LevelText& t) {
       // Five more enemies beside the two in row 39 make the seven.
       for (int c = 11; c <= 15; ++c) t.Set(38, c, tile::kEnemy);
     },
     "7 enemies"},
    {"no gold", [](LevelText& t) { t.Set(39, 30, tile::kBlank); }, "no gold"},
    {"no exit at all",
     [](LevelText& t) {
       // All 39 ladder cells go here. The next case swaps only the top one for an ordinary ladder,
       // so an exit ladder still exists but stops at row 2, which is a different finding.
       for (int r = 1; r <= 39; ++r) t.Set(r, 40, tile::kBlank);
     },
     "no way to row 1: no exit ladder ($) and no immediate exit"},
    {"exit ladder short of row 1", [](LevelText& t) { t.Set(1, 40, tile::kLadder); },
     "no exit ladder ($) reaches row 1"},
    {"slot naming no teleporter",
     [](LevelText& t) {
       // The upper end stays at column 5, so the slot now points at the blank cell beside it.
       t.slots[2] = {6, 20};
     },
     "slot 2 (column 6, row 20) names '.', not a teleporter"},
    {"teleporter named by no slot", [](LevelText& t) { t.Set(10, 10, tile::kTeleporter); },
     "teleporter (F) at row 10, column 10 is named by no slot"},
    {"teleporter named twice",
     [](LevelText& t) {
       // Both ends are repeated, which keeps the count even at four and leaves no gap; slots 1 and
       // 3 then both name row 39, column 5.
       t.slots[3] = {5, 39};
       t.slots[4] = {5, 20};
     },
     "is named by 2 slots (1, 3)"},
    {"odd count",
     [](LevelText& t) {
       // The third teleporter is placed on the board as well as named, so the odd count is the
       // rule under test.
       t.Set(2, 2, tile::kTeleporter);
       t.slots[3] = {2, 2};
     },
     "3 teleporter slots in use, an odd number"},
    {"gap in the slots",
     [](LevelText& t) {
       // Slots 5 and 6 name real teleporters and the total is four, so the empty slots 3 and 4 are
       // what is wrong.
       t.slots[3] = {};
       t.slots[4] = {};
       t.slots[5] = {2, 2};
       t.slots[6] = {3, 3};
       t.Set(2, 2, tile::kTeleporter).Set(3, 3, tile::kTeleporter);
     },
     "slot 3 is empty but a later slot is in use"},
    {"slot off the board",
     [](LevelText& t) {
       // Column 41 is one past the board's last column.
       t.slots[2] = {41, 20};
     },
     "lies outside the board"},
    {"slot with a row but no column",
     [](LevelText& t) {
       t.slots[7] = {0, 5};
     },
     "slot 7 (column 0, row 5) has a row but no column"},
    {"tile outside the alphabet", [](LevelText& t) { t.Set(12, 7, 'Z').Set(12, 9, 'Q'); },
     "row 12: 2 cells are not a tile (first at column 7: 'Z')"},
    {"odd flag", [](LevelText& t) { t.flag = 1; }, "wall-walk flag is 1"},
};

TEST(LevelCheck, EachBrokenRuleIsFound) {
  for (const BrokenCase& c : kBroken) {
    // A fresh level for each case keeps one change from leaking into the next.
    LevelText t = GoodLevel();
    c.breakIt(t);
    const std::vector<std::string> findings = CheckLevel(DataOf(t));
    EXPECT_TRUE(Has(findings, c.finding)) << c.what << ": " << ::testing::PrintToString(findings);
  }
}

// Each way onto a teleporter end needs a way on at its partner, in the direction
// the player came; every way that has none is one warning.
struct TeleporterCase {
  const char* what;
  void (*change)(LevelText&);
  std::vector<std::string> warnings;
};

// The pair is row 39 and row 20, both in column 5. A wall at (20, 6) blocks a player who enters
// the lower end going right. With (39, 4) walled too, nobody can enter that end going right, nor
// the upper end going left, so the third case expects no warning.
const TeleporterCase kTeleporterCases[] = {
    {"wall beyond the far end",
     [](LevelText& t) { t.Set(20, 6, tile::kSolWall); },
     {"teleporter (F) at row 39, column 5: stepped onto going right, it puts the player on row "
      "20, column 5 with no way on to the right"}},
    {"no floor under the far end",
     [](LevelText& t) { t.Set(21, 5, tile::kBlank); },
     {"teleporter (F) at row 39, column 5: stepped onto going left, it puts the player on row 20, "
      "column 5 with no floor to step off from",
      "teleporter (F) at row 39, column 5: stepped onto going right, it puts the player on row "
      "20, column 5 with no floor to step off from"}},
    {"a wall on the near side closes that way on",
     [](LevelText& t) { t.Set(39, 4, tile::kSolWall).Set(20, 6, tile::kSolWall); },
     {}},
    {"open above",
     [](LevelText& t) { t.Set(19, 5, tile::kCatwalk); },
     {"teleporter (F) at row 20, column 5 is open above: falling onto it puts the player on row "
      "39, column 5, where he cannot go on down"}},
    {"on a ladder",
     [](LevelText& t) { t.Set(21, 5, tile::kLadder); },
     {"teleporter (F) at row 20, column 5 stands on a ladder: climbing onto it puts the player "
      "on row 39, column 5, where he cannot go on up"}},
};

TEST(LevelCheck, WarnsOfATeleporterWithNoWayOn) {
  for (const TeleporterCase& c : kTeleporterCases) {
    LevelText t = GoodLevel();
    c.change(t);
    // These levels must still pass the check itself: a teleporter without a way on is a warning,
    // not a finding.
    EXPECT_EQ(CheckLevel(DataOf(t)), std::vector<std::string>{}) << c.what;
    // The whole list is compared, so the order counts, left before right, and an extra warning
    // fails the case.
    EXPECT_EQ(LevelWarnings(DataOf(t)), c.warnings) << c.what;
  }
}

TEST(LevelCheck, AShortRowShowsItsBlanks) {
  WorkDir dir;
  LevelText t = GoodLevel();
  std::string bytes = t.Bytes();
  // A full row takes 44 bytes: two quotes, 40 cells and the line end. Row 6 therefore starts at 5
  // * 44 = 220, and four cells leave 36 missing from column 5 on.
  bytes.replace(5 * 44, 44, "\"....\"\r\n");  // row 6 holds four cells
  dir.Write("TOD00.SCR", bytes);
  auto p = std::make_unique<LevelState>();
  const auto findings = CheckLevel(ReadLevelFile("TOD00.SCR"));
  EXPECT_TRUE(Has(findings, "row 6: 36 cells are not a tile (first at column 5: a blank)"))
      << ::testing::PrintToString(findings);
}

// The program itself, run on files in a fresh directory.
int RunLevelCheck(const std::string& args, std::string& output) {
  // The arguments go to the shell unquoted, so one string can name several files or none. Error
  // output is merged in, and out.txt is overwritten on each call.
  const std::string command = std::string(QTOD_LEVELCHECK) + " " + args + " > out.txt 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in("out.txt");
  output.assign(std::istreambuf_iterator<char>(in), {});
  // Without a normal exit the result is -1, which matches none of the expected statuses.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LevelCheckProgram, ReportsEachFileAndSetsItsExitStatus) {
  WorkDir dir;
  dir.Write("TOD00.SCR", GoodLevel().Bytes());
  LevelText broken = GoodLevel();
  broken.Set(39, 1, tile::kBlank);
  dir.Write("TOD01.SCR", broken.Bytes());
  // A hundred characters cannot hold forty rows of forty cells, so reading this file runs out
  // early.
  dir.Write("TOD02.SCR", GoodLevel().RowLines().substr(0, 100));
  LevelText warned = GoodLevel();
  // Taking the roof off the upper end opens it to a fall, which is only a warning.
  warned.Set(19, 5, tile::kBlank);
  dir.Write("TOD03.SCR", warned.Bytes());

  std::string out;
  EXPECT_EQ(RunLevelCheck("TOD00.SCR", out), 0);
  EXPECT_EQ(out, "TOD00.SCR: ok\n");
  EXPECT_EQ(RunLevelCheck("TOD00.SCR TOD01.SCR", out), 1);
  EXPECT_EQ(out, "TOD00.SCR: ok\nTOD01.SCR: no player start (*)\n");
  // The unreadable first file does not stop the run; the second still gets its own line.
  EXPECT_EQ(RunLevelCheck("TOD02.SCR TOD77.SCR", out), 1);
  EXPECT_EQ(out,
            "TOD02.SCR: cannot be read: error 62 (the file ends too soon)\n"
            "TOD77.SCR: cannot be read: error 53 (file not found)\n");
  // A warning is reported but fails no file.
  EXPECT_EQ(RunLevelCheck("TOD03.SCR", out), 0);
  EXPECT_EQ(out,
            "TOD03.SCR: warning: teleporter (F) at row 20, column 5 is open above: falling onto "
            "it puts the player on row 39, column 5, where he cannot go on down\n");
  // With no file named the status is 2, distinct from the 1 of a failed file.
  EXPECT_EQ(RunLevelCheck("", out), 2);
}

}  // namespace
}  // namespace qtod
