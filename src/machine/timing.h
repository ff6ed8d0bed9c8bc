// Empty counting loops and sleeps. A pass of an empty loop has a fixed duration and
// is carried out by sleeping in the host layer, never by spinning. The pace setting
// stretches or shortens play's waits (the passes and the tick's base wait) alike.
#pragma once

#include "machine/machine.h"

namespace qtod {

constexpr double kPassMs = 1.0;  // one pass of an empty counting loop at the normal pace

// Runs an empty counting loop of passes passes (none when passes <= 0).
void EmptyLoop(Machine& m, long passes);
// Sleeps ms milliseconds of the normal pace, made longer or shorter by the pace setting.
void SleepPaced(Machine& m, double ms);
// Sleeps ms milliseconds of the machine clock.
void SleepMs(Machine& m, double ms);

}  // namespace qtod
