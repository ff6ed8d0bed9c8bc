// The editor session: start-up, the accepted keys, draw mode with the Player and
// Enemy limits, the "P" and Space toggles and the quit question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor_harness.h"
#include "level/tiles.h"
#include "machine/screen.h"

namespace qtod::editortest {
namespace {

using EditorSession = EditorTest;

TEST_F(EditorSession, StartsOnAnEmptyBoardWithFunctionKeysProgrammed) {
  p->level.Board[5][5] = tile::kLadder;
  p->level.NoWallWalk = -1;
  p->editor.EditorLevel = "07";
  EXPECT_TRUE(RunEditorOn("EY"));
  EXPECT_EQ(p->level.Board[5][5], tile::kBlank);
  EXPECT_EQ(p->editor.EditorLevel, "..");
  EXPECT_EQ(p->level.NoWallWalk, -1);  // a fresh board keeps the level flag
  EXPECT_EQ(p->shell.QuitFlag, -1);
  const char* tiles = ".@!#$%^*(&";
  for (int n = 0; n < 10; ++n) EXPECT_EQ(p->machine.functionKeyText[n], std::string(1, tiles[n]));
  EXPECT_FALSE(PanelStripShown(1));  // the quit question cleared the shown panel
  EXPECT_TRUE(PanelStripShown(2));
  EXPECT_TRUE(PanelStripShown(3));
}

TEST_F(EditorSession, FunctionKeysChooseTheirTiles) {
  EXPECT_FALSE(RunEditorOn("{F4}"));
  EXPECT_EQ(p->editor.CurrentTile, tile::kLadder);
  EXPECT_FALSE(RunEditorOn("{F10}"));
  EXPECT_EQ(p->editor.CurrentTile, tile::kDeath);
}

TEST_F(EditorSession, CursorFieldsShowNothingBeforeTheFirstKey) {
  EXPECT_FALSE(RunEditorOn(""));
  EXPECT_EQ(p->editor.XText, "  ");
  EXPECT_FALSE(CellShows(1, 20, 21, '0'));
  EXPECT_FALSE(RunEditorOn("6"));
  EXPECT_EQ(p->editor.XText, "02");
  EXPECT_EQ(p->editor.YText, "01");
  EXPECT_TRUE(CellShows(1, 20, 21, '0'));
  EXPECT_TRUE(CellShows(1, 21, 21, '2'));
  EXPECT_TRUE(CellShows(1, 25, 23, '0'));  // teleporters: 00
  EXPECT_TRUE(CellShows(1, 26, 23, '0'));
}

TEST_F(EditorSession, SpacePlacesTheTileAndDrawModeFollowsTheCursor) {
  EXPECT_FALSE(RunEditorOn(Spaced("@ 66 6")));
  // On at (1,1): (1,1), (2,1), (3,1) get the wall; off on (3,1) places nothing more;
  // the move to (4,1) places nothing.
  EXPECT_EQ(p->level.Board[1][1], tile::kSolWall);
  EXPECT_EQ(p->level.Board[1][2], tile::kSolWall);
  EXPECT_EQ(p->level.Board[1][3], tile::kSolWall);
  EXPECT_EQ(p->level.Board[1][4], tile::kBlank);
  EXPECT_EQ(p->editor.DrawMode, 0);
  EXPECT_TRUE(CellShows(1, 1, 0, tile::kSolWall));  // the cursor has left (2,1)
  EXPECT_TRUE(CellShows(1, 3, 0, glyph::kCursor));
}

TEST_F(EditorSession, TileKeysAndNonMovingKeysPlaceInDrawMode) {
  EXPECT_FALSE(RunEditorOn(Spaced(" 6#6^P")));
  EXPECT_EQ(p->level.Board[1][2], tile::kLadder);  // the tile key placed it
  EXPECT_EQ(p->level.Board[1][3], tile::kGold);
  EXPECT_EQ(p->level.NoWallWalk, -1);  // "P" toggled the flag and placed again
  EXPECT_EQ(p->editor.DrawMode, -1);
}

TEST_F(EditorSession, OnlyOnePlayer) {
  EXPECT_FALSE(RunEditorOn(Spaced("* 6")));
  EXPECT_EQ(p->level.Board[1][1], tile::kPlayer);
  EXPECT_EQ(p->level.Board[1][2], tile::kBlank);
  EXPECT_EQ(p->editor.PlayersPlaced, 1);
  EXPECT_EQ(p->editor.DrawMode, 0);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(EditorSession, PlayerOnItsOwnCellIsRefused) {
  EXPECT_FALSE(RunEditorOn(Spaced("* *")));
  EXPECT_EQ(p->level.Board[1][1], tile::kPlayer);
  EXPECT_EQ(p->editor.PlayersPlaced, 1);
  EXPECT_EQ(p->editor.DrawMode, 0);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(EditorSession, AtMostSixEnemiesAndPlayerOverEnemy) {
  EXPECT_FALSE(RunEditorOn(Spaced("( 666666")));
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(p->level.Board[1][c], tile::kEnemy) << c;
  EXPECT_EQ(p->level.Board[1][7], tile::kBlank);
  EXPECT_EQ(p->editor.EnemiesPlaced, 6);
  EXPECT_EQ(p->editor.DrawMode, 0);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(EditorSession, CountsFollowWhatIsOverwritten) {
  // Six enemies; the Player over the third; Blank over the fourth and then over the
  // Player; an Enemy on the third cell again.
  EXPECT_FALSE(RunEditorOn(Spaced("( 66666 444*  6. 4 (  ")));
  EXPECT_EQ(p->level.Board[1][3], tile::kEnemy);
  EXPECT_EQ(p->level.Board[1][4], tile::kBlank);
  EXPECT_EQ(p->editor.PlayersPlaced, 0);
  int enemies = 0;
  for (int c = 1; c <= 40; ++c) enemies += p->level.Board[1][c] == tile::kEnemy;
  EXPECT_EQ(enemies, 5);
  EXPECT_EQ(p->editor.EnemiesPlaced, 5);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(EditorSession, IgnoredKeysDoNothing) {
  EXPECT_FALSE(RunEditorOn(Spaced("5{UP}{LEFT}XZ{ESC}{ENTER}+")));
  EXPECT_EQ(p->editor.CursorCol, 1);
  EXPECT_EQ(p->editor.CursorRow, 1);
  EXPECT_EQ(p->editor.XText, "  ");  // no step finished
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(EditorSession, QuitAnsweredNoKeepsEverythingAndRedrawsThePanel) {
  EXPECT_FALSE(RunEditorOn(Spaced("#66E")));
  EXPECT_EQ(TextAt(1, 23, 7, 26), "Quit - Are You Sure? <Y/N>");
  EXPECT_FALSE(PanelStripShown(1));
  EXPECT_FALSE(RunEditorOn(Spaced("#66En")));
  EXPECT_EQ(p->shell.QuitFlag, 0);
  EXPECT_EQ(p->editor.CurrentTile, tile::kLadder);
  EXPECT_EQ(p->editor.CursorCol, 3);
  EXPECT_NE(TextAt(1, 23, 7, 26), "Quit - Are You Sure? <Y/N>");
  for (int page = 1; page <= 3; ++page) {
    EXPECT_TRUE(PanelStripShown(page)) << page;
    EXPECT_TRUE(CellShows(page, 37, 21, tile::kLadder)) << page;
    EXPECT_EQ(TextAt(page, 24, 29, 11), "  Ladder   ") << page;
  }
}

TEST_F(EditorSession, QuitAnsweredYesEndsTheEditorAfterTheStepsPlacement) {
  EXPECT_TRUE(RunEditorOn(Spaced("! 6Ey")));
  EXPECT_EQ(p->shell.QuitFlag, -1);
  EXPECT_EQ(p->level.Board[1][2], tile::kDigWall);  // placed by the quitting step itself
}

TEST_F(EditorSession, LowerCaseLettersActAsCapitals) {
  EXPECT_FALSE(RunEditorOn(Spaced("pp p")));
  EXPECT_EQ(p->level.NoWallWalk, -1);
}

// Every row of the tile table that the editor's keys place is placeable in the
// running editor by its character, by its function key when the row gives one, and
// as a block's tile; a row added to the table is covered as it is added.
std::vector<char> KeyTiles() {
  std::vector<char> tiles;
  for (const TileInfo& t : kTiles)
    if (t.source == Source::kEditorKey) tiles.push_back(t.character);
  return tiles;
}

class EditorTileRow : public EditorTest, public ::testing::WithParamInterface<char> {};

TEST_P(EditorTileRow, ItsKeysPlaceIt) {
  const TileInfo& t = *FindTile(GetParam());
  const std::string key = t.character == '{' ? "{{" : std::string(1, t.character);
  EXPECT_FALSE(RunEditorOn(Spaced(key + " ")));
  EXPECT_EQ(p->level.Board[1][1], t.character);
  if (t.functionKey != 0) {
    EXPECT_FALSE(RunEditorOn(Spaced("{F" + std::to_string(t.functionKey) + "}6 ")));
    EXPECT_EQ(p->editor.CurrentTile, t.character);
    EXPECT_EQ(p->level.Board[1][2], t.character);
  }
  // The start marks are refused as a block's tile; every other tile fills it.
  EXPECT_FALSE(RunEditorOn(Spaced("F{ENTER}" + key)));
  const bool startMark = t.character == tile::kPlayer || t.character == tile::kEnemy;
  EXPECT_EQ(p->level.Board[1][1], startMark ? tile::kBlank : t.character);
}

INSTANTIATE_TEST_SUITE_P(TileTable, EditorTileRow, ::testing::ValuesIn(KeyTiles()));

}  // namespace
}  // namespace qtod::editortest
