// The editor's save and load dialog: the level chooser, saving with and without an
// existing file, loading a file, an old-form file and a missing one, saves and loads
// that fail without costing the board, and how a file whose teleporter cells and
// slots disagree is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "editor/editor.h"
#include "editor_harness.h"
#include "level/level.h"
#include "level/tiles.h"
#include "support/odd_files.h"

namespace qtod::editortest {
namespace {

using EditorChooser = EditorTest;
using EditorSaveLoad = EditorTest;

const std::string kEmptyLevel = LevelBytes({}, {}, 0);

TEST_F(EditorChooser, DigitsMoveWithTheKeypadColumns) {
  struct Case {
    const char* keys;
    const char* result;
    int beeps;
  } cases[] = {
      {"{ENTER}", "00", 0},       {"1{ENTER}", "10", 0},  // lower left: tens up
      {"13{ENTER}", "11", 0},                             // lower right: units up
      {"1339{ENTER}", "11", 0},                           // upper right: units down
      {"17{ENTER}", "00", 0},                             // upper left: tens down
      {"9{ENTER}", "00", 1},                              // below 0: stays, beeps
      {"7{ENTER}", "00", 1},      {"13333{ENTER}", "14", 0},
      {"133333{ENTER}", "00", 0},  // 15 is above the highest level: back to 00
      {"11{ENTER}", "00", 0},      // 20 too
      {"3{ESC}", "", 0},
  };
  for (const Case& c : cases) {
    Keys(c.keys);
    std::string result = "unset";
    EXPECT_TRUE(Until([&] { result = SelectLevelNumber(*p, 23); })) << c.keys;
    EXPECT_EQ(result, c.result) << c.keys;
    EXPECT_EQ(Beeps(), c.beeps) << c.keys;
  }
}

TEST_F(EditorChooser, DigitsStopAtNine) {
  p->shell.MaxLevel = 99;
  Keys(Spaced("1111111111333333333333{ENTER}"));
  std::string result;
  EXPECT_TRUE(Until([&] { result = SelectLevelNumber(*p, 23); }));
  EXPECT_EQ(result, "99");
  EXPECT_EQ(Beeps(), 4);  // one tens and three units presses past 9
}

TEST_F(EditorChooser, ShowsItsPromptWithTheDigits) {
  FreshEditor();
  Keys("13");
  EXPECT_FALSE(Until([&] { SelectLevelNumber(*p, 23); }));
  EXPECT_EQ(TextAt(1, 23, 8, 25), "Select Level (0..99) : 11");
}

TEST_F(EditorSaveLoad, SavesANewFile) {
  FreshEditor();
  p->level.Board[1][1] = tile::kPlayer;
  p->level.Board[40][40] = tile::kSolWall;
  p->editor.DrawMode = -1;
  Keys(Spaced("s3{ENTER}y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(p->editor.EditorLevel, "01");
  EXPECT_EQ(p->editor.EditorFileName, "TOD01.SCR");
  EXPECT_EQ(p->editor.DrawMode, 0);
  std::vector<std::string> rows(40, std::string(40, tile::kBlank));
  rows[0][0] = tile::kPlayer;
  rows[39][39] = tile::kSolWall;
  const std::string bytes = ReadFile("TOD01.SCR");
  EXPECT_EQ(bytes, LevelBytes(rows, {}, 0));
  EXPECT_EQ(bytes.size(), 1863u);
}

TEST_F(EditorSaveLoad, OverwriteOnlyWhenAnsweredYes) {
  FreshEditor();
  p->level.Board[2][2] = tile::kLadder;
  const std::string old = LevelBytes({"@@@"}, {}, -1);
  for (const char* answer : {"n", "{ESC}"}) {
    WriteFile("TOD01.SCR", old);
    p->editor.DrawMode = -1;
    Keys(Spaced(std::string("S3{ENTER}Y") + answer));
    EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); })) << answer;
    EXPECT_EQ(ReadFile("TOD01.SCR"), old) << answer;
    EXPECT_EQ(p->editor.DrawMode, 0) << answer;
  }
  Keys(Spaced("S3{ENTER}Y"));
  EXPECT_FALSE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(TextAt(1, 23, 6, 28), "File exists - overwrite? Y/N");
  Keys(Spaced("S3{ENTER}Yy"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(ReadFile("TOD01.SCR"), LevelBytes({"", ".#"}, {}, 0));
}

TEST_F(EditorSaveLoad, EscapeAtTheStartChangesNothing) {
  FreshEditor();
  p->editor.DrawMode = -1;
  Keys("{ESC}");
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(p->editor.DrawMode, -1);
  EXPECT_EQ(p->editor.EditorLevel, "..");
  for (int page = 1; page <= 3; ++page) EXPECT_TRUE(PanelStripShown(page));
}

TEST_F(EditorSaveLoad, EscapeInTheChooserKeepsTheLevelNumber) {
  FreshEditor();
  p->editor.EditorLevel = "03";
  Keys(Spaced("L11{ESC}"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(p->editor.EditorLevel, "03");
}

TEST_F(EditorSaveLoad, NoAtTheQuestionChoosesAgain) {
  FreshEditor();
  Keys(Spaced("S3333333{ENTER}n"));
  EXPECT_FALSE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(p->editor.EditorLevel, "07");  // set before the answer
  EXPECT_EQ(TextAt(1, 21, 10, 19), "Current Level is 07");
  EXPECT_EQ(TextAt(1, 23, 8, 25), "Select Level (0..99) : 00");

  Keys(Spaced("S33{ENTER}"));
  EXPECT_FALSE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(TextAt(1, 23, 4, 31), "You entered 02.  Correct? <Y/N>");
  Keys(Spaced("S33{ENTER}{ESC}"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(p->editor.EditorLevel, "02");
  EXPECT_FALSE(std::filesystem::exists(dir / "TOD02.SCR"));
}

TEST_F(EditorSaveLoad, LoadsAFileWithItsCountsTableAndFlag) {
  FreshEditor();
  p->editor.DrawMode = -1;
  p->editor.CurrentTile = tile::kLadder;
  p->editor.CursorCol = 9;
  WriteFile("TOD05.SCR", LevelBytes({"*((..F", "", "^^^F&"}, {{6, 1}, {4, 3}}, -1));
  Keys(Spaced("L33333{ENTER}Y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  const EditorState& e = p->editor;
  EXPECT_EQ(e.PlayersPlaced, 1);
  EXPECT_EQ(e.EnemiesPlaced, 2);
  EXPECT_EQ(e.TeleporterCount, 2);
  EXPECT_EQ(p->level.TeleporterCol[1], 6);
  EXPECT_EQ(p->level.TeleporterRow[2], 3);
  EXPECT_EQ(p->level.NoWallWalk, -1);
  EXPECT_EQ(p->level.Board[3][5], tile::kDeath);
  EXPECT_EQ(e.DrawMode, 0);
  EXPECT_EQ(e.CurrentTile, tile::kLadder);
  EXPECT_EQ(e.CursorCol, 9);
  EXPECT_EQ(e.EditorLevel, "05");
  EXPECT_TRUE(CellShows(1, 3, 2, tile::kTeleporter));  // drawn as read
  EXPECT_TRUE(TableRuleHolds());
  // Loading again counts from 0 again.
  Keys(Spaced("L33333{ENTER}Y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(e.TeleporterCount, 2);
  EXPECT_EQ(e.EnemiesPlaced, 2);
}

TEST_F(EditorSaveLoad, OldFormFileHasNoTeleportersAndAllowsTheWallWalk) {
  FreshEditor();
  p->level.NoWallWalk = -1;
  p->level.TeleporterCol[1] = 5;
  std::string bytes = LevelBytes({"..@@"}, {}, 0);
  bytes.resize(40 * 44);
  WriteFile("TOD00.SCR", bytes);
  Keys(Spaced("L{ENTER}Y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(p->level.Board[1][3], tile::kSolWall);
  EXPECT_EQ(p->level.NoWallWalk, 0);
  EXPECT_EQ(p->level.TeleporterCol[1], 0);
  EXPECT_EQ(p->editor.TeleporterCount, 0);
}

TEST_F(EditorSaveLoad, MissingBoardBeepsAndKeepsTheBoard) {
  FreshEditor();
  p->level.Board[4][4] = tile::kDigWall;
  p->editor.DrawMode = -1;
  Keys(Spaced("L3{ENTER}Y"));
  EXPECT_FALSE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(TextAt(1, 23, 4, 33), "Board not present - press <SPACE>");
  EXPECT_EQ(Beeps(), 1);
  Keys(Spaced("L3{ENTER}YxY{ENTER} "));  // only Space ends the message
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(p->level.Board[4][4], tile::kDigWall);
  EXPECT_EQ(p->editor.DrawMode, 0);
  EXPECT_EQ(p->editor.EditorLevel, "01");
  for (int page = 1; page <= 3; ++page) EXPECT_TRUE(PanelStripShown(page));
}

// A board with a player, enemies and a linked pair, as a designer has it unsaved.
void DrawUnsavedBoard(EditorPart p) {
  LevelState& l = p.level;
  l.Board[3][3] = tile::kPlayer;
  l.Board[4][4] = tile::kEnemy;
  l.Board[5][5] = tile::kTeleporter;
  l.Board[6][6] = tile::kTeleporter;
  l.TeleporterCol[1] = 5;
  l.TeleporterRow[1] = 5;
  l.TeleporterCol[2] = 6;
  l.TeleporterRow[2] = 6;
  l.NoWallWalk = -1;
  p.editor.PlayersPlaced = 1;
  p.editor.EnemiesPlaced = 1;
  p.editor.TeleporterCount = 2;
  for (int row = 3; row <= 6; ++row) DrawBoardCell(p, row, row, l.Board[row][row]);
}

TEST_F(EditorSaveLoad, SavedLevelLoadsBackTheSame) {
  FreshEditor();
  DrawUnsavedBoard(*p);
  LevelState& l = p->level;
  const BoardGrid saved = l.Board;
  Keys(Spaced("S1333{ENTER}Y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_NE(ReadFile("TOD13.SCR").find("5,5\r\n6,6\r\n0,0\r\n"), std::string::npos);
  Keys(Spaced("C"));
  EraseBoard(*p, EraseQuestion::kWithoutAsking);
  l.NoWallWalk = 0;
  Keys(Spaced("L1333{ENTER}Y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(l.Board, saved);
  EXPECT_EQ(l.NoWallWalk, -1);
  EXPECT_EQ(p->editor.PlayersPlaced, 1);
  EXPECT_EQ(p->editor.EnemiesPlaced, 1);
  EXPECT_EQ(p->editor.TeleporterCount, 2);
  EXPECT_TRUE(TableRuleHolds());
}

TEST_F(EditorSaveLoad, ShortRowsLeaveBlanksThatShowAsBlank) {
  FreshEditor();
  for (int c = 1; c <= 40; ++c) {
    p->level.Board[1][c] = tile::kSolWall;
    DrawBoardCell(*p, c, 1, tile::kSolWall);
  }
  // Row 1 holds three cells: the other 37 become blanks.
  WriteFile("TOD00.SCR", LevelBytes({}, {}, 0).replace(0, 44, "\"..#\"\r\n"));
  Keys(Spaced("L{ENTER}Y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(p->level.Board[1][3], tile::kLadder);
  EXPECT_EQ(p->level.Board[1][4], ' ');
  EXPECT_TRUE(CellShows(1, 3, 0, tile::kBlank));  // no wall left over from the old board
  EXPECT_TRUE(CellShows(1, 39, 0, tile::kBlank));
  // The cursor leaves a blank cell showing Blank, not its own picture.
  p->editor.CursorCol = 10;
  DrawBoardCell(*p, 10, 1, glyph::kCursor);
  MoveCursor(*p, "6");
  EXPECT_TRUE(CellShows(1, 9, 0, tile::kBlank));
}

// What a failed save or load must leave alone.
struct Kept {
  explicit Kept(const EditorPart& p)
      : board(p.level.Board),
        teleporterCol(p.level.TeleporterCol),
        teleporterRow(p.level.TeleporterRow),
        noWallWalk(p.level.NoWallWalk),
        players(p.editor.PlayersPlaced),
        enemies(p.editor.EnemiesPlaced),
        teleporters(p.editor.TeleporterCount) {}
  bool operator==(const Kept&) const = default;
  BoardGrid board;
  decltype(LevelState::TeleporterCol) teleporterCol;
  decltype(LevelState::TeleporterRow) teleporterRow;
  int noWallWalk, players, enemies, teleporters;
};

// A save that cannot be written: its error number on the prompt row until Space,
// then the editor with its board, counts and table as they were.
TEST_F(EditorSaveLoad, FailedSaveShowsItsErrorAndKeepsTheBoard) {
  struct Case {
    const char* what;
    std::function<void()> make;
    int error;
  };
  const Case cases[] = {
      {"the name taken by a folder",
       [&] {
         std::filesystem::create_directory(dir / "TOD03.SCR");
         WriteFile("TOD03.SCR/keep", "kept");
       },
       75},
      {"a link into a missing folder",
       [&] { std::filesystem::create_symlink("nowhere/TOD03.SCR", dir / "TOD03.SCR"); }, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir / "TOD03.SCR");
    c.make();
    FreshEditor();
    DrawUnsavedBoard(*p);
    p->editor.DrawMode = -1;
    const Kept before(*p);
    Keys(Spaced("S333{ENTER}Yx{ENTER}"));  // no Space yet: the message stays
    EXPECT_FALSE(Until([&] { SaveLoadLevel(*p); }));
    EXPECT_EQ(Beeps(), 1);
    const std::string message =
        "Save failed - error " + std::to_string(c.error) + " - press <SPACE>";
    EXPECT_NE(TextAt(1, 23, 1, 40).find(message), std::string::npos) << TextAt(1, 23, 1, 40);
    Keys(Spaced("S333{ENTER}Y "));
    EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
    EXPECT_TRUE(Kept(*p) == before);
    EXPECT_EQ(p->editor.EditorLevel, "03");
    EXPECT_EQ(p->editor.DrawMode, 0);
    for (int page = 1; page <= 3; ++page) EXPECT_TRUE(PanelStripShown(page));
    EXPECT_TRUE(CellShows(1, 3, 3, tile::kEnemy));  // the board stays on screen
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "TOD03.SCR"));
}

// Odd entries and damaged files under the level's name, and what the designer sees:
// an entry that is no file counts as no board; a damaged file shows its error.
TEST_F(EditorSaveLoad, OddAndDamagedFilesKeepTheBoard) {
  const std::string good = LevelBytes({"@@@"}, {}, 0);
  std::string wrongSlot = good;
  wrongSlot.replace(wrongSlot.find("0,0"), 3, "x,0");
  struct Case {
    std::string what;
    std::function<void()> make;
    std::string message;
  };
  std::vector<Case> cases;
  for (testing::OddEntry kind : testing::kOddEntries) {
    cases.push_back({testing::OddName(kind),
                     [&, kind] { testing::MakeOddEntry(dir / "TOD04.SCR", kind); },
                     "Board not present - press <SPACE>"});
  }
  cases.push_back(
      {"one byte over the bound",
       [&] { WriteFile("TOD04.SCR", good + std::string(kLevelFileBound + 1 - good.size(), ' ')); },
       "Load failed - error 7 - press <SPACE>"});
  cases.push_back({"cut off in the teleporter slots",
                   [&] { WriteFile("TOD04.SCR", good.substr(0, 40 * 44 + 3 * 5)); },
                   "Load failed - error 62 - press <SPACE>"});
  cases.push_back({"the right size, a slot that is no number",
                   [&] { WriteFile("TOD04.SCR", wrongSlot); },
                   "Load failed - error 13 - press <SPACE>"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir / "TOD04.SCR");
    c.make();
    FreshEditor();
    DrawUnsavedBoard(*p);
    p->editor.DrawMode = -1;
    const Kept before(*p);
    Keys(Spaced("L3333{ENTER}Y{ENTER}"));
    EXPECT_FALSE(Until([&] { SaveLoadLevel(*p); }));
    EXPECT_NE(TextAt(1, 23, 1, 40).find(c.message), std::string::npos) << TextAt(1, 23, 1, 40);
    EXPECT_EQ(Beeps(), 1);
    for (int a = 0; a < 16; ++a) EXPECT_EQ(p->machine.palette[a], a);  // the message shows
    Keys(Spaced("L3333{ENTER}Y "));
    EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
    EXPECT_TRUE(Kept(*p) == before);
    EXPECT_EQ(p->editor.EditorLevel, "04");
    EXPECT_EQ(p->editor.DrawMode, 0);
    EXPECT_TRUE(CellShows(1, 2, 2, tile::kPlayer));  // the board stays on screen
    EXPECT_TRUE(CellShows(1, 4, 4, tile::kTeleporter));
    for (int page = 1; page <= 3; ++page) EXPECT_TRUE(PanelStripShown(page));
  }
  // A good file after all that loads as ever.
  std::filesystem::remove_all(dir / "TOD04.SCR");
  WriteFile("TOD04.SCR", good);
  Keys(Spaced("L3333{ENTER}Y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_EQ(p->level.Board[1][3], tile::kSolWall);
  EXPECT_EQ(p->editor.PlayersPlaced, 0);
}

// A file made elsewhere may name a cell twice, leave a teleporter cell unnamed or
// name a cell that holds no teleporter: the table is brought under the rule.
TEST_F(EditorSaveLoad, DisagreeingTeleportersAreBroughtUnderTheRule) {
  FreshEditor();
  WriteFile("TOD02.SCR", LevelBytes({"F.F.F.F", "F.....F"},
                                    {{1, 1},
                                     {3, 1},  // a good pair
                                     {5, 1},
                                     {5, 1},  // both ends the same cell
                                     {1, 1},
                                     {7, 1},  // (1,1) is named already
                                     {2, 2},
                                     {7, 2},  // (2,2) holds no teleporter
                                     {1, 2},
                                     {7, 2},  // another good pair
                                     {99, 3},
                                     {7, 2}},  // off the board
                                    0));
  Keys(Spaced("L33{ENTER}Y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_TRUE(TableRuleHolds());
  EXPECT_EQ(p->editor.TeleporterCount, 4);
  EXPECT_EQ(p->level.TeleporterCol[3], 1);
  EXPECT_EQ(p->level.TeleporterRow[3], 2);
  EXPECT_EQ(p->level.Board[1][5], tile::kBlank);  // teleporter cells left without a pair
  EXPECT_EQ(p->level.Board[1][7], tile::kBlank);
  EXPECT_TRUE(CellShows(1, 6, 0, tile::kBlank));
  EXPECT_EQ(p->level.Board[2][7], tile::kTeleporter);
}

}  // namespace
}  // namespace qtod::editortest
