// The rules of the machine's clock on a backend that runs in real time (the window,
// the browser page): the clock moves only by what the program waits for, and the
// backend sleeps to keep it in step with the host's clock. A wait that a key ends
// moves it by whole steps to the moment the key came, and a program that fell far
// behind goes on from where it is rather than hurrying to catch up.
#pragma once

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

}  // namespace qtod
