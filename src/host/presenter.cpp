// The presents of a backend in real time, by the host's clock.
#include "host/presenter.h"

#include <cmath>

#include "machine/screen_changes.h"

namespace qtod {

bool BlinkPhaseOn(double ms) {
  // Half periods count from zero and the even ones show: 300 ms gives 1, so the text is hidden.
  return static_cast<long>(ms / kBlinkHalfPeriodMs) % 2 == 0;
}

bool Presenter::MaybePresent(Machine& m, ShownScreen& screen, double nowMs) {
  const bool blinkOn = BlinkPhaseOn(nowMs);
  if (!screen.Behind(m, blinkOn) || nowMs - lastPresentMs_ < frameMs_) return false;
  // The frame counts as used even when Present returns false.
  lastPresentMs_ = nowMs;
  return screen.Present(m, blinkOn);
}

double Presenter::NextShowMoment(const Machine& m, const ShownScreen& screen, double nowMs) const {
  if (screen.Behind(m, BlinkPhaseOn(nowMs))) return lastPresentMs_ + frameMs_;
  // The next turn is strictly ahead: 300 ms gives 2 * 267 = 534.
  if (HasBlinkingText(m)) return (std::floor(nowMs / kBlinkHalfPeriodMs) + 1) * kBlinkHalfPeriodMs;
  return kNoTimeLimit;
}

}  // namespace qtod
