// The board erase with its question answered N and Y, and the panel redraw on the
// three board pages.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor_harness.h"
#include "level/tiles.h"
#include "machine/screen.h"

namespace qtod::editortest {
namespace {

using EditorErase = EditorTest;

// Checks what the board erase and the panel redraw change and what they leave alone. FillSomeLevel
// gives the erase something to remove: one player, one enemy, a ladder and six teleporters along
// row 40, with counts and table slots that agree with the board. The tests then answer the
// question through a key script, or send the erase and save keys through EditorStep. Until returns
// false when the script runs out, which is how a test stops at an open question or leaves an
// endless loop.
void FillSomeLevel(EditorPart p) {
  p.level.Board[2][3] = tile::kPlayer;
  p.level.Board[12][30] = tile::kEnemy;
  p.level.Board[35][35] = tile::kLadder;
  for (int k = 1; k <= 6; ++k) {
    p.level.TeleporterCol[k] = static_cast<int16_t>(k);
    p.level.TeleporterRow[k] = 40;
    p.level.Board[40][k] = tile::kTeleporter;
  }
  p.editor.PlayersPlaced = 1;
  p.editor.EnemiesPlaced = 1;
  p.editor.TeleporterCount = 6;
  p.editor.EditorLevel = "04";
  p.level.EnemyCount = 2;
  p.level.NoWallWalk = -1;
}

TEST_F(EditorErase, AnsweredNoKeepsTheBoardAndRedrawsThePanel) {
  FreshEditor();
  FillSomeLevel(*p);
  const BoardGrid before = p->level.Board;
  // A key that is neither answer leaves the question waiting, so the script runs out with the text
  // still on screen.
  Keys("x");
  EXPECT_FALSE(Until([&] { EraseBoard(*p, EraseQuestion::kAsk); }));
  EXPECT_EQ(TextAt(1, 23, 4, 33), "Erase Board - are you sure? (y/n)");
  Keys("n");
  EXPECT_TRUE(Until([&] { EraseBoard(*p, EraseQuestion::kAsk); }));
  EXPECT_EQ(p->level.Board, before);
  EXPECT_EQ(p->editor.TeleporterCount, 6);
  EXPECT_EQ(p->editor.EditorLevel, "04");
  EXPECT_NE(TextAt(1, 23, 4, 33), "Erase Board - are you sure? (y/n)");
  for (int page = 1; page <= 3; ++page) EXPECT_TRUE(PanelStripShown(page)) << page;
}

TEST_F(EditorErase, AnsweredYesEmptiesBoardCountsAndTable) {
  FreshEditor();
  FillSomeLevel(*p);
  // These differ from the values FreshEditor sets, so the checks at the end can tell keeping them
  // from resetting them.
  p->editor.CurrentTile = tile::kGold;
  p->editor.CursorCol = 7;
  p->editor.DrawMode = -1;
  Keys("y");
  EXPECT_TRUE(Until([&] { EraseBoard(*p, EraseQuestion::kAsk); }));
  for (int r = 1; r <= 40; ++r)
    for (int c = 1; c <= 40; ++c) ASSERT_EQ(p->level.Board[r][c], tile::kBlank);
  EXPECT_EQ(p->level.Board[0][0], tile::kSolWall);  // the frame is not touched
  // The player stood at column 3, row 2, and the ladder at column 35, row 35, which is cell row 35
  // - 21 = 14 on page 3.
  EXPECT_TRUE(CellShows(1, 2, 1, tile::kBlank));
  EXPECT_TRUE(CellShows(3, 34, 14, tile::kBlank));
  EXPECT_EQ(p->editor.PlayersPlaced, 0);
  EXPECT_EQ(p->editor.EnemiesPlaced, 0);
  EXPECT_EQ(p->editor.TeleporterCount, 0);
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(p->level.TeleporterCol[k], 0);
  EXPECT_EQ(p->editor.EditorLevel, "..");
  EXPECT_EQ(p->level.EnemyCount, 0);
  // What the erase leaves alone.
  EXPECT_EQ(p->level.NoWallWalk, -1);
  EXPECT_EQ(p->editor.CurrentTile, tile::kGold);
  EXPECT_EQ(p->editor.CursorCol, 7);
  EXPECT_EQ(p->editor.DrawMode, -1);
  // With a count of 0 this also demands that the slot rows are 0 and that no teleporter cell
  // remains.
  EXPECT_TRUE(TableRuleHolds());
}

TEST_F(EditorErase, ErasedLevelSavesTwentyEmptySlots) {
  FreshEditor();
  FillSomeLevel(*p);
  Keys(Spaced("CY{WAIT 5}DS{ENTER}Y"));
  // The loop has no exit of its own; it ends when the keys run out, hence the expected false.
  EXPECT_FALSE(Until([&] {
    for (;;) EditorStep(*p, p->editor);
  }));
  const std::string bytes = ReadFile("TOD00.SCR");
  // The flag is -1 because the erase does not clear NoWallWalk, which FillSomeLevel had set.
  EXPECT_EQ(bytes, LevelBytes({}, {}, -1));
}

TEST_F(EditorErase, PanelRedrawPutsStripAndLegendOnAllThreePages) {
  FreshEditor();
  p->editor.CurrentTile = tile::kInvisWall;
  // Emptying the pages first means whatever is found afterwards came from the redraw.
  for (int page = 1; page <= 3; ++page) {
    SetActivePage(p->machine, page);
    ClearScreen(p->machine);
  }
  p->display.CurrentPage = 2;
  RedrawEditorPanel(*p);
  for (int page = 1; page <= 3; ++page) {
    EXPECT_TRUE(PanelStripShown(page)) << page;
    EXPECT_TRUE(CellShows(page, 37, 21, tile::kInvisWall)) << page;
    EXPECT_EQ(TextAt(page, 24, 29, 11), "Invis. Wall") << page;
  }
  // After drawing on three pages, the redraw must make the current page active again.
  EXPECT_EQ(p->machine.activePage, 2);
  p->editor.LegendSuppressed = -1;
  RedrawEditorPanel(*p);
  // The strip is drawn over the legend left by the first redraw, so suppression really removes it.
  EXPECT_FALSE(CellShows(3, 37, 21, tile::kInvisWall));
  EXPECT_TRUE(PanelStripShown(3));
}

}  // namespace
}  // namespace qtod::editortest
