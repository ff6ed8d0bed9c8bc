// The program state can be made and copied.
#include <gtest/gtest.h>

#include <memory>

#include "program.h"

namespace qtod {
namespace {

TEST(ProgramState, StartsWithTheFrameOfPageWindows) {
  auto p = std::make_unique<Program>();
  EXPECT_EQ(p->shell.PageTop[1], 1);
  EXPECT_EQ(p->shell.PageTop[3], 21);
  auto copy = std::make_unique<Program>(*p);
  EXPECT_EQ(copy->machine.planes, p->machine.planes);
}

}  // namespace
}  // namespace qtod
