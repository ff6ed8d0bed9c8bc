// The machine's clock on the real-time backends: a wait for a key ends on whole
// steps, at least one and none past its last; a clock far behind is let go on.
#include "host/wall_clock.h"

#include <gtest/gtest.h>

#include "machine/machine.h"

namespace qtod {
namespace {

TEST(WallClock, KeyWaitsEndOnWholeSteps) {
  struct Case {
    double from, step, until, end, expected;
  };
  const Case cases[] = {
      {0, 10, 100, 35, 40},               // the key came inside the fourth step
      {0, 10, 100, 40, 40},               // exactly at a step's end
      {0, 10, 100, 0, 10},                // at once: still one step
      {0, 10, 100, 250, 100},             // the wait ran out at untilMs
      {0, 15, 40, 100, 45},               // the last step is whole, past untilMs
      {500, 10, kNoTimeLimit, 533, 540},  // no limit
      {500, 0, 600, 550, 500},            // no step: the clock stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyWaitEndMs(c.from, c.step, c.until, c.end), c.expected)
        << c.from << " " << c.step << " " << c.until << " " << c.end;
  }
}

TEST(WallClock, AClockFarBehindIsLetGoOn) {
  EXPECT_EQ(TimeToLetGo(1000, 900), 0);
  EXPECT_EQ(TimeToLetGo(1000, 1000 - kMostBehindMs), 0);
  EXPECT_EQ(TimeToLetGo(1000, 700), 50);
  EXPECT_EQ(TimeToLetGo(1000, 1200), 0);  // ahead: nothing to let go
}

}  // namespace
}  // namespace qtod
