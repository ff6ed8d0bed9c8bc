// The player's movement step of every tick: the early fall in some cells, the one
// movement step, the immediate exit, and the jump between teleporter pairs.
#include "display/display.h"
#include "game/game.h"
#include "game/mover.h"
#include "game/play_cell.h"
#include "level/tiles.h"
#include "machine/screen.h"

namespace qtod {

namespace {

// The cells in which the player starts to fall at once instead of one step later.
bool FallsEarly(char own, char below) {
  if (own == tile::kBlank)
    return below == tile::kCatwalk || below == tile::kBlank || below == tile::kWallWalkToken ||
           below == tile::kDeath;
  if (own == tile::kFakeWall)
    return below == tile::kLadder || below == tile::kBlank || below == tile::kBonus ||
           below == tile::kDeath;
  return false;
}

// The slot of the other end of the teleporter on (column, row), or 0 when the cell
// has no usable partner: no slot holds it, or the first slot that holds it is
// paired with an empty slot or with a cell outside the level.
int TeleporterPartner(const PlayPart& p, int column, int row) {
  const LevelState& lv = p.level;
  for (int k = 1; k <= kTeleporterSlots; ++k) {
    if (lv.TeleporterCol[k] != column || lv.TeleporterRow[k] != row) continue;
    const int partner = (k % 2 == 1) ? k + 1 : k - 1;
    if (!IsOnLevel(lv.TeleporterCol[partner], lv.TeleporterRow[partner])) return 0;
    return partner;
  }
  return 0;
}

}  // namespace

void Teleport(PlayPart& p) {
  GameState& g = p.game;
  LevelState& lv = p.level;
  Machine& m = p.machine;
  const int partner = TeleporterPartner(p, g.PlayerCol, g.PlayerRow);
  if (partner == 0) {
    // Nowhere to go: the player stays, as on any other cell.
    FlipViewPage(p);
    return;
  }
  // The player's sprite still stands where the last tick drew it, on the cell he
  // has just left; it goes from every page as well as the teleporter cell.
  DrawBoardCell(p, g.PrevCol, g.PrevRow, ShownAt(p, g.PrevCol, g.PrevRow));
  DrawBoardCell(p, g.PlayerCol, g.PlayerRow, ShownAt(p, g.PlayerCol, g.PlayerRow));
  for (int n = 1; n <= EnemySlotsInUse(p); ++n) {
    const EnemyRecord& e = lv.EnemyTable[n];
    DrawBoardCell(p, e.Col, e.Row, ShownAt(p, e.Col, e.Row));
  }
  PaletteBlack(m);
  g.PlayerCol = lv.TeleporterCol[partner];
  g.PlayerRow = lv.TeleporterRow[partner];
  ShowPlayerPage(p);
  FlipViewPage(p);
  const int left = p.display.ViewLeft;
  const int top = p.display.ViewTop;
  DrawTile(p, tile::kPlayer, g.PlayerCol - left, g.PlayerRow - top);
  PlayTune(p, Tune::kTeleport);
  for (int n = 1; n <= EnemySlotsInUse(p); ++n) {
    const EnemyRecord& e = lv.EnemyTable[n];
    if (IsRowShown(p, e.Row)) DrawTile(p, tile::kEnemy, e.Col - left, e.Row - top);
  }
  PaletteDefault(m);
}

void PlayerStep(PlayPart& p) {
  GameState& g = p.game;
  const BoardGrid& terrain = p.level.TerrainBoard;
  if (!IsOnLevel(g.PlayerCol, g.PlayerRow)) return;
  if (FallsEarly(terrain[g.PlayerRow][g.PlayerCol], terrain[g.PlayerRow + 1][g.PlayerCol])) {
    g.PlayerDir = Direction::kDown;
  }
  StepMover(p, g.PlayerCol, g.PlayerRow, g.PlayerDir);
  const char reached = terrain[g.PlayerRow][g.PlayerCol];
  if (GetsOn(reached) == PlayerGets::kLevelWon) g.LevelWon = -1;
  if (GetsOn(reached) == PlayerGets::kTeleport) {
    Teleport(p);
  } else {
    FlipViewPage(p);
  }
}

}  // namespace qtod
