// The enemies: the chase rule that turns an enemy towards the player, read on the
// shown tiles, and the enemy's step with the capture of the player and the
// burial of an enemy that drops into a hole.
#include <cstdlib>

#include "display/display.h"
#include "game/game.h"
#include "game/play_cell.h"
#include "level/tiles.h"
#include "machine/numbers.h"

namespace qtod {

namespace {

constexpr int kBurialPoints = 250;

// Turns sideways towards the player; straight above or below him, the letter stays.
void TurnTowards(Direction& dir, int dx) {
  if (dx < 0) dir = Direction::kRight;
  if (dx > 0) dir = Direction::kLeft;
}

}  // namespace

void ChooseEnemyDirection(const MovementState& p, int n) {
  if (n < 1 || n > kEnemySlots) return;
  EnemyRecord& e = p.level.EnemyTable[n];
  if (!IsOnLevel(e.Col, e.Row)) return;
  const GameState& g = p.game;
  const char own = p.level.Board[e.Row][e.Col];
  const char below = p.level.Board[e.Row + 1][e.Col];
  const int dx = e.Col - g.PlayerCol;  // above 0: the player is to the left
  const int dy = e.Row - g.PlayerRow;  // above 0: the player is higher up

  if (own == tile::kBlank &&
      (below == tile::kBlank || below == tile::kGold || below == tile::kDeath ||
       below == tile::kCatwalk || below == tile::kHole)) {
    e.Dir = Direction::kDown;
    return;
  }
  if (std::abs(dx) > std::abs(dy)) {
    e.Dir = dx > 0 ? Direction::kLeft : Direction::kRight;
    if (own == tile::kLadder) {
      if (dy > 0) e.Dir = Direction::kUp;
      return;
    }
    if (dy < 0 && below == tile::kLadder) e.Dir = Direction::kDown;
    return;
  }
  if (dy > 0) {
    if (own == tile::kLadder) {
      e.Dir = Direction::kUp;
    } else {
      TurnTowards(e.Dir, dx);
    }
  } else if (dy < 0) {
    if (below == tile::kSolWall || below == tile::kDigWall) {
      TurnTowards(e.Dir, dx);
    } else {
      e.Dir = Direction::kDown;
    }
  }
}

void EnemyStep(PlayPart& p, int n) {
  if (n < 1 || n > kEnemySlots) return;
  GameState& g = p.game;
  EnemyRecord& e = p.level.EnemyTable[n];
  StepMover(p, e.Col, e.Row, e.Dir);

  if (e.Alive == 'Y' && e.Col == g.PlayerCol && e.Row == g.PlayerRow) {
    g.PlayerDied = -1;
    PlayTune(p, Tune::kDeath);
  }
  if (IsOnLevel(e.Col, e.Row) && p.level.TerrainBoard[e.Row][e.Col] == tile::kHole &&
      e.Dir == Direction::kDown) {
    g.Score += kBurialPoints;
    PlayTune(p, Tune::kEnemyBuried);
    e.Alive = 'N';
    e.RespawnTimer =
        static_cast<int16_t>(5 * IntegerPartOfFraction(RandomFraction(p.machine) * 10) + 5);
    SetPlayCell(p, e.Col, e.Row, tile::kDigWall);
  }
}

}  // namespace qtod
