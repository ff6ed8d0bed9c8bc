// The editor's save and load dialog: the level chooser, saving with and without an
// existing file, loading a file, an old-form file and a missing one, and how a file
// whose teleporter cells and slots disagree is taken.
#include <gtest/gtest.h>

#include "display/display.h"
#include "editor/editor.h"
#include "editor_harness.h"
#include "level/tiles.h"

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

TEST_F(EditorSaveLoad, SavedLevelLoadsBackTheSame) {
  FreshEditor();
  LevelState& l = p->level;
  l.Board[3][3] = tile::kPlayer;
  l.Board[4][4] = tile::kEnemy;
  l.Board[5][5] = tile::kTeleporter;
  l.Board[6][6] = tile::kTeleporter;
  l.TeleporterCol[1] = 5;
  l.TeleporterRow[1] = 5;
  l.TeleporterCol[2] = 6;
  l.TeleporterRow[2] = 6;
  p->editor.TeleporterCount = 2;
  l.NoWallWalk = -1;
  const BoardGrid saved = l.Board;
  Keys(Spaced("S1333{ENTER}Y"));
  EXPECT_TRUE(Until([&] { SaveLoadLevel(*p); }));
  EXPECT_NE(ReadFile("TOD13.SCR").find("5,5\r\n6,6\r\n0,0\r\n"), std::string::npos);
  Keys(Spaced("C"));
  EraseBoard(*p, "N");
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
