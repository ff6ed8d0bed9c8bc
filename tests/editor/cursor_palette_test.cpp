// The editor's cursor over the board and its window, the tile palette with its
// legend, and the two flag pictures.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor_harness.h"
#include "level/tiles.h"
#include "machine/screen.h"

namespace qtod::editortest {
namespace {

// Sends single keys to the cursor and palette routines after FreshEditor has emptied the board,
// then checks both the state fields and the pixels on the pages. Parameter tables feed the key
// moves and the tile legends; the other tests set state or board cells by hand first. The pages
// are overlapping windows of 20 rows that start at rows 1, 11 and 21, so one board cell can stand
// on two pages. Screen cells count from 0: column 4, row 15 is cell (3, 14) on page 1 and (3, 4)
// on page 2.
struct MoveCase {
  const char* key;
  int col, row, page;              // before
  int wantCol, wantRow, wantPage;  // after
};

class EditorCursorMoves : public EditorTest, public ::testing::WithParamInterface<MoveCase> {};
using EditorCursor = EditorTest;
using EditorPalette = EditorTest;

TEST_P(EditorCursorMoves, KeepToTheBoardAndSwitchTheWindow) {
  const MoveCase& c = GetParam();
  FreshEditor();
  // FreshEditor leaves everything on page 1, so the page number, its top row and the machine's
  // pages are moved together to where the case starts.
  p->display.CurrentPage = static_cast<int16_t>(c.page);
  p->display.ViewTop = p->shell.PageTop[c.page];
  SetPages(p->machine, c.page, c.page);
  p->editor.CursorCol = static_cast<int16_t>(c.col);
  p->editor.CursorRow = static_cast<int16_t>(c.row);
  MoveCursor(*p, c.key);
  EXPECT_EQ(p->editor.CursorCol, c.wantCol);
  EXPECT_EQ(p->editor.CursorRow, c.wantRow);
  EXPECT_EQ(p->display.CurrentPage, c.wantPage);
  EXPECT_EQ(p->display.ViewTop, p->shell.PageTop[c.wantPage]);
  EXPECT_EQ(p->machine.visiblePage, c.wantPage);
  // The 40 columns of 8 pixels fill the 320-pixel width, so the window has no reason to move
  // sideways.
  EXPECT_EQ(p->display.ViewLeft, 1);
}

// A single step turns the page only when it leaves the 20 rows in view: row 20 to 21 leaves page 1
// (rows 1 to 20) for page 2 (rows 11 to 30), while 19 to 20 stays. Ten-column jumps stop at the
// edge, so 31 + 10 gives 40 and 11 - 10 gives 1. The last two keys must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Edges, EditorCursorMoves,
    ::testing::Values(
        MoveCase{"8", 7, 1, 1, 7, 1, 1},    // top of the board
        MoveCase{"2", 7, 40, 3, 7, 40, 3},  // bottom of the board
        MoveCase{"4", 1, 5, 1, 1, 5, 1},    // left edge
        MoveCase{"6", 40, 5, 1, 40, 5, 1},  // right edge
        MoveCase{"6", 12, 5, 1, 13, 5, 1}, MoveCase{"2", 3, 20, 1, 3, 21, 2},  // row 21: page 2
        MoveCase{"8", 3, 11, 2, 3, 10, 1},                                     // row 10: page 1
        MoveCase{"2", 3, 30, 2, 3, 31, 3},                                     // row 31: page 3
        MoveCase{"8", 3, 21, 3, 3, 20, 2},                                     // row 20: page 2
        MoveCase{"2", 3, 19, 1, 3, 20, 1},                                     // still on page 1
        MoveCase{"1", 31, 5, 1, 40, 5, 1},  // ten right, at most 40
        MoveCase{"1", 5, 5, 1, 15, 5, 1}, MoveCase{"7", 11, 5, 1, 1, 5, 1},  // ten left, at least 1
        MoveCase{"7", 25, 5, 1, 15, 5, 1},
        MoveCase{"3", 8, 5, 1, 8, 15, 2},  // window and cursor 10 down
        MoveCase{"3", 8, 25, 2, 8, 35, 3}, MoveCase{"3", 8, 35, 3, 8, 35, 3},  // nothing on page 3
        MoveCase{"9", 8, 35, 3, 8, 25, 2},  // window and cursor 10 up
        MoveCase{"9", 8, 15, 2, 8, 5, 1}, MoveCase{"9", 8, 5, 1, 8, 5, 1},  // nothing on page 1
        MoveCase{"5", 8, 5, 1, 8, 5, 1}, MoveCase{"T", 8, 5, 1, 8, 5, 1}));

TEST_F(EditorCursor, EveryKeyRedrawsTheCellUnderTheCursor) {
  FreshEditor();
  p->editor.CursorCol = 4;
  p->editor.CursorRow = 15;
  // Written to the board alone, so the ladder can reach the screen only through the redraw inside
  // MoveCursor.
  p->level.Board[15][4] = tile::kLadder;
  MoveCursor(*p, ")");  // moves nothing, but the cell is drawn again from the board
  EXPECT_TRUE(CellShows(1, 3, 14, tile::kLadder));
  EXPECT_TRUE(CellShows(2, 3, 4, tile::kLadder));
}

TEST_F(EditorCursor, PageKeysAtTheirLimitRedrawNothing) {
  FreshEditor();
  p->display.CurrentPage = 3;
  p->display.ViewTop = 21;
  p->editor.CursorCol = 4;
  p->editor.CursorRow = 35;
  p->level.Board[35][4] = tile::kLadder;  // the screen still shows Blank there
  // Page 3 is the last window, so the key does nothing at all. Row 35 is cell row 35 - 21 = 14
  // there, and it still shows the Blank from the erase although the board now holds a ladder.
  MoveCursor(*p, "3");
  EXPECT_TRUE(CellShows(3, 3, 14, tile::kBlank));
  p->display.CurrentPage = 1;
  p->display.ViewTop = 1;
  p->editor.CursorRow = 5;
  p->level.Board[5][4] = tile::kLadder;
  MoveCursor(*p, "9");
  EXPECT_TRUE(CellShows(1, 3, 4, tile::kBlank));
}

TEST_F(EditorCursor, TenColumnsAndPageKeysDrawTheCursorAtOnce) {
  FreshEditor();
  p->editor.CursorCol = 5;
  p->editor.CursorRow = 5;
  // Column 5 becomes 15, which is screen cell 14; the next key then takes row 5 to 15 and turns to
  // page 2.
  MoveCursor(*p, "1");
  EXPECT_TRUE(CellShows(1, 14, 4, glyph::kCursor));
  MoveCursor(*p, "3");
  EXPECT_TRUE(CellShows(2, 14, 4, glyph::kCursor));   // row 15 is the fifth row of page 2
  EXPECT_TRUE(CellShows(1, 14, 14, glyph::kCursor));  // and shows on page 1 as well
  EXPECT_TRUE(CellShows(1, 14, 4, tile::kBlank));     // the cell left behind is Blank again
}

TEST_F(EditorCursor, APageSwitchDrawsTheLegendOnTheNewPageUnlessSuppressed) {
  FreshEditor();
  p->editor.CurrentTile = tile::kExitLadder;
  p->editor.CursorRow = 20;
  ClearScreen(p->machine);  // page 1 is active; page 2 keeps its panel
  SetActivePage(p->machine, 2);
  // Wipes the panel rows of page 2, so the legend found there below must have been drawn by the
  // page switch.
  FilledBox(p->machine, 0, 160, 319, 199, 0);
  MoveCursor(*p, "2");
  ASSERT_EQ(p->display.CurrentPage, 2);
  EXPECT_TRUE(CellShows(2, 37, 21, tile::kExitLadder));
  EXPECT_EQ(TextAt(2, 24, 29, 11), "Exit Ladder");

  SetActivePage(p->machine, 3);
  // Colour 0 makes a missing legend read back as spaces. The patterned strip holds no pixel of
  // colour 0, so text read from it would not come back as blanks.
  FilledBox(p->machine, 0, 160, 319, 199, 0);
  p->editor.LegendSuppressed = -1;
  MoveCursor(*p, "3");
  ASSERT_EQ(p->display.CurrentPage, 3);
  EXPECT_EQ(TextAt(3, 24, 29, 11), "           ");
  EXPECT_FALSE(CellShows(3, 37, 21, tile::kExitLadder));
}

struct LegendCase {
  char tile;
  const char* name;
};

class EditorLegend : public EditorTest, public ::testing::WithParamInterface<LegendCase> {};

TEST_P(EditorLegend, ShowsTheTilesPictureAndItsElevenCharacterName) {
  FreshEditor();
  SelectTile(*p, std::string(1, GetParam().tile));
  EXPECT_EQ(p->editor.CurrentTile, GetParam().tile);
  EXPECT_TRUE(CellShows(1, 37, 21, GetParam().tile));
  // The comparison covers the full eleven cells, so the spaces around a short name are part of the
  // expected result.
  EXPECT_EQ(TextAt(1, 24, 29, 11), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    AllThirteen, EditorLegend,
    ::testing::Values(
        LegendCase{tile::kBlank, "   Blank   "}, LegendCase{tile::kDigWall, " Dig. Wall "},
        LegendCase{tile::kSolWall, " Sol. Wall "}, LegendCase{tile::kLadder, "  Ladder   "},
        LegendCase{tile::kExitLadder, "Exit Ladder"}, LegendCase{tile::kCatwalk, "  Catwalk  "},
        LegendCase{tile::kPlayer, "  Player   "}, LegendCase{tile::kEnemy, "   Enemy   "},
        LegendCase{tile::kDeath, "   Death   "}, LegendCase{tile::kGold, "   Gold    "},
        LegendCase{tile::kInvisWall, "Invis. Wall"}, LegendCase{tile::kFakeWall, " Fake Wall "},
        LegendCase{tile::kImmedExit, "Immed. Exit"}));

TEST_F(EditorPalette, LowerCaseLettersChooseAndOtherKeysDoNot) {
  FreshEditor();
  SelectTile(*p, "r");
  EXPECT_EQ(p->editor.CurrentTile, tile::kImmedExit);
  // Starting from a tile other than the fresh editor's Blank shows that these keys keep the choice
  // rather than reset it.
  for (const char* key : {"F", "T", "8", " ", "X", "+"}) {
    SelectTile(*p, key);
    EXPECT_EQ(p->editor.CurrentTile, 'R') << key;
  }
}

TEST_F(EditorPalette, FlagPicturesFollowTheirFlags) {
  FreshEditor();
  ShowEditorFlags(*p);
  // FreshEditor clears DrawMode but does not touch NoWallWalk, so this check rests on the value
  // that flag has in a new EditorProgram.
  EXPECT_TRUE(PictureAt(1, 78, 189, p->display.WallWalkFlagOff));
  EXPECT_TRUE(PictureAt(1, 35, 180, p->display.DrawModeOff));
  p->level.NoWallWalk = -1;
  p->editor.DrawMode = -1;
  ShowEditorFlags(*p);
  EXPECT_TRUE(PictureAt(1, 78, 189, p->display.WallWalkFlagOn));
  EXPECT_TRUE(PictureAt(1, 35, 180, p->display.DrawModeOn));
}

}  // namespace
}  // namespace qtod::editortest
