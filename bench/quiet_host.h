// A backend for the benchmarks: no screen, no keys of its own, no sound, and no
// clock but the machine's, which its sleeps and idles move on at no cost.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace qtod {

class QuietHost : public HostBackend {
 public:
  bool OpenGraphics(Machine&) override { return true; }
  void Pump(Machine&) override {}
  void Sleep(Machine& m, double ms) override { m.nowMs += ms; }
  void Idle(Machine& m, double ms) override { m.nowMs += ms; }
  int32_t SecondsSinceMidnight() override { return 12 * 3600; }
  uint8_t HostLockBits() override { return 0; }
  void QueueNote(Machine&, const Note&) override {}
};

}  // namespace qtod
