// Memory of the headless machine's key timeline: a timeline of 16 MB (the largest
// keys file the host reads) and of 20 MB, made of keys and waits as a level proof
// has them, taken by the headless backend and played to its end. Prints the heap
// the backend holds beside the timeline's text, at its start and at its peak while
// the events are delivered, and that per key.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <memory>
#include <string>

#include "host/host.h"
#include "machine/errors.h"
#include "machine/machine.h"

namespace qtod {
namespace {

// Bytes the heap holds in use, small blocks and mapped ones.
double HeapBytes() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

std::string ProofLikeTimeline(std::size_t bytes, std::size_t& keys) {
  const std::string piece = "{WAIT 1420}QQQQQQQQQQQQQQQQQQQQQQQQQ8QQQQQQQQQQ4QQQ{KP6}\n";
  const std::size_t keysPerPiece = 25 + 1 + 10 + 1 + 3 + 1;
  std::string text;
  text.reserve(bytes);
  keys = 0;
  while (text.size() + piece.size() <= bytes) {
    text += piece;
    keys += keysPerPiece;
  }
  return text;
}

void BM_TimelineMemory(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1024 * 1024;
  std::size_t keys = 0;
  HostOptions options;
  options.headless = true;
  options.keys = ProofLikeTimeline(bytes, keys);
  double held = 0;
  double peak = 0;
  for (auto _ : state) {
    const double before = HeapBytes();
    std::string error;
    std::unique_ptr<HostBackend> host = MakeHeadlessBackend(options, error);
    if (!host) {
      state.SkipWithError(error.c_str());
      return;
    }
    held = HeapBytes() - before;
    peak = held;
    auto m = std::make_unique<Machine>();
    const double machine = HeapBytes() - before - held;
    // Play it through: a second of virtual time at a time, the keys taken at once.
    try {
      for (;;) {
        host->Sleep(*m, 1000);
        m->keyCount = 0;
        peak = std::max(peak, HeapBytes() - before - machine);
      }
    } catch (const WindowClosed&) {
      // Ten quiet minutes after the last event end the run.
    }
  }
  const double mb = 1024.0 * 1024.0;
  state.counters["text_MB"] = static_cast<double>(options.keys.size()) / mb;
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["held_MB"] = held / mb;
  state.counters["peak_MB"] = peak / mb;
  state.counters["peak_bytes_per_key"] = peak / static_cast<double>(keys);
}
BENCHMARK(BM_TimelineMemory)->Arg(16)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qtod

BENCHMARK_MAIN();
