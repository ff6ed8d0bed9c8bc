// The machine's clock against the host's, for the backends in real time.
#include "host/wall_clock.h"

#include <algorithm>
#include <cmath>

#include "machine/machine.h"

namespace qtod {

// With the host at 1000 and the machine at 600 it is 400 behind, so 150 is let go and 250 stays to
// be caught up.
double TimeToLetGo(double hostMs, double machineMs) {
  const double behind = hostMs - machineMs;
  return behind > kMostBehindMs ? behind - kMostBehindMs : 0.0;
}

// From 0 in steps of 55, a key at 100 leaves the clock at 110, two steps on. With untilMs 200 and
// no key it ends at 220, the end of the step that reaches the limit.
double KeyWaitEndMs(double fromMs, double stepMs, double untilMs, double endMs) {
  const double end = std::min(endMs, untilMs);
  double steps = stepMs > 0 ? std::ceil((end - fromMs) / stepMs) : 0;
  if (stepMs > 0 && untilMs < kNoTimeLimit) {
    steps = std::min(steps, std::ceil((untilMs - fromMs) / stepMs));
  }
  return fromMs + std::max(steps, 1.0) * std::max(stepMs, 0.0);
}

void RealTimeBackend::Sleep(Machine& m, double ms) {
  const double target = m.nowMs + std::max(ms, 0.0);
  WaitUntil(m, target, false);
  // The clock is set to the target, not to the host's time, so oversleeping does not leak into it.
  // KeepInStep must come after this, or the time just slept would count as lag.
  m.nowMs = target;
  KeepInStep(m);
}

void RealTimeBackend::WaitUntil(Machine& m, double untilMs, bool keyEnds) {
  const uint64_t arrivedBefore = m.keysArrived;
  for (;;) {
    Pump(m);
    const double wall = WallMs();
    if ((keyEnds && m.keysArrived != arrivedBefore) || wall >= untilMs) return;
    const double wakeMs = std::min(untilMs, NextShowMoment(m, wall));
    // Whole milliseconds, rounded up: a wait never spins on its last fraction.
    WaitForEvent(m, wakeMs >= kNoTimeLimit ? -1 : std::max(1.0, std::ceil(wakeMs - wall)));
  }
}

void RealTimeBackend::WaitForKey(Machine& m, double stepMs, double untilMs) {
  const double from = m.nowMs;
  WaitUntil(m, untilMs, true);
  m.nowMs = KeyWaitEndMs(from, stepMs, untilMs, WallMs());
  KeepInStep(m);
}

void RealTimeBackend::HoldPaused(Machine& m) {
  const double began = HostMs();
  const bool wasPaused = m.paused;  // a hold within a pause leaves it paused
  m.paused = true;
  PauseBegins(m);
  while (!TakePauseEvent(m)) {
  }
  m.paused = wasPaused;
  // Adding the time held makes WallMs() go on from where it stood when the hold began.
  pausedMs_ += HostMs() - began;
  PauseEnds(m);
}

}  // namespace qtod
