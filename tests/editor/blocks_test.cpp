// Block outline and fill: the corner selection in both orders, a one-cell block,
// the tile choice with "C", the Player and Enemy refused, the counts, teleporter
// cells inside a block, and the cursor and window put back.
#include <gtest/gtest.h>

#include <tuple>

#include "editor/editor.h"
#include "editor_harness.h"
#include "level/tiles.h"

namespace qtod::editortest {
namespace {

using EditorBlocks = EditorTest;

// What a 40-column board row holds between two columns, as text.
std::string Cells(const EditorPart& p, int row, int from, int to) {
  // Both ends are included, columns count from 1, and the board is indexed by row first.
  std::string s;
  for (int c = from; c <= to; ++c) s += p.level.Board[row][c];
  return s;
}

// The digits act as arrow keys: 6 right, 4 left, 8 up, 2 down. One run goes from (5, 5) to (7, 7),
// the other back from (7, 7) to (5, 5), and both must give the same 3 by 3 frame.
TEST_F(EditorBlocks, OutlineInBothCornerOrders) {
  for (const char* keys : {"6622{ENTER}@", "4488{ENTER}@"}) {
    FreshEditor();
    // The first key tells which run this is, and so where the cursor has to start and must be
    // found again.
    const bool fromTopLeft = keys[0] == '6';
    p->editor.CursorCol = fromTopLeft ? 5 : 7;
    p->editor.CursorRow = fromTopLeft ? 5 : 7;
    Keys(Spaced(keys));
    EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Outline); })) << keys;
    // One row and column more than the block is compared on each side, which catches a frame drawn
    // too large.
    EXPECT_EQ(Cells(*p, 4, 4, 8), ".....") << keys;
    EXPECT_EQ(Cells(*p, 5, 4, 8), ".@@@.") << keys;
    EXPECT_EQ(Cells(*p, 6, 4, 8), ".@.@.") << keys;
    EXPECT_EQ(Cells(*p, 7, 4, 8), ".@@@.") << keys;
    EXPECT_EQ(Cells(*p, 8, 4, 8), ".....") << keys;
    EXPECT_TRUE(CellShows(1, 5, 5, tile::kBlank)) << keys;  // inside, and not left with a cursor
    // Screen cells count from 0 and board cells from 1, so (4, 6) is board column 5, row 7, the
    // lower left corner.
    EXPECT_TRUE(CellShows(1, 4, 6, tile::kSolWall)) << keys;
    // The cursor is back where the command began.
    EXPECT_EQ(p->editor.CursorCol, fromTopLeft ? 5 : 7) << keys;
    EXPECT_EQ(p->editor.LegendSuppressed, 0);
  }
}

// The first run selects a single row, columns 3 to 5 of row 9. The second goes up and left from
// (5, 11) to (3, 9) and fills three rows, so rows 10 and 11 differ between the runs.
TEST_F(EditorBlocks, FillInBothCornerOrders) {
  for (const char* keys : {"66{ENTER}^", "8844{ENTER}^"}) {
    FreshEditor();
    p->editor.CursorCol = keys[0] == '6' ? 3 : 5;
    p->editor.CursorRow = keys[0] == '6' ? 9 : 11;
    Keys(Spaced(keys));
    EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Fill); })) << keys;
    const std::string want = keys[0] == '6' ? "^^^" : "^^^";
    EXPECT_EQ(Cells(*p, 9, 3, 5), want) << keys;
    EXPECT_EQ(Cells(*p, 10, 3, 5), keys[0] == '6' ? "..." : "^^^") << keys;
    EXPECT_EQ(Cells(*p, 11, 3, 5), keys[0] == '6' ? "..." : "^^^") << keys;
    EXPECT_EQ(p->level.Board[9][6], tile::kBlank);
  }
}

// ENTER without a move makes both corners the same cell. The whole board is counted, so a stray
// write elsewhere fails as well.
TEST_F(EditorBlocks, OneCellBlock) {
  for (BlockMode mode : {BlockMode::Outline, BlockMode::Fill}) {
    FreshEditor();
    p->editor.CursorCol = 10;
    p->editor.CursorRow = 12;
    Keys(Spaced("{ENTER}!"));
    EXPECT_TRUE(Until([&] { BlockCommand(*p, mode); }));
    int changed = 0;
    for (int r = 1; r <= 40; ++r)
      for (int c = 1; c <= 40; ++c) changed += p->level.Board[r][c] != tile::kBlank;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(p->level.Board[12][10], tile::kDigWall);
  }
}

// The two tiles are refused whether typed directly or taken over from the current tile with c or
// C. A refusal beeps once and ends the command; it does not ask again, as no further keys are
// supplied here.
TEST_F(EditorBlocks, PlayerAndEnemyAreRefused) {
  struct Case {
    const char* keys;
    char current;
  } cases[] = {{"6{ENTER}*", tile::kBlank},
               {"6{ENTER}(", tile::kBlank},
               {"6{ENTER}c", tile::kEnemy},
               {"6{ENTER}C", tile::kPlayer}};
  for (const Case& c : cases) {
    FreshEditor();
    p->editor.CurrentTile = c.current;
    Keys(Spaced(c.keys));
    EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Fill); })) << c.keys;
    EXPECT_EQ(Beeps(), 1) << c.keys;
    EXPECT_EQ(Cells(*p, 1, 1, 2), "..") << c.keys;
  }
}

// From (1, 1) the keys 6 and 2 select columns 1 and 2 of rows 1 and 2. C then takes gold, a
// permitted tile, so there is no beep.
TEST_F(EditorBlocks, CurrentTileWithC) {
  FreshEditor();
  p->editor.CurrentTile = tile::kGold;
  Keys(Spaced("62{ENTER}C"));
  EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Fill); }));
  EXPECT_EQ(Cells(*p, 1, 1, 3), "^^.");
  EXPECT_EQ(Cells(*p, 2, 1, 3), "^^.");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(EditorBlocks, CountsOfOverwrittenPlayerAndEnemies) {
  FreshEditor();
  LevelState& l = p->level;
  // In a block one row high the top and bottom edges are the same cells. A count lowered on each
  // visit, without looking at what the cell holds by then, would go below the true number.
  l.Board[1][1] = tile::kEnemy;  // a corner: reached twice by the outline, counted once
  l.Board[1][3] = tile::kEnemy;
  l.Board[1][6] = tile::kPlayer;
  // The cells above were written straight to the board, so the counters have to be brought in line
  // by hand.
  p->editor.EnemiesPlaced = 2;
  p->editor.PlayersPlaced = 1;
  Keys(Spaced("66666{ENTER}%"));
  EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Outline); }));
  EXPECT_EQ(Cells(*p, 1, 1, 7), "%%%%%%.");
  EXPECT_EQ(p->editor.EnemiesPlaced, 0);
  EXPECT_EQ(p->editor.PlayersPlaced, 0);

  l.Board[3][3] = tile::kPlayer;
  p->editor.PlayersPlaced = 1;
  p->editor.CursorCol = 2;
  p->editor.CursorRow = 2;
  // Two steps down from (2, 2) select column 2 only, rows 2 to 4.
  Keys(Spaced("22{ENTER}."));
  EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Fill); }));
  EXPECT_EQ(p->editor.PlayersPlaced, 1);  // (3,3) was not in the block
  // The command put the cursor back on (2, 2), so these keys select columns and rows 2 to 4, which
  // now include the player at (3, 3).
  Keys(Spaced("2266{ENTER}."));
  EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Fill); }));
  EXPECT_EQ(p->editor.PlayersPlaced, 0);
}

// ESC must work at both prompts: while the corner is being chosen, and after ENTER when the tile
// is asked for.
TEST_F(EditorBlocks, EscapeLeavesTheBoardAndPutsTheCursorBack) {
  for (const char* keys : {"666222{ESC}", "666222{ENTER}{ESC}"}) {
    FreshEditor();
    p->editor.CursorCol = 4;
    // Three steps down from row 18 reach row 21, one past the 20 rows that page 1 shows, which
    // forces the scroll that has to be undone.
    p->editor.CursorRow = 18;
    Keys(Spaced(keys));
    EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Fill); })) << keys;
    for (int r = 1; r <= 40; ++r)
      for (int c = 1; c <= 40; ++c) ASSERT_EQ(p->level.Board[r][c], tile::kBlank) << keys;
    EXPECT_EQ(p->editor.CursorCol, 4);
    EXPECT_EQ(p->editor.CursorRow, 18);
    EXPECT_EQ(p->display.CurrentPage, 1) << keys;  // the selection had scrolled to page 2
    EXPECT_EQ(p->display.ViewTop, 1) << keys;
    EXPECT_EQ(p->machine.visiblePage, 1) << keys;
    EXPECT_EQ(p->editor.LegendSuppressed, 0);
    // The instructions were written over the panel, so its strip has to be back on all three
    // pages, not just the visible one.
    for (int page = 1; page <= 3; ++page) EXPECT_TRUE(PanelStripShown(page)) << keys;
  }
}

// The block covers rows 18 to 23 of column 4. Pages begin at board rows 1, 11 and 21, so its cells
// must be drawn on hidden pages too, while the window goes back to where it started.
TEST_F(EditorBlocks, BlockAcrossTheWindowEdgeIsDrawnOnEveryPage) {
  FreshEditor();
  p->editor.CursorCol = 4;
  p->editor.CursorRow = 18;
  Keys(Spaced("22222{ENTER}#"));
  EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Fill); }));
  EXPECT_EQ(p->display.CurrentPage, 1);
  EXPECT_EQ(p->display.ViewTop, 1);
  EXPECT_EQ(p->level.Board[23][4], tile::kLadder);
  EXPECT_TRUE(CellShows(1, 3, 19, tile::kLadder));  // row 20 on page 1
  EXPECT_TRUE(CellShows(2, 3, 9, tile::kLadder));   // and on page 2
  EXPECT_TRUE(CellShows(3, 3, 2, tile::kLadder));   // row 23 on page 3
}

TEST_F(EditorBlocks, PositionLinesShowTheAnchorFromTheFirstKey) {
  FreshEditor();
  p->editor.CursorCol = 7;
  p->editor.CursorRow = 12;
  Keys(Spaced("6"));
  // Until gives false when the keys run out while the command still waits. The test uses this to
  // stop halfway and read the prompt on the screen.
  EXPECT_FALSE(Until([&] { BlockCommand(*p, BlockMode::Outline); }));
  EXPECT_EQ(TextAt(1, 21, 1, 30), "Move cursor to opposite corner");
  EXPECT_EQ(TextAt(2, 22, 1, 30), "and press ENTER.  ESC to exit.");
  EXPECT_EQ(TextAt(1, 23, 1, 12), "Original Y,X");
  // The original position stays at column 7 while the current one has moved to 8, so the two must
  // be kept apart from the first key on.
  EXPECT_EQ(TextAt(1, 24, 1, 10), "Y:12  X:7 ");
  EXPECT_EQ(TextAt(1, 23, 20, 11), "Current Y,X");
  EXPECT_EQ(TextAt(1, 24, 20, 10), "Y:12  X:8 ");
  EXPECT_EQ(TextAt(1, 24, 29, 11), "           ");  // no legend over the instructions
  // ENTER fixes the corner and leads to the second prompt, which takes over the same text rows;
  // the command is again left waiting.
  Keys(Spaced("6{ENTER}"));
  EXPECT_FALSE(Until([&] { BlockCommand(*p, BlockMode::Outline); }));
  EXPECT_EQ(TextAt(1, 21, 1, 38), "Choose a character (F1-F10) or <C> for");
  EXPECT_EQ(TextAt(1, 22, 1, 39), "the current block.  Press ESC to abort.");
}

// However the command ends, the X and Y fields show the cursor's cell again, two
// digits each, not the corner that was chosen.
TEST_F(EditorBlocks, CursorFieldsShowTheAnchorAgainAtTheEnd) {
  // Five ways to end: ESC at once, ESC after moving, ESC at the tile prompt, a block drawn, and a
  // refused tile.
  for (const char* keys :
       {"{ESC}", "666222{ESC}", "666222{ENTER}{ESC}", "666222{ENTER}@", "666222{ENTER}*"}) {
    FreshEditor();
    p->editor.CursorCol = 4;
    p->editor.CursorRow = 7;
    Keys(Spaced(keys));
    EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Outline); })) << keys;
    EXPECT_EQ(p->editor.XText, "04") << keys;
    EXPECT_EQ(p->editor.YText, "07") << keys;
  }
  // Through the editor: the panel shows column 04 and row 07 after the block.
  EXPECT_FALSE(RunEditorOn(Spaced("666222222B66622{ENTER}@")));
  // The keys before B move from (1, 1) three right and six down to (4, 7), which is the anchor.
  // The block itself goes on to (7, 9), so fields left at the chosen corner would show 07 and 09.
  EXPECT_EQ(p->editor.CursorCol, 4);
  for (const auto& [x, y, digit] : {std::tuple{20, 21, '0'}, std::tuple{21, 21, '4'},
                                    std::tuple{20, 22, '0'}, std::tuple{21, 22, '7'}})
    EXPECT_TRUE(CellShows(1, x, y, digit)) << x << "," << y;
}

TEST_F(EditorBlocks, TeleporterCellsInABlockLoseTheirPairs) {
  FreshEditor();
  LevelState& l = p->level;
  // Pairs: (2,1)-(20,20), (3,1)-(4,1) both inside the block, (30,30)-(31,31) outside.
  const int ends[6][2] = {{2, 1}, {20, 20}, {3, 1}, {4, 1}, {30, 30}, {31, 31}};
  // The table counts from 1, with the two ends of a pair in neighbouring entries. Columns and rows
  // are kept in separate arrays, and the board cell is indexed row first.
  for (int k = 0; k < 6; ++k) {
    l.TeleporterCol[k + 1] = static_cast<int16_t>(ends[k][0]);
    l.TeleporterRow[k + 1] = static_cast<int16_t>(ends[k][1]);
    l.Board[ends[k][1]][ends[k][0]] = tile::kTeleporter;
  }
  // Counts teleporter ends, not pairs.
  p->editor.TeleporterCount = 6;
  // Makes sure that the hand-made table is valid before the command runs, so that a later failure
  // points to the command.
  ASSERT_TRUE(TableRuleHolds());
  Keys(Spaced("6666{ENTER}!"));
  EXPECT_TRUE(Until([&] { BlockCommand(*p, BlockMode::Fill); }));
  // Both ends of the second pair lie in the block. Removing one end blanks its partner, yet the
  // row must come out without a gap.
  EXPECT_EQ(Cells(*p, 1, 1, 6), "!!!!!.");
  EXPECT_EQ(l.Board[20][20], tile::kBlank);  // the far end of the first pair
  EXPECT_TRUE(CellShows(1, 19, 19, tile::kBlank));
  // Row 20 is visible on page 1 and, at 20 - 11 = 9, on page 2, so blanking the far end has to
  // redraw both.
  EXPECT_TRUE(CellShows(2, 19, 9, tile::kBlank));
  // Four ends are gone and the pair outside the block remains. The table rule is checked again
  // below because the surviving entries must still form a valid table after the removals.
  EXPECT_EQ(p->editor.TeleporterCount, 2);
  EXPECT_EQ(l.Board[30][30], tile::kTeleporter);
  EXPECT_TRUE(TableRuleHolds());
}

}  // namespace
}  // namespace qtod::editortest
