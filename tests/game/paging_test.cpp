// The paging of the play view: the rows each page shows, the flips at rows 16 and
// 26 going down and 24 and 14 going up, tied to the direction letter, the edges
// held, and what a page change draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "level/tiles.h"
#include "rules_board.h"
#include "rules_screen.h"

namespace qtod {
namespace {

using test::MakePlay;
using test::SetBoards;

void ShowPage(PlayPart& p, int page) {
  p.display.CurrentPage = static_cast<int16_t>(page);
  p.display.ViewTop = p.shell.PageTop[page];
  SetPages(p.machine, page, page);
}

TEST(IsRowShown, EachPageShowsTwentyRows) {
  auto p = MakePlay();
  const int first[] = {0, 1, 11, 21};
  for (int page = 1; page <= 3; ++page) {
    ShowPage(*p, page);
    for (int row = 0; row <= 41; ++row) {
      EXPECT_EQ(IsRowShown(*p, row), row >= first[page] && row <= first[page] + 19)
          << "page " << page << " row " << row;
    }
  }
}

// After FlipViewPage at (row, letter) on a page, the page shown.
int PageAfter(int page, int row, char dir) {
  auto p = MakePlay();
  ShowPage(*p, page);
  p->game.PlayerRow = static_cast<int16_t>(row);
  p->game.PlayerCol = 5;
  p->game.PrevRow = p->game.PlayerRow;
  p->game.PrevCol = 5;
  p->game.PlayerDir = Direction{dir};
  FlipViewPage(*p);
  EXPECT_EQ(p->display.ViewTop, p->shell.PageTop[p->display.CurrentPage]);
  return p->display.CurrentPage;
}

TEST(FlipViewPage, FlipsAtTheBorderRowsTiedToTheLetter) {
  EXPECT_EQ(PageAfter(1, 15, 'D'), 1);
  EXPECT_EQ(PageAfter(1, 16, 'D'), 2);
  EXPECT_EQ(PageAfter(2, 25, 'D'), 2);
  EXPECT_EQ(PageAfter(2, 26, 'D'), 3);
  EXPECT_EQ(PageAfter(3, 25, 'U'), 3);
  EXPECT_EQ(PageAfter(3, 24, 'U'), 2);
  EXPECT_EQ(PageAfter(2, 15, 'U'), 2);
  EXPECT_EQ(PageAfter(2, 14, 'U'), 1);
  for (char dir : {'S', 'L', 'R'}) {
    EXPECT_EQ(PageAfter(1, 17, dir), 1) << dir;
    EXPECT_EQ(PageAfter(2, 27, dir), 2) << dir;
    EXPECT_EQ(PageAfter(3, 22, dir), 3) << dir;
    EXPECT_EQ(PageAfter(2, 12, dir), 2) << dir;
  }
  EXPECT_EQ(PageAfter(1, 3, 'U'), 1);   // no page above the first
  EXPECT_EQ(PageAfter(3, 38, 'D'), 3);  // no page below the last
  EXPECT_EQ(PageAfter(2, 14, 'D'), 2);  // the up border does nothing going down
  EXPECT_EQ(PageAfter(2, 26, 'U'), 2);  // and the down border nothing going up
}

TEST(FlipViewPage, HoldsColumnsAlwaysAndRowsAtTheOuterPages) {
  auto p = MakePlay();
  p->game.PlayerRow = 5;
  p->game.PlayerCol = 0;
  p->game.PlayerDir = Direction::kStand;
  FlipViewPage(*p);
  EXPECT_EQ(p->game.PlayerCol, 1);
  p->game.PlayerCol = 41;
  FlipViewPage(*p);
  EXPECT_EQ(p->game.PlayerCol, 40);

  p->game.PlayerRow = 0;
  p->game.PlayerDir = Direction::kUp;
  FlipViewPage(*p);
  EXPECT_EQ(p->game.PlayerRow, 1);

  ShowPage(*p, 3);
  p->game.PlayerRow = 41;
  p->game.PlayerDir = Direction::kDown;
  FlipViewPage(*p);
  EXPECT_EQ(p->game.PlayerRow, 40);
  EXPECT_EQ(p->display.CurrentPage, 3);
}

TEST(FlipViewPage, FallFromRow1ToRow40FlipsTwice) {
  auto p = MakePlay();
  SetBoards(*p, {"*"});
  std::vector<std::pair<int, int>> flips;  // (row, new page)
  int page = p->display.CurrentPage;
  for (int tick = 0; tick < 60; ++tick) {
    p->game.PrevRow = p->game.PlayerRow;
    p->game.PrevCol = p->game.PlayerCol;
    PlayerStep(*p);
    ASSERT_GE(p->game.PlayerRow, 1);
    ASSERT_LE(p->game.PlayerRow, 40);
    EXPECT_TRUE(IsRowShown(*p, p->game.PlayerRow));
    if (p->display.CurrentPage != page) {
      page = p->display.CurrentPage;
      flips.emplace_back(p->game.PlayerRow, page);
    }
  }
  EXPECT_EQ(p->game.PlayerRow, 40);
  const std::vector<std::pair<int, int>> want = {{16, 2}, {26, 3}};
  EXPECT_EQ(flips, want);
}

TEST(FlipViewPage, ClimbFromRow40ToRow1FlipsAt24And14) {
  auto p = MakePlay();
  for (int r = 1; r <= 40; ++r) {
    p->level.Board[r][3] = tile::kLadder;
    p->level.TerrainBoard[r][3] = tile::kLadder;
  }
  p->game.PlayerRow = 40;
  p->game.PlayerCol = 3;
  p->game.PlayerDir = Direction::kUp;
  ShowPlayerPage(*p);
  std::vector<std::pair<int, int>> flips;
  int page = p->display.CurrentPage;
  for (int tick = 0; tick < 60; ++tick) {
    p->game.PrevRow = p->game.PlayerRow;
    p->game.PrevCol = p->game.PlayerCol;
    PlayerStep(*p);
    EXPECT_TRUE(IsRowShown(*p, p->game.PlayerRow));
    if (p->display.CurrentPage != page) {
      page = p->display.CurrentPage;
      flips.emplace_back(p->game.PlayerRow, page);
    }
  }
  EXPECT_EQ(p->game.PlayerRow, 1);
  EXPECT_EQ(p->game.PlayerDir, Direction::kStand);
  const std::vector<std::pair<int, int>> want = {{24, 2}, {14, 1}};
  EXPECT_EQ(flips, want);
}

TEST(FlipViewPage, CatwalkCatchInTheBorderZoneDoesNotFlip) {
  auto p = MakePlay();
  SetBoards(*p, {"*", ".", "%", "."}, 14);  // the catwalk in row 16
  p->game.PlayerDir = Direction::kDown;
  for (int i = 0; i < 2; ++i) PlayerStep(*p);
  EXPECT_EQ(p->game.PlayerRow, 16);
  EXPECT_EQ(p->game.PlayerDir, Direction::kStand);
  EXPECT_EQ(p->display.CurrentPage, 1);
  p->game.PlayerDir = Direction::kDown;
  PlayerStep(*p);
  EXPECT_EQ(p->game.PlayerRow, 17);
  EXPECT_EQ(p->display.CurrentPage, 2);
}

TEST(FlipViewPage, PageChangeMovesTheFiguresToTheNewPage) {
  auto p = MakePlay();
  test::LoadTestSprites(*p);
  SetBoards(*p, {"^", ".", "."}, 14);
  p->level.Board[15][9] = tile::kDigWall;
  p->level.TerrainBoard[15][9] = tile::kDigWall;
  // Every page shows its window of the board, with the status strip.
  for (int page = 1; page <= 3; ++page) {
    SetPages(p->machine, page, page);
    FilledBox(p->machine, 0, 160, 319, 199, 9);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x)
        DrawTile(*p, p->level.Board[p->shell.PageTop[page] + y][x + 1], x, y);
    }
  }
  ShowPage(*p, 1);
  p->level.EnemyCount = 2;
  EnemyRecord& a = p->level.EnemyTable[1];  // on the new page
  a.Row = a.PrevRow = 20;
  a.Col = 8;
  a.PrevCol = 7;
  EnemyRecord& b = p->level.EnemyTable[2];  // above the new page's window
  b.Row = b.PrevRow = 5;
  b.Col = b.PrevCol = 8;
  // The figures as the tick drew them on page 1, and stale sprites on page 2.
  DrawTile(*p, tile::kEnemy, 7, 19);
  DrawTile(*p, tile::kEnemy, 7, 4);
  DrawTile(*p, tile::kPlayer, 0, 14);
  SetActivePage(p->machine, 2);
  DrawTile(*p, tile::kPlayer, 0, 3);
  DrawTile(*p, tile::kEnemy, 6, 9);
  SetActivePage(p->machine, 1);
  FilledBox(p->machine, 161, 162, 200, 164, 12);  // a wall-walk bar on the page left

  p->game.PrevRow = 14;
  p->game.PrevCol = 1;
  p->game.PlayerRow = 16;
  p->game.PlayerCol = 1;
  p->game.PlayerDir = Direction::kDown;
  FlipViewPage(*p);

  ASSERT_EQ(p->display.CurrentPage, 2);
  EXPECT_EQ(p->display.ViewTop, 11);
  EXPECT_EQ(p->machine.activePage, 2);
  EXPECT_EQ(p->machine.visiblePage, 2);
  // The board cells under the figures are back on every page...
  EXPECT_EQ(test::CellShownOnPage(*p, 1, 14, 1), tile::kGold);
  EXPECT_EQ(test::CellShownOnPage(*p, 2, 14, 1), tile::kGold);
  EXPECT_EQ(test::CellShownOnPage(*p, 1, 20, 8), tile::kBlank);
  EXPECT_EQ(test::CellShownOnPage(*p, 1, 20, 7), tile::kBlank);
  EXPECT_EQ(test::CellShownOnPage(*p, 2, 20, 7), tile::kBlank);
  EXPECT_EQ(test::CellShownOnPage(*p, 1, 5, 8), tile::kBlank);
  EXPECT_EQ(test::CellShownOnPage(*p, 1, 15, 9), tile::kDigWall);
  // ...and the new page shows the player and the enemy in its window only.
  EXPECT_EQ(test::CellShownOnPage(*p, 2, 16, 1), tile::kPlayer);
  EXPECT_EQ(test::CellShownOnPage(*p, 2, 20, 8), tile::kEnemy);
  EXPECT_EQ(test::CellShownOnPage(*p, 1, 16, 1), tile::kBlank);
  // The page left has its status strip back and no wall-walk bar.
  EXPECT_EQ(GetPixel(p->machine, 1, 180, 163), 0);
  EXPECT_EQ(GetPixel(p->machine, 1, 161, 162), 0);
  EXPECT_EQ(GetPixel(p->machine, 1, 10, 170), 3);
  EXPECT_EQ(GetPixel(p->machine, 1, 250, 199), 3);
  EXPECT_EQ(GetPixel(p->machine, 2, 10, 170), 9);  // the new page's strip is untouched
}

TEST(FlipViewPage, NoFlipDrawsNothing) {
  auto p = MakePlay();
  test::LoadTestSprites(*p);
  p->game.PlayerRow = 10;
  p->game.PlayerCol = 4;
  p->game.PrevRow = 9;
  p->game.PrevCol = 4;
  p->game.PlayerDir = Direction::kDown;
  const auto planes = p->machine.planes;
  FlipViewPage(*p);
  EXPECT_EQ(p->machine.planes, planes);
  EXPECT_EQ(p->display.CurrentPage, 1);
}

}  // namespace
}  // namespace qtod
