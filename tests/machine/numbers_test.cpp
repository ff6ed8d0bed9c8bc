// The number services: random fraction, integer part, rounding, the number forms
// and reading a number from a text.
#include "machine/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace qtod {
namespace {

// Both machines draw once per pass, so they stay in step. The upper bound is exclusive because
// callers scale the fraction into a range: 1.0 times 6 would give 6, one past the last index of a
// six-entry array.
TEST(RandomFraction, StaysInsideZeroToOneAndRepeatsPerSeed) {
  for (uint32_t seed : {0u, 1u, 43200u, 0xFFFFFFFFu}) {
    auto a = std::make_unique<Machine>();
    auto b = std::make_unique<Machine>();
    SeedRandom(*a, seed);
    SeedRandom(*b, seed);
    for (int i = 0; i < 10000; ++i) {
      double r = RandomFraction(*a);
      ASSERT_GE(r, 0.0);
      ASSERT_LT(r, 1.0);
      ASSERT_EQ(r, RandomFraction(*b));
    }
  }
}

TEST(RandomFraction, DifferentSeedsGiveDifferentRuns) {
  auto a = std::make_unique<Machine>();
  auto b = std::make_unique<Machine>();
  SeedRandom(*a, 0);
  SeedRandom(*b, 1);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += RandomFraction(*a) == RandomFraction(*b);
  // Up to four chance matches in 100 draws are let through.
  EXPECT_LT(same, 5);
}

TEST(RandomFraction, WholeNumbersBelowSixAreSpreadEvenly) {
  auto m = std::make_unique<Machine>();
  SeedRandom(*m, 43200);
  int counts[6] = {};
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[IntegerPart(RandomFraction(*m) * 6)];
  // An even spread puts 10000 draws in each slot, so a count must lie strictly between 9400 and
  // 10600.
  for (int c : counts) {
    EXPECT_GT(c, draws / 6 - 600);
    EXPECT_LT(c, draws / 6 + 600);
  }
}

// The integer draw is the integer part of the fraction the same draw would give,
// for the counts play uses and the extremes of a 16-bit count, negative ones too.
TEST(RandomWhole, IsTheIntegerPartOfTheScaledFraction) {
  // Negative counts show the rounding direction: a fraction of 0.5 with count -7 gives -3.5 and so
  // -4, where cutting off the decimals would give -3.
  for (int count : {0, 1, 4, 10, 40, 200, -1, -7, 32767, -32768}) {
    auto a = std::make_unique<Machine>();
    auto b = std::make_unique<Machine>();
    SeedRandom(*a, 77);
    SeedRandom(*b, 77);
    for (int i = 0; i < 20000; ++i) {
      ASSERT_EQ(RandomWhole(*a, static_cast<int16_t>(count)),
                IntegerPart(RandomFraction(*b) * count))
          << "count " << count << ", draw " << i;
    }
    // Equal states mean that both kinds of draw move the generator on alike, even for count 0, so
    // swapping one for the other leaves later draws unchanged.
    EXPECT_EQ(a->randomState, b->randomState);
  }
}

// Negative values round down, away from zero: -0.5 gives -1, where a plain cast to an integer
// would give 0.
TEST(IntegerPart, IsTheGreatestWholeNumberNotAbove) {
  EXPECT_EQ(IntegerPart(2.7), 2);
  EXPECT_EQ(IntegerPart(2.0), 2);
  EXPECT_EQ(IntegerPart(0.999), 0);
  EXPECT_EQ(IntegerPart(-0.5), -1);
  EXPECT_EQ(IntegerPart(-3.0), -3);
  EXPECT_EQ(IntegerPart(-3.2), -4);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    long expected;
  };
  // The halves are exact in binary, so these are true ties: 2.5 goes down to 2 and 7.5 up to 8,
  // while 2.51 simply goes to the nearer 3.
  const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},  {-0.5, 0}, {7.5, 8},   {4.5, 4},
                        {-1.5, -2}, {-2.5, -2}, {2.49, 2}, {2.51, 3}, {-2.6, -3}, {3.0, 3}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(NumberForms, PrintTextAndItemForms) {
  EXPECT_EQ(PrintForm(62), " 62 ");
  EXPECT_EQ(PrintForm(-5), "-5 ");
  EXPECT_EQ(PrintForm(0), " 0 ");
  EXPECT_EQ(TextForm(62), " 62");
  EXPECT_EQ(TextForm(-5), "-5");
  EXPECT_EQ(ItemForm(62), "62");
  EXPECT_EQ(ItemForm(-1), "-1");
  EXPECT_EQ(ItemForm(0), "0");
  // LONG_MIN has no positive counterpart in a long, so its digits cannot be had by negating it
  // first.
  EXPECT_EQ(ItemForm(LONG_MIN), std::to_string(LONG_MIN));
}

TEST(NumberForms, ErrorLineHasItsBlanks) {
  std::string line = "Error :" + PrintForm(62) + " in line " + PrintForm(100);
  // The first gap is two blanks wide, one from the end of PrintForm(62) and one from the literal.
  EXPECT_EQ(line, "Error : 62  in line  100 ");
}

TEST(NumberFromText, ReadsSignAndLeadingDigits) {
  struct Case {
    const char* text;
    long expected;
  };
  // Blanks may come before the sign but not after it, so "- 4" gives 0. Reading stops at the first
  // character that is no digit: "1e3" gives 1.
  const Case cases[] = {{"14", 14}, {"  07", 7},  {"-12abc", -12}, {"+3", 3},  {"", 0},
                        {"abc", 0}, {"-", 0},     {"5 6", 5},      {" -0", 0}, {"99", 99},
                        {"1e3", 1}, {"12.9", 12}, {"- 4", 0}};
  for (const Case& c : cases) EXPECT_EQ(NumberFromText(c.text), c.expected) << c.text;
}

TEST(NumberFromText, HugeDigitRunsHoldAtTheLimit) {
  EXPECT_EQ(NumberFromText("99999999999999999999999"), LONG_MAX);
  EXPECT_EQ(NumberFromText("-99999999999999999999999"), LONG_MIN);
}

}  // namespace
}  // namespace qtod
