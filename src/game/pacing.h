// How long play waits: the fixed part of every tick and the passes of the empty
// counting loops that the delay setting, the pause after a lost life and the
// wall walk count in (one pass lasts kPassMs, platform/timing.h).
#pragma once

namespace qtod {

// Every tick sleeps this long before its empty wait, so that a fast machine does
// not make the game unplayable; with one pass of 1 ms the default delay 1 gives
// 45 + 26 = 71 ms a tick (about 14 cells a second), delay 10 gives 296 ms (about
// 3.4 cells a second) and delay 0 stays the fastest at 46 ms.
constexpr double kTickBaseMs = 45.0;

// The tick's empty wait: 25 passes per step of the delay setting, plus one.
constexpr long kTickPassesPerDelay = 25;
constexpr long TickWaitPasses(long gameDelay) {
  return gameDelay < 0 ? 0 : kTickPassesPerDelay * gameDelay + 1;
}

// The pause after a lost life, before the level starts again.
constexpr long kDeathPausePasses = 1000;

}  // namespace qtod
