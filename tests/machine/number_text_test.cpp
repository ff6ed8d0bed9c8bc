// Shortest round-trip texts: the printf-made text equals the standard library's
// to_chars for chosen values (fixed against scientific, ties, tiny and huge values)
// and for many doubles from random bit patterns.
#include "machine/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace qtod {
namespace {

// to_chars writes no terminating zero, so the text runs from the start of the buffer to
// result.ptr, one past its last character. The longest shortest text of a double has 24
// characters, as in -2.2250738585072014e-308, so 64 leave ample room.
std::string ToChars(double value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

TEST(NumberText, PrintfTextEqualsToChars) {
  // The shorter form wins and a tie goes to fixed: 600000 becomes 6e+05, but 1200000 stays because
  // 1.2e+06 is just as long. 9007199254740993 has no double of its own and is held as its
  // neighbour ending in 992.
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
  // The fixed seed gives the same patterns on every run, so a failure can be repeated.
  std::mt19937_64 bits(20261221);
  for (int i = 0; i < 5000; ++i) {
    const uint64_t pattern = bits();
    double v;
    std::memcpy(&v, &pattern, sizeof v);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(ShortestTextByPrintf(v), ToChars(v));
    // Milliseconds as the machine clock holds them: whole and fractional.
    const double ms = static_cast<double>(pattern % 100000000) / 8.0;
    // Eighths are exact in binary: a remainder of 12345 gives 1543.125.
    ASSERT_EQ(ShortestTextByPrintf(ms), ToChars(ms));
  }
}

// Reading back: the strtod-made reading takes what from_chars takes, whole texts only,
// and gives the same value.
TEST(NumberText, StrtodReadingEqualsFromChars) {
  // strtod by itself would take a leading blank, a plus sign and hexadecimal such as 0x10;
  // from_chars takes none of them here, so the reading must refuse them too.
  const char* texts[] = {
      "0",   "-0",   "71.5",  "1e21",     "1E-5", "-2.5e+07", ".5",     "5.",
      "007", "inf",  "-INF",  "Infinity", "nan",  "1e400",    "1e-400", "4.9e-324",
      "",    "-",    ".",     "e5",       "1e",   "1e+",      "+1",     " 1",
      "1 ",  "0x10", "1.2.3", "12a",      "--1",  "1e5.5",    "infin",  "1234567890123456789012"};
  for (const char* text : texts) {
    double expected = 42, got = 42;
    const auto [ptr, ec] = std::from_chars(text, text + std::strlen(text), expected);
    // For 1.2.3 from_chars succeeds with 1.2 and stops at the second point, so the end must be
    // checked as well as the error code.
    const bool whole = ec == std::errc{} && ptr == text + std::strlen(text);
    ASSERT_EQ(ReadDoubleTextByStrtod(text, got), whole) << '"' << text << '"';
    if (!whole) continue;
    // A NaN is unequal even to itself, so EXPECT_EQ would fail here.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << text;
    } else {
      EXPECT_EQ(got, expected) << text;
    }
  }
  double value = 0;
  EXPECT_TRUE(ReadDoubleText("63071.125", value));
  EXPECT_EQ(value, 63071.125);
}

}  // namespace
}  // namespace qtod
