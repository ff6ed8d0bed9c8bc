// The wall walk: for up to 99 steps the player passes through anything, steered
// by the keypad, while the rest of the game stands still; a bar in the status
// strip shows the steps left, and ending inside a shown wall or on Death kills.
#include <string>

#include "display/display.h"
#include "game/game.h"
#include "game/play_cell.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/numbers.h"
#include "machine/screen.h"
#include "machine/timing.h"

namespace qtod {

namespace {

constexpr int kWallWalkSteps = 100;    // the counter's start; at most 99 steps are made
constexpr int kWallWalkStepWait = 50;  // passes added to GameDelay for each step's wait

// Sets the letter from a steering key; reports whether the key ends the walk.
bool SteerWallWalk(PlayPart& p, const std::string& key) {
  if (key.size() != 1) return false;
  Direction& dir = p.game.PlayerDir;
  switch (key[0]) {
    case '8':
      dir = Direction::kUp;
      return false;
    case '4':
      dir = Direction::kLeft;
      return false;
    case '6':
      dir = Direction::kRight;
      return false;
    case '2':
      dir = Direction::kDown;
      return false;
    case '5':
      dir = Direction::kStand;
      return false;
    case 'Z':
    case 'z':
    case 'X':
    case 'x':
      dir = Direction::kStand;
      return true;
    default:
      return false;
  }
}

void StepWithoutRules(GameState& g) {
  switch (g.PlayerDir) {
    case Direction::kUp:
      g.PlayerRow -= 1;
      break;
    case Direction::kDown:
      g.PlayerRow += 1;
      break;
    case Direction::kLeft:
      g.PlayerCol -= 1;
      break;
    case Direction::kRight:
      g.PlayerCol += 1;
      break;
    default:
      break;
  }
}

// The remaining-steps bar: a box that shrinks by one pixel every second step.
void DrawStepsBar(Machine& m, int counter) {
  FilledBox(m, 161, 162, 161 + counter / 2, 164, 12);
  const int edge = 162 + static_cast<int>(RoundHalfEven(counter / 2.0));
  FilledBox(m, edge, 162, edge, 164, 0);
}

}  // namespace

void WallWalk(PlayPart& p) {
  GameState& g = p.game;
  Machine& m = p.machine;
  int counter = kWallWalkSteps;
  g.PlayerDir = Direction::kStand;
  // The sprite the last tick drew stands on the cell the player has just left.
  DrawBoardCell(p, g.PrevCol, g.PrevRow, ShownAt(p, g.PrevCol, g.PrevRow));
  DrawBoardCell(p, g.PlayerCol, g.PlayerRow, ShownAt(p, g.PlayerCol, g.PlayerRow));
  bool stopKey = false;
  do {
    g.PrevRow = g.PlayerRow;
    g.PrevCol = g.PlayerCol;
    counter -= 1;
    stopKey = SteerWallWalk(p, PollKey(m));
    StepWithoutRules(g);
    FlipViewPage(p);
    // The page flip holds the row only at the outer pages; nothing may ever leave
    // the level, so the row is held here as well.
    if (g.PlayerRow < 1) g.PlayerRow = 1;
    if (g.PlayerRow > kBoardSize) g.PlayerRow = kBoardSize;
    DrawBoardCell(p, g.PrevCol, g.PrevRow, ShownAt(p, g.PrevCol, g.PrevRow));
    DrawBoardCell(p, g.PlayerCol, g.PlayerRow, tile::kPlayer);
    DrawStepsBar(m, counter);
    EmptyLoop(m, g.GameDelay + kWallWalkStepWait);
  } while (counter > 1 && !stopKey);
  const char shown = p.level.Board[g.PlayerRow][g.PlayerCol];
  if (HasClass(shown, kEndsWallWalk)) {
    g.PlayerDied = -1;
    PlayTune(p, Tune::kDeath);
  }
  g.WallWalks -= 1;
  FilledBox(m, 161, 162, 212, 164, 0);
  // Back to play, the player is drawn on the shown page only; the steps drew him on
  // every page that holds his row, and the others would keep that picture.
  DrawBoardCell(p, g.PlayerCol, g.PlayerRow, ShownAt(p, g.PlayerCol, g.PlayerRow));
  DrawTile(p, tile::kPlayer, g.PlayerCol - p.display.ViewLeft, g.PlayerRow - p.display.ViewTop);
}

}  // namespace qtod
