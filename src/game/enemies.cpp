// The enemies: the chase rule that turns an enemy towards the player, read on the
// shown tiles, the enemy's step with the capture of the player and the burial of
// an enemy that drops into a hole, and the enemies' turn in each tick.
#include <algorithm>
#include <cstdlib>

#include "display/display.h"
#include "game/game.h"
#include "game/mover.h"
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

namespace {

// The enemy's step through the movement rules, then what it means: the player
// caught on the cell it reached, the enemy buried in a hole it dropped into.
// Inline in the enemies' turn, where it runs for every enemy of every tick.
[[gnu::always_inline]] inline void StepEnemy(PlayPart& p, const MovementState& rules,
                                             EnemyRecord& e) {
  GameState& g = p.game;
  StepMover(rules, e.Col, e.Row, e.Dir);

  if (e.Alive == 'Y' && e.Col == g.PlayerCol && e.Row == g.PlayerRow) {
    g.PlayerDied = -1;
    PlayTune(p, Tune::kDeath);
  }
  if (e.Dir == Direction::kDown && IsOnLevel(e.Col, e.Row) &&
      p.level.TerrainBoard[e.Row][e.Col] == tile::kHole) {
    g.Score += kBurialPoints;
    PlayTune(p, Tune::kEnemyBuried);
    e.Alive = 'N';
    e.RespawnTimer = static_cast<int16_t>(5 * RandomWhole(p.machine, 10) + 5);
    SetPlayCell(rules, e.Col, e.Row, tile::kDigWall);
  }
}

bool RowHasBlank(const PlayPart& p, int row) {
  const auto& line = p.level.Board[row];
  return std::find(line.begin() + 1, line.begin() + 1 + kBoardSize, tile::kBlank) !=
         line.begin() + 1 + kBoardSize;
}

// A random Blank column of a row that holds at least one Blank. The columns are
// drawn at random as always; should the generator miss for very long, the first
// Blank of the row is taken, so the search always ends.
int RandomBlankColumn(PlayPart& p, int row) {
  constexpr int kMaxDraws = 10000;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    int k = static_cast<int>(RandomWhole(p.machine, kBoardSize)) + 1;
    if (k >= 1 && k <= kBoardSize && p.level.Board[row][k] == tile::kBlank) return k;
  }
  for (int k = 1; k <= kBoardSize; ++k) {
    if (p.level.Board[row][k] == tile::kBlank) return k;
  }
  return 0;
}

// Step 8.3 when the timer has run out: the enemy comes back on RespawnRow at a
// random Blank column. When that row holds no Blank any more (shown exit ladders,
// uncovered invisible walls), it comes back on the first row from the top that
// still holds one; when the board holds no Blank at all, it waits one tick more.
void ReturnEnemy(PlayPart& p, EnemyRecord& e) {
  int row = p.game.RespawnRow;
  if (row < 1 || row > kBoardSize || !RowHasBlank(p, row)) {
    row = 0;
    for (int r = 1; r <= kBoardSize && row == 0; ++r) {
      if (RowHasBlank(p, r)) row = r;
    }
  }
  if (row == 0) {
    e.RespawnTimer = 1;
    return;
  }
  e.Col = static_cast<int16_t>(RandomBlankColumn(p, row));
  e.Row = static_cast<int16_t>(row);
  e.Alive = 'Y';
  if (IsRowShown(p, e.Row)) DrawAtCell(p, tile::kEnemy, e.Row, e.Col);
}

}  // namespace

void EnemyStep(PlayPart& p, int n) {
  if (n < 1 || n > kEnemySlots) return;
  StepEnemy(p, MovementState(p), p.level.EnemyTable[n]);
}

void MoveEnemies(PlayPart& p) {
  const MovementState rules(p);
  const int count = std::clamp<int>(p.level.EnemyCount, 0, kEnemySlots);
  // Nothing an enemy does turns the shown page, so its band is taken once.
  const RowBand shown = ShownRows(p);
  for (int n = 1; n <= count; ++n) {
    EnemyRecord& e = p.level.EnemyTable[n];
    e.PrevCol = e.Col;
    e.PrevRow = e.Row;
    if (e.Alive == 'Y') {
      if (RandomWhole(p.machine, p.game.EnemyHesitation) == 0) ChooseEnemyDirection(rules, n);
      StepEnemy(p, rules, e);
    } else {
      e.RespawnTimer -= 1;
      if (e.RespawnTimer <= 0) ReturnEnemy(p, e);
    }
    // An enemy that stayed in its cell is drawn there once: its old cell's tile
    // would be covered at once.
    const bool moved = e.Row != e.PrevRow || e.Col != e.PrevCol;
    if (moved && shown.Holds(e.PrevRow) && IsOnLevel(e.PrevCol, e.PrevRow)) {
      DrawAtCell(p, ShownAt(p, e.PrevCol, e.PrevRow), e.PrevRow, e.PrevCol);
    }
    if (shown.Holds(e.Row) && IsOnLevel(e.Col, e.Row)) {
      DrawAtCell(p, e.Alive == 'Y' ? tile::kEnemy : ShownAt(p, e.Col, e.Row), e.Row, e.Col);
    }
  }
}

}  // namespace qtod
