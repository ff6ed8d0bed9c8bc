// The quiet backend for tests, tools and benchmarks: no window, no keys of its
// own, no loudspeaker. Graphics always opens and time passes as asked: sleeps and
// waits for a key move the machine clock on at no cost. A wait for a key that
// nobody will type ends the run as a closed window does, unless it is told to let
// the time pass instead.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace qtod {

struct QuietSettings {
  int32_t secondsSinceMidnight = 12 * 3600;  // the host clock at start
  bool endWhenIdle = true;                   // a wait for a key ends the run
};

class QuietBackend : public HostBackend {
 public:
  explicit QuietBackend(QuietSettings settings = {}) : settings_(settings) {}
  bool OpenGraphics(Machine&) override { return true; }
  void Pump(Machine&) override {}
  void Sleep(Machine& m, double ms) override;
  void Idle(Machine& m, double ms) override;
  int32_t SecondsSinceMidnight() override { return settings_.secondsSinceMidnight; }
  uint8_t HostLockBits() override { return 0; }
  void QueueNote(Machine&, const Note&) override {}

 private:
  QuietSettings settings_;
};

}  // namespace qtod
