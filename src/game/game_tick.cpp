// One step of play: the wait, the player's step and key, the player's redraw and
// pickups, every enemy, the exit ladders, the win test, the status line and the
// extra life, always in this order.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "display/display.h"
#include "game/game.h"
#include "game/pacing.h"
#include "game/play_cell.h"
#include "level/tiles.h"
#include "machine/numbers.h"
#include "machine/timing.h"

namespace qtod {
namespace {

constexpr int kScreenTiles = 40;  // tile columns across the screen
constexpr int kScreenRows = 25;   // tile rows down the screen

// Draws a character at the screen cell of a board position on the active page;
// a cell that would lie off the screen is not drawn.
inline void DrawAtCell(PlayPart& p, char c, int row, int col) {
  const int x = col - p.display.ViewLeft;
  const int y = row - p.display.ViewTop;
  if (x >= 0 && x < kScreenTiles && y >= 0 && y < kScreenRows) DrawTile(p, c, x, y);
}

// Step 7: what lies under the player on the shown board, as the tile table says.
void TakePickup(PlayPart& p) {
  GameState& g = p.game;
  if (!IsOnLevel(g.PlayerCol, g.PlayerRow)) return;
  const char under = p.level.Board[g.PlayerRow][g.PlayerCol];
  if (HasClass(under, kDeadly)) {
    g.PlayerDied = -1;
    PlayTune(p, Tune::kDeath);
    return;
  }
  const PlayerGets gets = GetsOn(under);
  if (gets != PlayerGets::kGold && gets != PlayerGets::kBonus &&
      gets != PlayerGets::kWallWalkToken) {
    return;
  }
  // Gold sounds before its cell is cleared, the other pickups after.
  if (gets == PlayerGets::kGold) PlayTune(p, Tune::kPickup);
  SetPlayCell(p, g.PlayerCol, g.PlayerRow, tile::kBlank);
  if (gets != PlayerGets::kGold) PlayTune(p, Tune::kPickup);
  g.Score += FindTile(under)->points;
  if (gets == PlayerGets::kGold) g.GoldLeft -= 1;
  if (gets == PlayerGets::kWallWalkToken) g.WallWalks += 1;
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
    int k = static_cast<int>(IntegerPartOfFraction(RandomFraction(p.machine) * kBoardSize)) + 1;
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

// Step 8: every enemy in table order.
void MoveEnemies(PlayPart& p) {
  const int count = std::clamp<int>(p.level.EnemyCount, 0, kEnemySlots);
  // Nothing an enemy does turns the shown page, so its band is taken once.
  const RowBand shown = ShownRows(p);
  for (int n = 1; n <= count; ++n) {
    EnemyRecord& e = p.level.EnemyTable[n];
    e.PrevCol = e.Col;
    e.PrevRow = e.Row;
    if (e.Alive == 'Y') {
      const double f = RandomFraction(p.machine);
      const int hesitation = p.game.EnemyHesitation;
      const long whole =
          hesitation >= 0 ? IntegerPartOfFraction(f * hesitation) : IntegerPart(f * hesitation);
      if (whole == 0) ChooseEnemyDirection(p, n);
      EnemyStep(p, n);
    } else {
      e.RespawnTimer -= 1;
      if (e.RespawnTimer <= 0) ReturnEnemy(p, e);
    }
    // An enemy that stayed in its cell is drawn there once (see GameTick).
    const bool moved = e.Row != e.PrevRow || e.Col != e.PrevCol;
    if (moved && shown.Holds(e.PrevRow) && IsOnLevel(e.PrevCol, e.PrevRow)) {
      DrawAtCell(p, ShownAt(p, e.PrevCol, e.PrevRow), e.PrevRow, e.PrevCol);
    }
    if (shown.Holds(e.Row) && IsOnLevel(e.Col, e.Row)) {
      DrawAtCell(p, e.Alive == 'Y' ? tile::kEnemy : ShownAt(p, e.Col, e.Row), e.Row, e.Col);
    }
  }
}

// Step 9: the last gold is gone, so the hidden exit ladders appear.
void RevealExitLadders(PlayPart& p) {
  PlayTune(p, Tune::kExitShown);
  for (int col = 1; col <= kBoardSize; ++col) {
    for (int row = 1; row <= kBoardSize; ++row) {
      if (p.level.TerrainBoard[row][col] == tile::kExitLadder) {
        SetPlayCell(p, col, row, tile::kExitLadder);
      }
    }
  }
  p.game.ExitShown = -1;
}

// Step 11: score, spare lives and wall-walk charges. Letters that would run past
// the right edge of the screen are not drawn. A part whose value is what the line
// already shows is not drawn again, unless a part before it was: the spare lives
// can run into the charges' cells.
void DrawStatusLine(PlayPart& p) {
  const GameState& g = p.game;
  DisplayState& d = p.display;
  // Rows of icons as long as any status line can show, cut to the count.
  static constexpr std::string_view kLifeIcons = "MMMMMMMMMMMMMMMMMMMMMM";
  static constexpr std::string_view kWalkIcons = "GGGGGGGGGG";
  static_assert(kLifeIcons.size() == kScreenTiles - 18 && kWalkIcons.size() == kScreenTiles - 30);
  const int page = p.machine.activePage;
  const int spare = std::clamp(g.Lives - 1, 0, kScreenTiles - 18);
  const int walks = g.WallWalks > 0 ? std::min<int>(g.WallWalks, kScreenTiles - 30) : 0;

  bool draw = d.StatusShown == 0 || d.StatusPage != page || d.StatusScore != g.Score;
  if (draw) {
    // The score's digits as the print form shows them (its sign and blanks have no
    // status picture), written without building a string.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<long>(g.Score));
    DrawStatusText(p, 6, kStatusRow, std::string_view(digits, written.ptr - digits));
  }
  draw = draw || d.StatusSpareLives != spare;
  if (draw) DrawStatusText(p, 18, kStatusRow, kLifeIcons.substr(0, spare));
  draw = draw || d.StatusWallWalks != walks;
  if (draw) DrawStatusText(p, 30, kStatusRow, walks > 0 ? kWalkIcons.substr(0, walks) : "B");
  d.StatusShown = -1;
  d.StatusPage = static_cast<int16_t>(page);
  d.StatusScore = g.Score;
  d.StatusSpareLives = static_cast<int16_t>(spare);
  d.StatusWallWalks = static_cast<int16_t>(walks);
}

}  // namespace

void GameTick(PlayPart& p) {
  GameState& g = p.game;

  // 1. The wait: a fixed base time, then the empty loop of the delay setting.
  SleepPaced(p.machine, kTickBaseMs);
  EmptyLoop(p.machine, TickWaitPasses(g.GameDelay));

  // 2. - 4. The player's step and key.
  g.PrevCol = g.PlayerCol;
  g.PrevRow = g.PlayerRow;
  PlayerStep(p);
  ReadPlayerKey(p);

  // 5. - 6. The player's old cell, then his sprite at the new one. When he stayed
  // in his cell the sprite alone is drawn: the old cell's tile would be covered at
  // once. A sprite put on a cell that still shows it is left out altogether.
  const bool moved = g.PlayerRow != g.PrevRow || g.PlayerCol != g.PrevCol;
  if (moved && IsRowShown(p, g.PrevRow) && IsOnLevel(g.PrevCol, g.PrevRow)) {
    DrawAtCell(p, ShownAt(p, g.PrevCol, g.PrevRow), g.PrevRow, g.PrevCol);
  }
  DrawAtCell(p, tile::kPlayer, g.PlayerRow, g.PlayerCol);

  // 7. - 8.
  TakePickup(p);
  MoveEnemies(p);

  // 9. Exit ladders.
  if (g.GoldLeft == 0 && g.ExitShown == 0) RevealExitLadders(p);

  // 10. The win: a shown exit ladder in the top row.
  if (IsOnLevel(g.PlayerCol, g.PlayerRow) &&
      p.level.Board[g.PlayerRow][g.PlayerCol] == tile::kExitLadder && g.PlayerRow == 1) {
    g.LevelWon = -1;
  }

  // 11. - 12.
  DrawStatusLine(p);
  if (g.Score >= g.NextLifeScore) {
    g.Lives += 1;
    g.NextLifeScore += 10000;
  }

  // F1 in this tick: the hint, from the state the tick leaves.
  if (p.hint.asked != 0) ShowHint(p);
}

}  // namespace qtod
