// Empty counting loops and sleeps, carried out by the backend's sleep (virtual
// time when headless), never by spinning.
#include "platform/timing.h"

namespace qtod {

void EmptyLoop(Machine& m, long passes) {
  if (passes <= 0) return;
  SleepMs(m, static_cast<double>(passes) * kPassMs);
}

void SleepMs(Machine& m, double ms) {
  if (ms <= 0) return;
  m.host->Sleep(m, ms);
}

}  // namespace qtod
