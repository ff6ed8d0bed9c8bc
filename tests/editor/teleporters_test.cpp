// Teleporter pairs: linking with the cursor, escape, the full table, the refused
// ends, removal by draw mode, removal of the first of three pairs, the compaction,
// and the table rule kept through any sequence of editor commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "display/display.h"
#include "editor/editor.h"
#include "editor_harness.h"
#include "level/tiles.h"

namespace qtod::editortest {
namespace {

using EditorTeleporters = EditorTest;

// Keys that take the cursor from (col, row) on page 1 to (toCol, toRow), rows on page 1.
std::string Path(int col, int row, int toCol, int toRow) {
  // Columns go first, in jumps of ten while at least ten remain and in single steps for the rest,
  // then rows one at a time. From (5, 3) to (30, 17) that gives two '1', five '6' and fourteen
  // '2'. Equal ends give an empty string.
  std::string keys;
  for (; toCol - col >= 10; col += 10) keys += '1';
  for (; col - toCol >= 10; col -= 10) keys += '7';
  for (; col < toCol; ++col) keys += '6';
  for (; col > toCol; --col) keys += '4';
  for (; row < toRow; ++row) keys += '2';
  for (; row > toRow; --row) keys += '8';
  return keys;
}

// Lays a linked pair straight into the table and the board, without going through the linking
// command. The slot is the odd one of its pair, counted from 1, and the partner takes slot + 1.
// TeleporterCount counts ends, not pairs, and is set rather than added to, so several pairs must
// be laid in rising order: slots 1, 3 and 5 leave it at 6. The counts of placed enemies and
// players are not touched.
void SetPair(EditorPart p, int slot, int c1, int r1, int c2, int r2) {
  p.level.TeleporterCol[slot] = static_cast<int16_t>(c1);
  p.level.TeleporterRow[slot] = static_cast<int16_t>(r1);
  p.level.TeleporterCol[slot + 1] = static_cast<int16_t>(c2);
  p.level.TeleporterRow[slot + 1] = static_cast<int16_t>(r2);
  p.level.Board[r1][c1] = tile::kTeleporter;
  p.level.Board[r2][c2] = tile::kTeleporter;
  p.editor.TeleporterCount = static_cast<int16_t>(slot + 1);
}

// Gives column first, then row, the reverse of the Board's [row][column] order. A free slot reads
// (0, 0).
std::pair<int, int> Slot(const EditorPart& p, int k) {
  return {p.level.TeleporterCol[k], p.level.TeleporterRow[k]};
}

TEST_F(EditorTeleporters, LinksAPairAndReturnsToTheFirstEnd) {
  FreshEditor();
  p->editor.CursorCol = 5;
  p->editor.CursorRow = 3;
  Keys(Spaced(Path(5, 3, 30, 17) + "{ENTER}"));
  // Until gives true when the command returns by itself and false when the keys run out first, so
  // this also checks that Enter ended the selection.
  EXPECT_TRUE(Until([&] { LinkTeleporters(*p); }));
  EXPECT_EQ(Slot(*p, 1), std::make_pair(5, 3));
  EXPECT_EQ(Slot(*p, 2), std::make_pair(30, 17));
  EXPECT_EQ(p->editor.TeleporterCount, 2);
  EXPECT_EQ(p->level.Board[3][5], tile::kTeleporter);
  EXPECT_EQ(p->level.Board[17][30], tile::kTeleporter);
  EXPECT_EQ(p->editor.CursorCol, 5);
  EXPECT_EQ(p->editor.CursorRow, 3);
  // Screen cells count from 0 and the board from 1, so column 30, row 17 of page 1 is looked up at
  // (29, 16).
  EXPECT_TRUE(CellShows(1, 29, 16, tile::kTeleporter));
  EXPECT_TRUE(CellShows(1, 4, 2, glyph::kCursor));
  EXPECT_EQ(p->editor.LegendSuppressed, 0);
  EXPECT_TRUE(TableRuleHolds());
}

// The cursor starts at (1, 1), on the player, and three steps right bring it to the enemy at
// column 4. Both tiles are overwritten by teleporters, so both placed counts must drop from 1 to
// 0, or the editor would believe they are still on the board.
TEST_F(EditorTeleporters, SecondEndOnAnEnemyOrThePlayerTakesItsCount) {
  FreshEditor();
  p->level.Board[1][4] = tile::kEnemy;
  p->level.Board[1][1] = tile::kPlayer;
  p->editor.EnemiesPlaced = 1;
  p->editor.PlayersPlaced = 1;
  Keys(Spaced("666{ENTER}"));
  EXPECT_TRUE(Until([&] { LinkTeleporters(*p); }));
  EXPECT_EQ(p->editor.EnemiesPlaced, 0);
  EXPECT_EQ(p->editor.PlayersPlaced, 0);  // the first end held the Player
  EXPECT_TRUE(TableRuleHolds());
}

TEST_F(EditorTeleporters, EscapeLeavesBoardAndTableAsTheyWere) {
  FreshEditor();
  SetPair(*p, 1, 10, 10, 11, 11);
  p->editor.CursorCol = 2;
  p->editor.CursorRow = 19;
  const BoardGrid before = p->level.Board;
  // Four steps down from row 19 reach row 23 and three right reach column 5. Row 23 is looked up
  // on page 2, whose first row is 11, so it stands there at index 12. Escape therefore has to
  // bring back page 1 as well as the cursor.
  Keys(Spaced("2222666{ESC}"));
  EXPECT_TRUE(Until([&] { LinkTeleporters(*p); }));
  EXPECT_EQ(p->level.Board, before);
  EXPECT_EQ(p->editor.TeleporterCount, 2);
  EXPECT_EQ(Slot(*p, 3), std::make_pair(0, 0));
  EXPECT_EQ(p->editor.CursorCol, 2);
  EXPECT_EQ(p->editor.CursorRow, 19);
  EXPECT_EQ(p->display.CurrentPage, 1);
  EXPECT_EQ(p->display.ViewTop, 1);
  EXPECT_TRUE(CellShows(2, 4, 12, tile::kBlank));  // the cell where the cursor stood, drawn again
  EXPECT_EQ(p->editor.LegendSuppressed, 0);
  EXPECT_TRUE(TableRuleHolds());
}

// Whether linking is escaped or completed, the X and Y fields show the first end, where
// the cursor is back, two digits each, and not the second end.
TEST_F(EditorTeleporters, CursorFieldsShowTheFirstEndAgainAtTheEnd) {
  // The cases are an escape without a move, an escape after a move, and a completed link. The
  // moves lead from (3, 8) to (7, 9), so a field left at the second end would read "07" or "09".
  for (const char* keys : {"{ESC}", "66662{ESC}", "66662{ENTER}"}) {
    FreshEditor();
    p->editor.CursorCol = 3;
    p->editor.CursorRow = 8;
    Keys(Spaced(keys));
    EXPECT_TRUE(Until([&] { LinkTeleporters(*p); })) << keys;
    EXPECT_EQ(p->editor.XText, "03") << keys;
    EXPECT_EQ(p->editor.YText, "08") << keys;
  }
  // Through the editor: the panel shows column 03 and row 01 after the link.
  EXPECT_FALSE(RunEditorOn(Spaced("66T666666{ENTER}")));
  // Stops here if no pair was linked, since the digits below would then say nothing about the
  // state after a link.
  ASSERT_EQ(p->editor.TeleporterCount, 2);
  for (const auto& [x, y, digit] : {std::tuple{20, 21, '0'}, std::tuple{21, 21, '3'},
                                    std::tuple{20, 22, '0'}, std::tuple{21, 22, '1'}})
    EXPECT_TRUE(CellShows(1, x, y, digit)) << x << "," << y;
}

// The keys end after one step down without Enter or Escape, so the selection is still open when
// the text is read. The first position stays at row 3 while the second follows the cursor to row
// 4. The second is compared with its trailing blank.
TEST_F(EditorTeleporters, PositionLinesAndInstructions) {
  FreshEditor();
  p->editor.CursorCol = 5;
  p->editor.CursorRow = 3;
  Keys("2");
  EXPECT_FALSE(Until([&] { LinkTeleporters(*p); }));
  EXPECT_EQ(TextAt(3, 21, 1, 38), "Move cursor to matching teleporter and");
  EXPECT_EQ(TextAt(3, 22, 1, 33), "press <ENTER>, or <ESC> to abort.");
  EXPECT_EQ(TextAt(1, 23, 1, 9), "First Y,X");
  EXPECT_EQ(TextAt(1, 24, 1, 8), "Y:3  X:5");
  EXPECT_EQ(TextAt(1, 23, 20, 10), "Second Y,X");
  EXPECT_EQ(TextAt(1, 24, 20, 10), "Y:4   X:5 ");
}

TEST_F(EditorTeleporters, TenPairsFillTheTableAndTheEleventhBeeps) {
  FreshEditor();
  std::string keys;
  for (int pair = 0; pair < 10; ++pair) {
    // Each link puts the cursor back on its first end in column 1, so the closing "2" moves it to
    // the start of the next pair's row. After ten rounds it stands at (1, 11).
    keys += "T" + Path(1, 1 + pair, 3, 1 + pair) + "{ENTER}2";
  }
  keys += "T";
  Keys(Spaced(keys) + "{WAIT 5}");
  EXPECT_FALSE(Until([&] {
    for (;;) EditorStep(*p, p->editor);
  }));
  // Ten pairs take two slots each, which fills slots 1 to 20. The last pair lies in row 10, in
  // slots 19 and 20.
  EXPECT_EQ(p->editor.TeleporterCount, 20);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Slot(*p, 19), std::make_pair(1, 10));
  EXPECT_EQ(Slot(*p, 20), std::make_pair(3, 10));
  EXPECT_EQ(p->level.Board[11][1], tile::kBlank);  // the eleventh "T" changed nothing
  EXPECT_TRUE(TableRuleHolds());
}

TEST_F(EditorTeleporters, RefusedEndsBeep) {
  FreshEditor();
  SetPair(*p, 1, 10, 1, 12, 1);
  // Enter on the first end itself, Enter on an existing teleporter: both beep and
  // the selection goes on; then a free cell is taken.
  p->editor.CursorCol = 8;
  p->editor.CursorRow = 1;
  // From (8, 1) the first Enter meets the first end itself, two steps right reach the teleporter
  // at (10, 1), and one step down reaches the free cell (10, 2).
  Keys(Spaced("{ENTER}66{ENTER}2{ENTER}"));
  EXPECT_TRUE(Until([&] { LinkTeleporters(*p); }));
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(Slot(*p, 3), std::make_pair(8, 1));
  EXPECT_EQ(Slot(*p, 4), std::make_pair(10, 2));
  EXPECT_TRUE(TableRuleHolds());
  // A first end that already is a teleporter is refused at once.
  p->editor.CursorCol = 12;
  // The cursor is back in row 1 after the link, so column 12 puts it on an existing end. With no
  // keys to read, the call can give true just because it returns before asking for a second end.
  Keys("");
  EXPECT_TRUE(Until([&] { LinkTeleporters(*p); }));
  // The count starts anew with the new keys: 1 here, not 3.
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(p->editor.TeleporterCount, 4);
  EXPECT_EQ(p->editor.LegendSuppressed, 0);
  EXPECT_TRUE(TableRuleHolds());
}

// One step right from (29, 17) enters the second end at (30, 17) with draw mode on, which is
// stored as -1. The ladder replaces that end, and its partner at (5, 3) must go blank too, since a
// lone teleporter would lead nowhere.
TEST_F(EditorTeleporters, DrawModeOverAnEndRemovesThePair) {
  FreshEditor();
  SetPair(*p, 1, 5, 3, 30, 17);
  p->editor.CursorCol = 29;
  p->editor.CursorRow = 17;
  p->editor.DrawMode = -1;
  p->editor.CurrentTile = tile::kLadder;
  Keys("6");
  EXPECT_TRUE(Until([&] { EditorStep(*p, p->editor); }));
  EXPECT_EQ(p->level.Board[17][30], tile::kLadder);
  EXPECT_EQ(p->level.Board[3][5], tile::kBlank);
  EXPECT_TRUE(CellShows(1, 4, 2, tile::kBlank));  // the far end drawn at once
  EXPECT_EQ(p->editor.TeleporterCount, 0);
  EXPECT_EQ(Slot(*p, 1), std::make_pair(0, 0));
  EXPECT_EQ(Slot(*p, 2), std::make_pair(0, 0));
}

// The step down enters (5, 3) with a second player to place, which is refused with a beep and
// turns draw mode off. The pair is gone all the same, so its removal does not depend on the
// placement succeeding, and both ends are left blank.
TEST_F(EditorTeleporters, RefusedPlacementStillRemovesThePair) {
  FreshEditor();
  SetPair(*p, 1, 5, 3, 30, 17);
  p->level.Board[1][1] = tile::kPlayer;
  p->editor.PlayersPlaced = 1;
  p->editor.CursorCol = 5;
  p->editor.CursorRow = 2;
  p->editor.DrawMode = -1;
  p->editor.CurrentTile = tile::kPlayer;
  Keys("2");
  EXPECT_TRUE(Until([&] { EditorStep(*p, p->editor); }));
  EXPECT_EQ(p->level.Board[3][5], tile::kBlank);
  EXPECT_EQ(p->level.Board[17][30], tile::kBlank);
  EXPECT_EQ(p->editor.DrawMode, 0);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(TableRuleHolds());
}

// A single step covers the whole link and the drawing after it. The cursor returns to (1, 1),
// where draw mode lays gold over the new first end, and that takes the partner at (3, 1) away as
// well.
TEST_F(EditorTeleporters, LinkingInDrawModeRemovesTheNewPairAtOnce) {
  FreshEditor();
  p->editor.DrawMode = -1;
  p->editor.CurrentTile = tile::kGold;
  Keys(Spaced("T66{ENTER}"));
  EXPECT_TRUE(Until([&] { EditorStep(*p, p->editor); }));
  EXPECT_EQ(p->level.Board[1][1], tile::kGold);
  EXPECT_EQ(p->level.Board[1][3], tile::kBlank);
  EXPECT_EQ(p->editor.TeleporterCount, 0);
  EXPECT_TRUE(TableRuleHolds());
}

TEST_F(EditorTeleporters, RemovingTheFirstOfThreePairs) {
  FreshEditor();
  SetPair(*p, 1, 1, 1, 2, 1);
  SetPair(*p, 3, 3, 1, 4, 1);
  SetPair(*p, 5, 5, 1, 6, 1);
  // Names the pair by its second end, column 2, row 1; either end must do to find both slots.
  UnlinkTeleporterAt(*p, 2, 1);
  EXPECT_EQ(p->editor.TeleporterCount, 4);
  EXPECT_EQ(Slot(*p, 1), std::make_pair(6, 1));  // the third pair, ends exchanged
  EXPECT_EQ(Slot(*p, 2), std::make_pair(5, 1));
  EXPECT_EQ(Slot(*p, 3), std::make_pair(4, 1));  // the second pair, ends exchanged
  EXPECT_EQ(Slot(*p, 4), std::make_pair(3, 1));
  EXPECT_EQ(Slot(*p, 5), std::make_pair(0, 0));
  EXPECT_EQ(Slot(*p, 6), std::make_pair(0, 0));
  EXPECT_EQ(p->level.Board[1][1], tile::kBlank);
  EXPECT_EQ(p->level.Board[1][2], tile::kBlank);
  EXPECT_TRUE(TableRuleHolds());
}

TEST_F(EditorTeleporters, CompactionReversesThePairsBehindTheGap) {
  LevelState& l = p->level;
  // A1, A2, -, -, C1, C2, D1, D2 as columns 11, 12, 0, 0, 31, 32, 41, 42.
  const int cols[9] = {0, 11, 12, 0, 0, 31, 32, 41, 42};
  // The table starts at slot 1, so index 0 of the arrays is padding. Each row is the slot's own
  // number, which lets an entry be traced after it has moved.
  for (int k = 1; k <= 8; ++k) {
    l.TeleporterCol[k] = static_cast<int16_t>(cols[k]);
    l.TeleporterRow[k] = static_cast<int16_t>(cols[k] == 0 ? 0 : k);
  }
  CompactTeleporters(*p);
  // The entries of slots 5 to 8 land in slots 6 down to 3, each at 11 minus its old slot. Partners
  // stay neighbours, so the odd and even pairing survives the reversal.
  const int want[9] = {0, 11, 12, 42, 41, 32, 31, 0, 0};  // A1, A2, D2, D1, C2, C1, -, -
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(l.TeleporterCol[k], k <= 8 ? want[k] : 0) << k;
  }
  EXPECT_EQ(l.TeleporterRow[3], 8);  // D2 came with its row
  EXPECT_EQ(l.TeleporterRow[6], 5);
}

// Whatever keys the designer types, the table keeps its rule after every command.
TEST_F(EditorTeleporters, TheRuleHoldsThroughAnySequenceOfCommands) {
  // Repeats act as weights: "2" and "6" occur four times against two for "4" and "8", so the
  // cursor tends down and right, and "T" and Enter occur three times each, so links get completed.
  const std::string keys[] = {
      "2", "4", "6", "8", "2",       "4",       "6",       "8",     "1", "3", "7", "9", "2",
      "6", "2", "6", "T", "T",       "T",       "B",       "F",     " ", " ", "*", "(", "(",
      ".", "@", "!", "^", "{ENTER}", "{ENTER}", "{ENTER}", "{ESC}", "C", "N", "P"};
  // A fixed seed with a plain remainder gives the same keys on every platform, so a failing run
  // and step can be repeated.
  std::mt19937 random(20261220);
  for (int run = 0; run < 6; ++run) {
    FreshEditor();
    std::string timeline;
    for (int i = 0; i < 600; ++i) timeline += keys[random() % std::size(keys)];
    Keys(Spaced(timeline));
    int steps = 0;
    int mostTeleporters = 0;
    bool ok = true;
    // The loop has no exit of its own: it ends when the keys run out or when an ASSERT returns
    // from the lambda, which does not leave the test. The result of the last rule check is carried
    // out in ok.
    Until([&] {
      for (;;) {
        DrawBoardCell(*p, p->editor.CursorCol, p->editor.CursorRow, glyph::kCursor);
        EditorStep(*p, p->editor);
        ++steps;
        const ::testing::AssertionResult rule = TableRuleHolds();
        ok = static_cast<bool>(rule);
        ASSERT_TRUE(rule) << "run " << run << " step " << steps;
        int players = 0, enemies = 0;
        for (int r = 1; r <= 40; ++r)
          for (int c = 1; c <= 40; ++c) {
            players += p->level.Board[r][c] == tile::kPlayer;
            enemies += p->level.Board[r][c] == tile::kEnemy;
          }
        ASSERT_EQ(players, p->editor.PlayersPlaced) << "run " << run << " step " << steps;
        ASSERT_EQ(enemies, p->editor.EnemiesPlaced) << "run " << run << " step " << steps;
        mostTeleporters = std::max<int>(mostTeleporters, p->editor.TeleporterCount);
        ASSERT_LE(players, 1);
        ASSERT_LE(enemies, 6);
      }
    });
    EXPECT_TRUE(ok);
    // Guards against a run that passes by doing little. A step may take several keys while
    // linking, so 600 keys give fewer steps than that, and at least one pair must have existed at
    // some time.
    EXPECT_GT(steps, 100) << run;
    EXPECT_GE(mostTeleporters, 2) << run;
  }
}

}  // namespace
}  // namespace qtod::editortest
