// Shortest round-trip texts: the printf-made text equals the standard library's
// to_chars for chosen values (fixed against scientific, ties, tiny and huge values)
// and for many doubles from random bit patterns.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace qtod {
namespace {

std::string ToChars(double value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

TEST(NumberText, PrintfTextEqualsToChars) {
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.1,
                           71.5,
                           12345.625,
                           1e21,
                           1e22,
                           1200000.,
                           123456789,
                           1e-5,
                           0.000123,
                           2.5e-7,
                           1e100,
                           1.7976931348623157e308,
                           5e-324,
                           2.2250738585072014e-308,
                           9007199254740993.0,
                           0.3,
                           100.0,
                           1e15,
                           1e16,
                           1234567.0,
                           std::numeric_limits<double>::max(),
                           4.35,
                           600000.0,
                           63071.0};
  for (double v : values) EXPECT_EQ(ShortestTextByPrintf(v), ToChars(v)) << ToChars(v);
  EXPECT_EQ(ShortestText(71.5), "71.5");
}

TEST(NumberText, PrintfTextEqualsToCharsForRandomDoubles) {
  std::mt19937_64 bits(20261221);
  for (int i = 0; i < 5000; ++i) {
    const uint64_t pattern = bits();
    double v;
    std::memcpy(&v, &pattern, sizeof v);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(ShortestTextByPrintf(v), ToChars(v));
    // Milliseconds as the machine clock holds them: whole and fractional.
    const double ms = static_cast<double>(pattern % 100000000) / 8.0;
    ASSERT_EQ(ShortestTextByPrintf(ms), ToChars(ms));
  }
}

}  // namespace
}  // namespace qtod
