// How long play waits: the fixed part of every tick and the passes of the empty
// counting loops that the delay setting, the pause after a lost life and the
// wall walk count in (one pass lasts kPassMs, machine/timing.h). The pace setting
// of the host stretches both alike.
#pragma once

namespace qtod {

// Every tick sleeps this long before its empty wait, so that play has a pace a
// player can follow. With one pass of 1 ms at the normal pace a tick lasts
// 80 + 25 x delay + 1 ms: delay 1 (the default) gives 106 ms, about 9.4 cells a
// second; delay 10 (the slowest) 331 ms, about 3.0 cells a second; delay 0 stays
// the fastest at 81 ms, about 12.3 cells a second.
constexpr double kTickBaseMs = 80.0;

// The tick's empty wait: 25 passes per step of the delay setting, plus one.
constexpr long kTickPassesPerDelay = 25;
constexpr long TickWaitPasses(long gameDelay) {
  return gameDelay < 0 ? 0 : kTickPassesPerDelay * gameDelay + 1;
}

// The pause after a lost life, before the level starts again.
constexpr long kDeathPausePasses = 1000;

}  // namespace qtod
