// How soon the browser page shows the title, from the moment the page is asked of a
// local server, in headless Chromium on the real clock: with Space pressed as soon as
// the game runs (cutting the start-up waits short, as a player may), and without a
// key, when the start-up lines and the opening picture stay for their time. Without
// keys, the time from the game's start to the title is its pace: the headless
// program's machine clock (the window's too) shows the title at headless_title_ms.
// The page is the build's (build/web, beside this program); the title is told by
// probe pixels from the headless program's shots.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qtod::bench {
// Where this program is: the build folder, with the game, its run directory and the page.
inline std::filesystem::path BuildDir() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}
inline std::string RunDir() {
  return (BuildDir() / "run").string();
}
inline std::string Binary() {
  return (BuildDir() / "quarrytod").string();
}
}  // namespace qtod::bench

#define QTOD_RUN_DIR ::qtod::bench::RunDir()
#define QTOD_BINARY ::qtod::bench::Binary()
#include "../tests/support/browser.h"
#include "../tests/support/page_server.h"
#include "../tests/support/program_run.h"
#include "../tests/support/temp_dir.h"

namespace qtod {
namespace {

using Clock = std::chrono::steady_clock;
using testing::PageServer;

// The title as the headless program shows it: probe pixels where it differs from the
// opening picture before it, as [x, y, r, g, b] (at most one in each 8 by 8 cell),
// and when it first shows on the machine clock (to 50 ms). False when the headless
// program could not take the shots.
bool HeadlessTitle(std::string& probes, double& shownMs) {
  constexpr int kFromMs = 5000, kStepMs = 50, kSteps = 140;
  std::string keys = "{WAIT " + std::to_string(kFromMs) + "}";
  for (int i = 0; i < kSteps; ++i) {
    keys += "{SHOT " + std::to_string(i) + ".png}{WAIT " + std::to_string(kStepMs) + "}";
  }
  testing::TempDir dir;
  testing::CopyRunFiles(dir.path());
  testing::RunProgram(dir.path(), {"--keys", keys + "{CLOSE}"});
  testing::Shot opening, title, shot;
  if (!testing::ReadShot(dir.path() / "0.png", opening) ||
      !testing::ReadShot(dir.path() / (std::to_string(kSteps - 1) + ".png"), title) ||
      title.width != 320 || opening.width != 320) {
    return false;
  }
  std::vector<std::pair<int, int>> points;
  probes.clear();
  for (int cellY = 0; cellY < 200; cellY += 8) {
    for (int cellX = 0; cellX < 320; cellX += 8) {
      for (int i = 0; i < 64; ++i) {
        const int x = cellX + i % 8, y = cellY + i / 8;
        const uint32_t p = title.At(x, y);
        if (p == opening.At(x, y)) continue;
        points.emplace_back(x, y);
        probes += (probes.empty() ? "" : ",") + std::string("[") + std::to_string(x) + "," +
                  std::to_string(y) + "," + std::to_string(p >> 16) + "," +
                  std::to_string((p >> 8) & 255) + "," + std::to_string(p & 255) + "]";
        break;
      }
    }
  }
  // The title shows once nine in ten probes show it, as the page's watcher counts
  // (its flashing colours need not be in the same phase).
  for (int i = 0; i < kSteps && !points.empty(); ++i) {
    if (!testing::ReadShot(dir.path() / (std::to_string(i) + ".png"), shot)) continue;
    std::size_t matching = 0;
    for (const auto& [x, y] : points) matching += shot.At(x, y) == title.At(x, y);
    if (matching >= points.size() * 9 / 10) {
      shownMs = kFromMs + i * kStepMs;
      break;
    }
  }
  probes = "[" + probes + "]";
  return probes != "[]";
}

// The arrival of the first request for target (a prefix of it), if any.
bool ArrivalOf(PageServer& server, const std::string& target, Clock::time_point& at) {
  for (const PageServer::Request& r : server.Requests()) {
    if (r.target.compare(0, target.size(), target) == 0) {
      at = r.at;
      return true;
    }
  }
  return false;
}

void TitleShown(benchmark::State& state, bool hurry) {
  const std::filesystem::path page = bench::BuildDir() / "web";
  std::string probes;
  double headlessMs = 0;
  if (!std::filesystem::exists(page / "quarrytod.wasm") || !HeadlessTitle(probes, headlessMs) ||
      testing::FindChromium().empty()) {
    state.SkipWithError("needs the page in build/web (web.sh), the game and chromium");
    return;
  }
  const std::string options =
      "{\"probes\":" + probes + ",\"hurry\":" + (hurry ? "true" : "false") + "}";
  double runningMs = 0, titleMs = 0;
  for (auto _ : state) {
    PageServer server(page);
    server.AddFile("web_start.html",
                   std::filesystem::path(__FILE__).parent_path() / "web_start.html");
    testing::TempDir profile;
    const pid_t browser = testing::StartChromium(
        profile.path(), {server.Url("/web_start.html#" + testing::UrlEncode(options))});
    Clock::time_point asked, running, title;
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(30);
    while (!ArrivalOf(server, "/mark?title", title) && Clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (browser > 0) {
      ::kill(browser, SIGTERM);
      ::waitpid(browser, nullptr, 0);
    }
    if (!ArrivalOf(server, "/index.html", asked) || !ArrivalOf(server, "/mark?running", running) ||
        !ArrivalOf(server, "/mark?title", title)) {
      state.SkipWithError("the page did not show the title within 30 s");
      return;
    }
    const std::chrono::duration<double> toTitle = title - asked;
    state.SetIterationTime(toTitle.count());
    runningMs += std::chrono::duration<double, std::milli>(running - asked).count();
    titleMs += toTitle.count() * 1000;
  }
  state.counters["game_runs_ms"] = benchmark::Counter(runningMs / state.iterations());
  state.counters["title_ms"] = benchmark::Counter(titleMs / state.iterations());
  // Without keys: from the game's start to the title, as on the window's clock.
  state.counters["game_to_title_ms"] =
      benchmark::Counter((titleMs - runningMs) / state.iterations());
  state.counters["headless_title_ms"] = benchmark::Counter(headlessMs);
}

void BM_TitleWithSpacePressed(benchmark::State& state) {
  TitleShown(state, true);
}
void BM_TitleWithoutKeys(benchmark::State& state) {
  TitleShown(state, false);
}

BENCHMARK(BM_TitleWithSpacePressed)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleWithoutKeys)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qtod

BENCHMARK_MAIN();
