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
#include "machine/timing.h"

namespace qtod {
namespace {

constexpr int kScreenTiles = kTileColumns;  // tile columns across the screen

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
