// The rules of the machine's clock on a backend that runs in real time (the window,
// the browser page): the clock moves only by what the program waits for, and the
// backend sleeps to keep it in step with the host's clock. A wait that a key ends
// moves it by whole steps to the moment the key came, and a program that fell far
// behind goes on from where it is rather than hurrying to catch up.
#pragma once

#include "machine/machine.h"

namespace qtod {

// How far the machine's clock may fall behind the host's before it is let go on.
constexpr double kMostBehindMs = 250.0;

// The host time to leave out of the machine's clock from now on, so that it is at
// most kMostBehindMs behind (0 when it is not that far behind).
double TimeToLetGo(double hostMs, double machineMs);

// Where a wait for a key, begun at fromMs and made of steps of stepMs that end at
// untilMs at the latest, leaves the machine's clock when the wait ended at the host's
// endMs: whole steps, at least one, to that moment (never past untilMs's step).
double KeyWaitEndMs(double fromMs, double stepMs, double untilMs, double endMs);

// A backend in real time: the rules above over the backend's own host clock
// (HostMs) and its own way of sleeping until a moment or a keystroke (WaitUntil),
// and one pause loop. What it shows goes by host/presenter.h.
class RealTimeBackend : public HostBackend {
 public:
  void Sleep(Machine& m, double ms) override;
  void Idle(Machine& m, double ms) override { IdleUntil(m, ms, m.nowMs + ms); }
  void IdleUntil(Machine& m, double stepMs, double untilMs) override {
    WaitForKey(m, stepMs, untilMs);
  }
  void SleepUntilKey(Machine& m, double stepMs, double untilMs) override {
    WaitForKey(m, stepMs, untilMs);
  }

 protected:
  // The host's clock in milliseconds from the backend's start.
  virtual double HostMs() const = 0;
  // When the screen next has to change by itself (a change held back to the next
  // refresh, blinking text), on the WallMs() scale; kNoTimeLimit for never.
  virtual double NextShowMoment(const Machine& m, double wallMs) const = 0;
  // Sleeps until an event of the host comes and takes it, or timeoutMs pass
  // (whole milliseconds, at least one; -1 for no limit).
  virtual void WaitForEvent(Machine& m, double timeoutMs) = 0;

  // Sleeps until WallMs() reaches untilMs (or, with keyEnds, until a keystroke
  // arrives), waking only for the host's events and the screen's own moments.
  void WaitUntil(Machine& m, double untilMs, bool keyEnds);

  // The host's clock on the machine clock's scale: less the time spent paused (or
  // hidden) and the time the program fell behind.
  double WallMs() const { return HostMs() - pausedMs_; }
  // A program that fell far behind goes on from there at its own pace.
  void KeepInStep(const Machine& m) { pausedMs_ += TimeToLetGo(WallMs(), m.nowMs); }
  // A wait for a key that also ends at untilMs; the machine's clock then moves on by
  // whole steps of stepMs, at least one, to the moment the wait ended.
  void WaitForKey(Machine& m, double stepMs, double untilMs);

  // The pause (and any hold like it): the machine stands still (its clock, its
  // notes, its keys) until an event of the host ends it, and its clock leaves out
  // the time paused. The backend
  // shows it as it begins and ends (a banner, a title, the sound held), and
  // TakePauseEvent waits for the host's next event and takes it: true when that
  // ends the pause (a key or a button pressed, the window closed).
  void HoldPaused(Machine& m);
  virtual void PauseBegins(Machine& m) = 0;
  virtual bool TakePauseEvent(Machine& m) = 0;
  virtual void PauseEnds(Machine& m) = 0;

  double pausedMs_ = 0;  // host time the machine's clock skips
};

}  // namespace qtod
