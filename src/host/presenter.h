// When a backend in real time (the window, the page) puts the screen on show: only
// when what it shows is behind the machine's screen, at most once a frame of the
// host's display, and with blinking text in the phase of the host's clock, which
// also tells when the screen next changes by itself.
#pragma once

#include "machine/machine.h"

namespace qtod {

// Blinking text shows and hides for this long each.
constexpr double kBlinkHalfPeriodMs = 267.0;

// Whether blinking text shows at the moment ms of the host's clock.
bool BlinkPhaseOn(double ms);

// The picture a backend shows the machine's screen in.
class ShownScreen {
 public:
  virtual ~ShownScreen() = default;
  // Whether it shows something else than the machine's screen now (blinking text in
  // the given phase).
  virtual bool Behind(const Machine& m, bool blinkOn) const = 0;
  // Brings it up to the machine's screen; true when anything was presented.
  virtual bool Present(Machine& m, bool blinkOn) = 0;
};

class Presenter {
 public:
  explicit Presenter(double frameMs) : frameMs_(frameMs) {}
  void SetFrameMs(double frameMs) { frameMs_ = frameMs; }

  // Presents when the screen is behind and a frame has passed since the last
  // present; nowMs is the host's clock. True when anything was presented.
  bool MaybePresent(Machine& m, ShownScreen& screen, double nowMs);
  // The next present goes ahead whenever the last one was.
  void PresentNextAtOnce() { lastPresentMs_ = -1e300; }
  // When the screen next has to be presented if nothing else happens: a change held
  // back to the next frame, or blinking text's next turn (kNoTimeLimit: never).
  double NextShowMoment(const Machine& m, const ShownScreen& screen, double nowMs) const;

 private:
  double frameMs_;
  double lastPresentMs_ = -1e9;
};

}  // namespace qtod
