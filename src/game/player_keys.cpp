// The one key the player may give in each tick: steering on the numeric keypad,
// digging holes to either side, the sound switch, giving up a life, ending the
// game, the wall walk and the page viewer.
#include <string>

#include "display/display.h"
#include "game/game.h"
#include "game/play_cell.h"
#include "game/tile_classes.h"
#include "machine/keyboard.h"

namespace qtod {

namespace {

constexpr char kEscapeChar = 27;

// Digs the brick below the cell beside the player into a hole, when the shown
// tiles allow it. A refused dig makes no sound.
void Dig(PlayPart& p, int side) {
  GameState& g = p.game;
  const int column = g.PlayerCol + side;
  const char beside = p.level.Board[g.PlayerRow][column];
  const char under = p.level.Board[g.PlayerRow + 1][column];
  if (!CanDigBelow(beside, under)) return;
  PlayTune(p, Tune::kDig);
  SetPlayCell(p, column, g.PlayerRow + 1, tile::kHole);
}

void WallWalkKey(PlayPart& p) {
  if (p.level.NoWallWalk == -1) {
    PlayTune(p, Tune::kWallWalkRefused);
  } else if (p.game.WallWalks > 0) {
    WallWalk(p);
  } else {
    p.game.PlayerDied = -1;
  }
}

}  // namespace

void ReadPlayerKey(PlayPart& p) {
  GameState& g = p.game;
  const std::string key = PollKey(p.machine, true);
  // Extended keys come as two characters and so match none of these; F1 asks for a
  // hint, which the end of the tick shows.
  if (key.size() == 2 && key[0] == '\0' && static_cast<uint8_t>(key[1]) == scan::kF1) {
    AskForHint(p);
    return;
  }
  if (key.size() != 1) return;
  switch (key[0]) {
    case '8':
      g.PlayerDir = Direction::kUp;
      break;
    case '6':
      g.PlayerDir = Direction::kRight;
      break;
    case '4':
      g.PlayerDir = Direction::kLeft;
      break;
    case '2':
      g.PlayerDir = Direction::kDown;
      break;
    case '5':
      g.PlayerDir = Direction::kStand;
      break;
    case 'Z':
    case 'z':
      g.PlayerDir = Direction::kStand;
      if (g.PlayerCol >= 2) Dig(p, -1);
      break;
    case 'X':
    case 'x':
      g.PlayerDir = Direction::kStand;
      if (g.PlayerCol <= kBoardSize - 1) Dig(p, +1);
      break;
    case 'N':
    case 'n':
      p.display.SoundOn = p.display.SoundOn == 0 ? -1 : 0;
      break;
    case 'E':
    case 'e':
      g.Lives = 1;
      g.PlayerDied = -1;
      break;
    case 'D':
    case 'd':
      g.PlayerDied = -1;
      break;
    case 'T':
    case 't':
      WallWalkKey(p);
      break;
    case 'H':
    case 'h':
      ViewPages(p, PageSet::kHelp);
      break;
    case 'V':
    case 'v':
      ViewPages(p, PageSet::kBoard);
      break;
    case kEscapeChar:
      // Only the editor's test-play listens: Escape goes back to the editor.
      if (g.testPlay != 0) g.testPlayLeft = -1;
      break;
    default:
      break;
  }
}

}  // namespace qtod
