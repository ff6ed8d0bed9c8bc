// Tile, board-cell and status drawing with sprites cut from a fixture sheet.
#include "level/tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "machine/screen.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using HeadlessProgram = testing::HeadlessState<DisplayPart>;
using testing::SheetPixel;
using testing::SheetSquare;
using testing::WorkDir;

// The sheet square (top-left pixel) each tile character is drawn from.
const std::vector<std::pair<char, std::pair<int, int>>> kSquares = {
    {tile::kBlank, {304, 192}},
    {tile::kHole, {304, 192}},
    {tile::kSolWall, {272, 184}},
    {tile::kDigWall, {280, 184}},
    {tile::kLadder, {288, 184}},
    {tile::kExitLadder, {296, 184}},
    {tile::kCatwalk, {304, 184}},
    {tile::kWallWalkToken, {312, 184}},
    {tile::kPlayer, {272, 192}},
    {tile::kEnemy, {280, 192}},
    {tile::kGold, {288, 192}},
    {tile::kDeath, {296, 192}},
    {tile::kBonus, {312, 192}},
    {glyph::kCursor, {272, 160}},
    {glyph::kStatusBlank, {280, 160}},
    {tile::kFakeWall, {288, 160}},
    {tile::kTeleporter, {296, 160}},
    {tile::kImmedExit, {304, 160}},
    {tile::kInvisWall, {312, 160}},
    {'1', {272, 168}},
    {'2', {280, 168}},
    {'3', {288, 168}},
    {'4', {296, 168}},
    {'5', {304, 168}},
    {'G', {312, 168}},
    {'6', {272, 176}},
    {'7', {280, 176}},
    {'8', {288, 176}},
    {'9', {296, 176}},
    {'0', {304, 176}},
    {'M', {312, 176}},
};

// Turns a tile character into the number of its sheet square, ready to compare with DrawnSquare.
// Pass characters from the table: -1 marks an unlisted one, and DrawnSquare uses the same value
// for no match.
int SquareOf(char c) {
  for (const auto& [ch, xy] : kSquares) {
    if (ch == c) return SheetSquare(xy.first, xy.second);
  }
  return -1;
}

// Which sheet square is drawn at tile (tx, ty) of a page: -1 when the 64 pixels are
// not exactly one square of the sheet.
int DrawnSquare(const Machine& m, int page, int tx, int ty) {
  // The fixture sheet hides each square's number in its first two pixels, low four bits first.
  // Square 17 starts with the pixels 1 and 1, as 1 | (1 << 4) = 17.
  int sq = GetPixel(m, page, 8 * tx, 8 * ty) | (GetPixel(m, page, 8 * tx + 1, 8 * ty) << 4);
  // The tile area has 5 rows of 6 squares, numbered 0 to 29; two arbitrary pixels can give up to
  // 255.
  if (sq >= 30) return -1;
  // Number back to sheet position: 17 gives column 5 and row 2, which is (312, 176), the square of
  // 'M'.
  int sx = 272 + 8 * (sq % 6), sy = 160 + 8 * (sq / 6);
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      // The first two pixels only suggest a square. All 64 must agree, so a shifted or partly
      // covered tile counts as no square.
      if (GetPixel(m, page, 8 * tx + dx, 8 * ty + dy) != SheetPixel(sx + dx, sy + dy)) return -1;
    }
  }
  return sq;
}

// True when the cell has no lit pixel, which means nothing was drawn there. A drawn kBlank tile
// does not count as blank: its fixture square is number 28, whose first two pixels are 12 and 1.
// Tests can therefore tell an erased cell from an untouched one.
bool TileBlank(const Machine& m, int page, int tx, int ty) {
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      if (GetPixel(m, page, 8 * tx + dx, 8 * ty + dy) != 0) return false;
    }
  }
  return true;
}

// Sprites are ready before each test starts. The sheet file and the graphics mode must both be in
// place before the cut, which loads the picture onto a page and captures from it.
class TileDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSheet(dir);
    SetGraphicsMode(hp.m());
    CutSpriteSheet(*hp);
  }
  WorkDir dir;
  HeadlessProgram hp;
};

TEST_F(TileDrawing, EveryTileCharacterDrawsItsSheetSquare) {
  Machine& m = hp.m();
  // Active and visible page differ, so the test shows that DrawTile uses the active one and
  // changes neither.
  SetPages(m, 4, 0);
  int x = 0;
  for (const auto& [c, xy] : kSquares) {
    // The tiles go side by side on tile row 3; the 31 table entries fit in the 40 columns.
    DrawTile(*hp, c, x, 3);
    EXPECT_EQ(DrawnSquare(m, 4, x, 3), SheetSquare(xy.first, xy.second)) << "tile " << c;
    ++x;
  }
  EXPECT_EQ(m.activePage, 4);
  EXPECT_EQ(m.visiblePage, 0);
}

// The buffers are compared by address, not by content. The check for emptiness comes first because
// two empty results could have equal addresses as well.
TEST_F(TileDrawing, HoleAndBlankShareOneSprite) {
  auto blank = SpriteFor(*hp, ".");
  auto hole = SpriteFor(*hp, "X");
  ASSERT_FALSE(blank.empty());
  EXPECT_EQ(blank.data(), hole.data());
}

TEST_F(TileDrawing, CharactersWithoutSpriteDrawNothing) {
  Machine& m = hp.m();
  SetPages(m, 4, 4);
  // The page is filled with 7 so that a wrongly drawn tile would show even if its pixels were 0.
  FilledBox(m, 0, 0, 319, 199, 7);
  // Case counts: "x" and "b" have no sprite though "X" and "B" do. A space has none either, as the
  // empty cell's character is a full stop.
  for (std::string_view t : {"Z", "", "@@", "x", "b", " "}) {
    EXPECT_TRUE(SpriteFor(*hp, t).empty()) << "'" << t << "'";
    DrawTile(*hp, t, 2, 2);
  }
  for (int y = 16; y < 24; ++y) {
    for (int x = 16; x < 24; ++x) ASSERT_EQ(GetPixel(m, 4, x, y), 7);
  }
}

TEST_F(TileDrawing, TileReplacesEveryPixelBeneathIt) {
  Machine& m = hp.m();
  SetPages(m, 4, 4);
  FilledBox(m, 0, 0, 319, 199, 15);
  // Cell (39, 24) is the last on the screen and covers pixels (312, 192) to (319, 199). Over a
  // ground of 15, a tile merged with what lies beneath would stay 15 throughout, so a match proves
  // that the old pixels are replaced.
  DrawTile(*hp, tile::kBlank, 39, 24);
  EXPECT_EQ(DrawnSquare(m, 4, 39, 24), SquareOf(tile::kBlank));
  EXPECT_EQ(GetPixel(m, 4, 311, 191), 15);  // the neighbour stays
}

// Tile columns run from 0 to 39 and rows from 0 to 24; each call is one step outside. The whole
// page is searched because a missing bounds check could wrap the tile round to the opposite edge
// or the next row.
TEST_F(TileDrawing, TileOffTheScreenDrawsNothing) {
  Machine& m = hp.m();
  SetPages(m, 4, 4);
  DrawTile(*hp, tile::kSolWall, 40, 0);
  DrawTile(*hp, tile::kSolWall, -1, 0);
  DrawTile(*hp, tile::kSolWall, 0, 25);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(GetPixel(m, 4, x, y), 0);
  }
}

// A board row and each page and tile row where its cell must appear; any other place on pages 1 to
// 3 must stay blank.
struct BoardCellCase {
  int row;
  std::vector<std::pair<int, int>> pageAndTileRow;  // where the cell must appear
};

// Each page shows 20 board rows from its PageTop entry on, and the windows overlap by ten. Row 15
// is at 15 - 1 = 14 on page 1 and at 15 - 11 = 4 on page 2, but above page 3, which begins at 21.
TEST_F(TileDrawing, BoardCellGoesToEveryPageThatShowsItsRow) {
  const std::vector<BoardCellCase> cases = {
      {5, {{1, 4}}}, {15, {{1, 14}, {2, 4}}}, {25, {{2, 14}, {3, 4}}}, {35, {{3, 14}}},
      {1, {{1, 0}}}, {40, {{3, 19}}},         {11, {{1, 10}, {2, 0}}}, {30, {{2, 19}, {3, 9}}},
  };
  for (const BoardCellCase& c : cases) {
    HeadlessProgram fresh;
    // Copies the sprites already cut, which saves cutting the sheet for each case. It must come
    // before CurrentPage and ViewLeft are set, since the assignment replaces the whole display
    // state.
    fresh->display = hp->display;
    fresh->shell.PageTop = {0, 1, 11, 21};
    Machine& m = fresh.m();
    SetGraphicsMode(m);
    fresh->display.CurrentPage = 2;
    fresh->display.ViewLeft = 1;
    // Pages 6 and 5 are neither drawn to nor expected at the end, so finding page 2 afterwards
    // shows that DrawBoardCell selected it.
    SetPages(m, 6, 5);
    // Board column 7 with ViewLeft 1 lands in tile column 7 - 1 = 6, the column searched below.
    DrawBoardCell(*fresh, 7, c.row, tile::kGold);
    for (int page = 1; page <= 3; ++page) {
      for (int ty = 0; ty < 25; ++ty) {
        bool wanted = false;
        for (auto [pg, tr] : c.pageAndTileRow) wanted = wanted || (pg == page && tr == ty);
        if (wanted) {
          EXPECT_EQ(DrawnSquare(m, page, 6, ty), SquareOf(tile::kGold))
              << "row " << c.row << " page " << page << " tile row " << ty;
        } else {
          EXPECT_TRUE(TileBlank(m, page, 6, ty))
              << "row " << c.row << " page " << page << " tile row " << ty;
        }
      }
    }
    EXPECT_EQ(m.activePage, 2) << "row " << c.row;
    EXPECT_EQ(m.visiblePage, 2) << "row " << c.row;
  }
}

// Rows 0 and 41 are the nearest ones outside 1 to 40. The call must return before it touches the
// pages, so 6 and 5 stay selected although CurrentPage is 1.
TEST_F(TileDrawing, BoardCellOutsideTheBoardRowsChangesNothing) {
  Machine& m = hp.m();
  hp->display.CurrentPage = 1;
  for (int row : {0, 41}) {
    SetPages(m, 6, 5);
    DrawBoardCell(*hp, 7, row, tile::kSolWall);
    EXPECT_EQ(m.activePage, 6);
    EXPECT_EQ(m.visiblePage, 5);
    for (int page = 1; page <= 3; ++page) {
      for (int ty = 0; ty < 25; ++ty) EXPECT_TRUE(TileBlank(m, page, 6, ty));
    }
  }
}

// Board columns count from 1 and tile columns from 0, so the outermost columns 1 and 40 must land
// on 0 and 39.
TEST_F(TileDrawing, BoardCellColumnCountsFromViewLeft) {
  Machine& m = hp.m();
  hp->display.CurrentPage = 1;
  hp->display.ViewLeft = 1;
  DrawBoardCell(*hp, 1, 3, tile::kLadder);
  DrawBoardCell(*hp, 40, 3, tile::kExitLadder);
  EXPECT_EQ(DrawnSquare(m, 1, 0, 2), SquareOf(tile::kLadder));
  EXPECT_EQ(DrawnSquare(m, 1, 39, 2), SquareOf(tile::kExitLadder));
}

TEST_F(TileDrawing, StatusTextKeepsDigitsAndIconsOnly) {
  Machine& m = hp.m();
  SetPages(m, 1, 1);
  // The leading space is dropped without using up a cell, so the first digit stands in column 6
  // itself.
  DrawStatusText(*hp, 6, 22, " 1250");
  EXPECT_EQ(DrawnSquare(m, 1, 6, 22), SquareOf('1'));
  EXPECT_EQ(DrawnSquare(m, 1, 7, 22), SquareOf('2'));
  EXPECT_EQ(DrawnSquare(m, 1, 8, 22), SquareOf('5'));
  EXPECT_EQ(DrawnSquare(m, 1, 9, 22), SquareOf('0'));
  EXPECT_TRUE(TileBlank(m, 1, 5, 22));
  EXPECT_TRUE(TileBlank(m, 1, 10, 22));

  // Having a sprite is not enough: '.', 'X', '@' and '!' all have one, yet only M, G, 9 and B are
  // kept. The kept characters close up from column 0 without gaps.
  DrawStatusText(*hp, 0, 20, "a-M.G X9@B!");
  const std::string kept = "MG9B";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(DrawnSquare(m, 1, i, 20), SquareOf(kept[i])) << i;
  EXPECT_TRUE(TileBlank(m, 1, 4, 20));
}

// Spaces are skipped, not drawn as empty cells, so a text of spaces cannot be used to wipe old
// digits.
TEST_F(TileDrawing, StatusTextOfBlanksDrawsNothing) {
  Machine& m = hp.m();
  SetPages(m, 1, 1);
  DrawStatusText(*hp, 0, 22, "        ");
  DrawStatusText(*hp, 0, 22, "");
  for (int tx = 0; tx < 40; ++tx) EXPECT_TRUE(TileBlank(m, 1, tx, 22));
}

}  // namespace
}  // namespace qtod
