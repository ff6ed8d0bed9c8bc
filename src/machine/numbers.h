// Number services: the random fraction, integer part and rounding, and the forms
// in which numbers are printed, written to files and read back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace qtod {

void SeedRandom(Machine& m, uint32_t seed);
// The next 24 random bits: the state steps by a fixed odd constant and passes
// through an avalanche mix (see SeedRandom).
inline uint32_t RandomBits24(Machine& m) {
  m.randomState += 0x6D2B79F5u;
  uint32_t z = m.randomState;
  z = (z ^ (z >> 15)) * (z | 1u);
  z ^= z + (z ^ (z >> 7)) * (z | 61u);
  z ^= z >> 14;
  return z >> 8;
}
// A value uniform in [0, 1): 24 random bits as a fraction, which a double holds
// exactly, always below 1.
inline double RandomFraction(Machine& m) {
  return static_cast<double>(RandomBits24(m)) / 16777216.0;
}
// The whole part of a random fraction times count, IntegerPart(RandomFraction(m) *
// count), reckoned in integers: the fraction is k / 2^24 for a 24-bit k, so the
// product k * count / 2^24 is exact in a double and its floor is k * count shifted
// down by 24 (an arithmetic shift, the floor for a negative count too).
inline long RandomWhole(Machine& m, int16_t count) {
  return static_cast<long>((static_cast<int64_t>(RandomBits24(m)) * count) >> 24);
}
// Greatest whole number not above the value.
long IntegerPart(double value);
// Nearest whole number, halves to the even neighbour.
long RoundHalfEven(double value);

// " 62 " / "-5 ": blank or minus, digits, trailing blank.
std::string PrintForm(long value);
// " 62" / "-5": blank or minus, digits.
std::string TextForm(long value);
// "62" / "-5": digits with a minus before a negative number.
std::string ItemForm(long value);
// Optional sign and leading digits; an empty or non-numeric text gives 0.
long NumberFromText(std::string_view text);

}  // namespace qtod
