// The quiet backend: the machine clock is the only clock, and it runs on exactly
// as far as each sleep or wait asks.
#include "host/quiet_backend.h"

#include "machine/errors.h"

namespace qtod {

void QuietBackend::Sleep(Machine& m, double ms) {
  if (ms > 0) m.nowMs += ms;
}

void QuietBackend::Idle(Machine& m, double ms) {
  Sleep(m, ms);
  if (settings_.endWhenIdle) throw WindowClosed{};
}

}  // namespace qtod
