// Number services: the random fraction, integer part and rounding, and the forms
// in which numbers are printed, written to files and read back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace qtod {

void SeedRandom(Machine& m, uint32_t seed);
// A value uniform in [0, 1): the state steps by a fixed odd constant and passes
// through an avalanche mix (see SeedRandom).
inline double RandomFraction(Machine& m) {
  m.randomState += 0x6D2B79F5u;
  uint32_t z = m.randomState;
  z = (z ^ (z >> 15)) * (z | 1u);
  z ^= z + (z ^ (z >> 7)) * (z | 61u);
  z ^= z >> 14;
  // The top 24 bits give a fraction that a double holds exactly, always below 1.
  return static_cast<double>(z >> 8) / 16777216.0;
}
// Greatest whole number not above the value.
long IntegerPart(double value);
// IntegerPart of a value known to be a fraction of a count: a random fraction
// times a count that is not negative, so finite, not below 0 and well inside the
// range of long. It makes none of IntegerPart's checks; for any other value the
// result is undefined.
inline long IntegerPartOfFraction(double value) {
  return static_cast<long>(value);  // truncation is the floor for a value not below 0
}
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
