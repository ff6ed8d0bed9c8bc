// Number services: the random fraction, integer part and rounding, and the print,
// text and file-item forms of numbers, and reading a number back from a text.
#include "machine/numbers.h"

#include <climits>
#include <cmath>

namespace qtod {

namespace {

// Clamps a whole-valued double into the range of long (NaN gives 0), so the
// conversion below is always defined.
long ToLong(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= 9.2233720368547758e18) return LONG_MAX;
  if (whole <= -9.2233720368547758e18) return LONG_MIN;
  return static_cast<long>(whole);
}

// The digits of value without sign; safe for LONG_MIN.
std::string Digits(long value) {
  unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  return std::to_string(magnitude);
}

}  // namespace

// The generator: a 32-bit Weyl sequence (the state steps by a fixed odd constant)
// passed through an avalanche mix. Every seed, 0 included, gives a full-period
// sequence of 2^32 values; the seed is taken as the state directly, so the same
// seed always gives the same run.
void SeedRandom(Machine& m, uint32_t seed) {
  m.randomState = seed;
}

long IntegerPart(double value) {
  return ToLong(std::floor(value));
}

long RoundHalfEven(double value) {
  double below = std::floor(value);
  double rest = value - below;
  if (rest > 0.5) return ToLong(below + 1);
  if (rest < 0.5) return ToLong(below);
  // A half: to the even neighbour.
  return std::fmod(below, 2.0) == 0 ? ToLong(below) : ToLong(below + 1);
}

std::string PrintForm(long value) {
  return TextForm(value) + " ";
}

std::string TextForm(long value) {
  return (value < 0 ? "-" : " ") + Digits(value);
}

std::string ItemForm(long value) {
  return (value < 0 ? "-" : "") + Digits(value);
}

long NumberFromText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Digits beyond the range of long hold the value at the limit.
  unsigned long magnitude = 0;
  const unsigned long limit = static_cast<unsigned long>(LONG_MAX) + (negative ? 1UL : 0UL);
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    unsigned long digit = static_cast<unsigned long>(text[i] - '0');
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  if (!negative) return static_cast<long>(magnitude);
  return magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
}

}  // namespace qtod
