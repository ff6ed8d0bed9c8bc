// How fast the game tick runs: a 40 by 40 level of floors and ladders with six
// enemies chasing the player, every tick drawn to the play pages, the delay
// setting's wait turned off and a backend whose sleeps cost nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "display/display.h"
#include "game/game.h"
#include "host/quiet_backend.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/numbers.h"
#include "machine/screen.h"
#include "program.h"

namespace qtod {
namespace {

// Floors of Dig. Wall every sixth row, ladders through the whole height at three
// columns, gold on the floors, the player on the middle floor and six enemies
// spread over the others.
void BuildLevel(Program& p) {
  LevelState& level = p.level;
  for (int r = 0; r <= 41; ++r) {
    for (int c = 0; c <= 41; ++c) {
      char t = (r == 0 || r == 41 || c == 0 || c == 41) ? '@' : '.';
      if (r >= 1 && r <= 40 && c >= 1 && c <= 40) {
        if (r % 6 == 0 || r == 40) t = '!';
        if (c == 5 || c == 20 || c == 35) t = '#';
        if (r % 6 == 5 && c % 7 == 3) t = '^';
      }
      level.Board[r][c] = t;
      level.TerrainBoard[r][c] = t;
    }
  }
  const int enemyCells[6][2] = {{5, 10}, {11, 30}, {23, 8}, {29, 25}, {35, 15}, {39, 38}};
  level.EnemyCount = 6;
  for (int n = 1; n <= 6; ++n) {
    EnemyRecord& e = level.EnemyTable[n];
    e = EnemyRecord{};
    e.Row = e.PrevRow = static_cast<int16_t>(enemyCells[n - 1][0]);
    e.Col = e.PrevCol = static_cast<int16_t>(enemyCells[n - 1][1]);
  }
  GameState& g = p.game;
  g.PlayerRow = 17;
  g.PlayerCol = 12;
  g.PlayerDir = Direction::kStand;
  g.GoldLeft = 0;
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) g.GoldLeft += level.Board[r][c] == '^';
  }
  g.RespawnRow = 1;
  g.Lives = 3;
  g.Score = 0;
  g.NextLifeScore = 10000;
  g.WallWalks = 1;
  g.GameDelay = -1;  // the wait turned off
  g.EnemyHesitation = 4;
}

// Sprites with a pattern each, the status strip, then the three play pages.
void PreparePages(Program& p) {
  Machine& m = p.machine;
  SetGraphicsMode(m);
  SetActivePage(m, 7);
  for (int i = 0; i < kTileSpriteCount; ++i) {
    FilledBox(m, 0, 0, 7, 7, i % 16);
    SetPixel(m, 7, i % 8, i / 8, 15);
    CaptureImage(m, 0, 0, 7, 7, p.display.TileSprites[i]);
  }
  FilledBox(m, 0, 0, 319, 39, 3);
  CaptureImage(m, 0, 0, 319, 39, p.display.GameStatusStrip);
  p.display.ViewLeft = 1;
  for (int page = 1; page <= 3; ++page) {
    p.display.ViewTop = static_cast<int16_t>(10 * (page - 1) + 1);
    p.display.CurrentPage = static_cast<int16_t>(page);
    SetPages(m, page, page);
    DrawView(p);
  }
  ShowPlayerPage(p);
}

void BM_GameTick(benchmark::State& state) {
  auto program = std::make_unique<Program>();
  Program& p = *program;
  QuietBackend host{QuietSettings{.endWhenIdle = false}};
  p.machine.host = &host;
  SeedRandom(p.machine, 12345);
  BuildLevel(p);
  PreparePages(p);
  p.display.SoundOn = 0;

  long tick = 0;
  for (auto _ : state) {
    // The player walks to and fro along his floor.
    if (tick % 40 == 0)
      PushKeyStroke(p.machine, KeyStroke{static_cast<uint8_t>((tick / 40) % 2 ? '4' : '6'), 0});
    GameTick(p);
    // A caught player is not taken out of play here: the ticks go on.
    p.game.PlayerDied = 0;
    p.game.LevelWon = 0;
    ++tick;
  }
  benchmark::DoNotOptimize(p.game.Score);
  state.counters["ticks"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["tick_cost"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameTick);

}  // namespace
}  // namespace qtod

BENCHMARK_MAIN();
