// The paging of the play view: three display pages hold the board rows 1-20,
// 11-30 and 21-40, and the shown page flips when the player moving up or down
// comes near the top or the bottom of its window.
#include "display/display.h"
#include "game/game.h"
#include "game/play_cell.h"
#include "level/tiles.h"
#include "machine/screen.h"

namespace qtod {

namespace {

// The moving figures leave every page, and the new page shows them again.
void ChangePage(PlayPart& p, int leavingPage) {
  GameState& g = p.game;
  const LevelState& lv = p.level;
  Machine& m = p.machine;
  // The page being left gets its status strip back, with the wall-walk bar cleared.
  SetActivePage(m, leavingPage);
  PutImage(m, 0, 160, p.display.GameStatusStrip);
  FilledBox(m, 161, 162, 212, 164, 0);
  // The status line is drawn in full on the new page.
  ForgetStatusLine(p.display);

  DrawBoardCell(p, g.PrevCol, g.PrevRow, ShownAt(p, g.PrevCol, g.PrevRow));
  DrawBoardCell(p, g.PlayerCol, g.PlayerRow, ShownAt(p, g.PlayerCol, g.PlayerRow));
  for (int n = 1; n <= EnemySlotsInUse(p); ++n) {
    const EnemyRecord& e = lv.EnemyTable[n];
    DrawBoardCell(p, e.Col, e.Row, ShownAt(p, e.Col, e.Row));
    DrawBoardCell(p, e.PrevCol, e.PrevRow, ShownAt(p, e.PrevCol, e.PrevRow));
  }

  const int page = p.display.CurrentPage;
  SetPages(m, page, page);
  const int left = p.display.ViewLeft;
  const int top = p.display.ViewTop;
  for (int n = 1; n <= EnemySlotsInUse(p); ++n) {
    const EnemyRecord& e = lv.EnemyTable[n];
    if (IsRowShown(p, e.Row)) DrawTile(p, tile::kEnemy, e.Col - left, e.Row - top);
  }
  DrawTile(p, tile::kPlayer, g.PlayerCol - left, g.PlayerRow - top);
}

}  // namespace

void FlipViewPage(PlayPart& p) {
  GameState& g = p.game;
  DisplayState& d = p.display;
  if (g.PlayerCol < 1) g.PlayerCol = 1;
  if (g.PlayerCol > kBoardSize) g.PlayerCol = kBoardSize;
  const int leaving = d.CurrentPage;
  if (g.PlayerRow - d.ViewTop < 4 && g.PlayerDir == Direction::kUp) {
    if (d.CurrentPage > 1) {
      d.CurrentPage -= 1;
      d.ViewTop = p.shell.PageTop[d.CurrentPage];
      ChangePage(p, leaving);
    } else if (g.PlayerRow < 1) {
      g.PlayerRow = 1;
    }
  } else if (g.PlayerRow - d.ViewTop > 14 && g.PlayerDir == Direction::kDown) {
    if (d.CurrentPage < 3) {
      d.CurrentPage += 1;
      d.ViewTop = p.shell.PageTop[d.CurrentPage];
      ChangePage(p, leaving);
    } else if (g.PlayerRow > kBoardSize) {
      g.PlayerRow = kBoardSize;
    }
  }
}

}  // namespace qtod
