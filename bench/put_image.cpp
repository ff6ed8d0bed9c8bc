// How fast image buffers go onto the screen: an 8 by 8 tile on byte boundaries (how
// every board cell and status letter is drawn), the same tile off them, and a whole
// 320 by 40 status strip; also how fast a tile is captured and a box filled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/quiet_backend.h"
#include "machine/machine.h"
#include "machine/screen.h"

namespace qtod {
namespace {

// A machine in the graphics mode, drawing on page 1, with a patterned page 7 to
// capture images from.
struct Bench {
  QuietBackend host{QuietSettings{.endWhenIdle = false}};
  std::unique_ptr<Machine> m = std::make_unique<Machine>();
  Bench() {
    m->host = &host;
    SetGraphicsMode(*m);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) SetPixel(*m, 7, x, y, (x * 7 + y * 3) % 16);
    }
    SetActivePage(*m, 7);
  }
  std::vector<uint16_t> Capture(int width, int height) {
    std::vector<uint16_t> buffer(ImageBufferWords(width, height));
    CaptureImage(*m, 0, 5, width - 1, 5 + height - 1, buffer);
    SetActivePage(*m, 1);
    return buffer;
  }
};

void Report(benchmark::State& state) {
  state.counters["puts"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["put_cost"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Tiles put across the screen cell by cell, as the board is drawn; with an offset
// of 3 pixels every put straddles two display bytes per plane row.
void PutTiles(benchmark::State& state, int offset) {
  Bench b;
  std::vector<uint16_t> tile = b.Capture(8, 8);
  int cell = 0;
  for (auto _ : state) {
    PutImage(*b.m, offset + 8 * (cell % 39), 8 * ((cell / 39) % 25), tile);
    ++cell;
  }
  benchmark::DoNotOptimize(b.m->planes[0][0]);
  Report(state);
}

void BM_PutTileAligned(benchmark::State& state) {
  PutTiles(state, 0);
}
BENCHMARK(BM_PutTileAligned);

void BM_PutTileShifted(benchmark::State& state) {
  PutTiles(state, 3);
}
BENCHMARK(BM_PutTileShifted);

void BM_PutStatusStrip(benchmark::State& state) {
  Bench b;
  std::vector<uint16_t> strip = b.Capture(320, 40);
  for (auto _ : state) PutImage(*b.m, 0, 160, strip);
  benchmark::DoNotOptimize(b.m->planes[0][0]);
  Report(state);
}
BENCHMARK(BM_PutStatusStrip);

void BM_CaptureTile(benchmark::State& state) {
  Bench b;
  std::vector<uint16_t> tile(ImageBufferWords(8, 8));
  SetActivePage(*b.m, 7);
  int cell = 0;
  for (auto _ : state) {
    const int x = 8 * (cell % 40);
    const int y = 8 * ((cell / 40) % 25);
    CaptureImage(*b.m, x, y, x + 7, y + 7, tile);
    ++cell;
  }
  benchmark::DoNotOptimize(tile.data());
}
BENCHMARK(BM_CaptureTile);

void BM_FilledBox(benchmark::State& state) {
  Bench b;
  int colour = 0;
  for (auto _ : state) FilledBox(*b.m, 5, 100, 214, 199, ++colour % 16);
  benchmark::DoNotOptimize(b.m->planes[0][0]);
}
BENCHMARK(BM_FilledBox);

}  // namespace
}  // namespace qtod

BENCHMARK_MAIN();
