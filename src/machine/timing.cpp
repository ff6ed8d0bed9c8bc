// Empty counting loops and sleeps, carried out by the backend's sleep (virtual
// time when headless), never by spinning.
#include "machine/timing.h"

namespace qtod {

void EmptyLoop(Machine& m, long passes) {
  if (passes <= 0) return;
  SleepPaced(m, static_cast<double>(passes) * kPassMs);
}

void SleepPaced(Machine& m, double ms) {
  const int pace = m.pacePercent > 0 ? m.pacePercent : 100;
  SleepMs(m, ms * 100.0 / pace);
}

void SleepMs(Machine& m, double ms) {
  if (ms <= 0) return;
  m.host->Sleep(m, ms);
}

}  // namespace qtod
