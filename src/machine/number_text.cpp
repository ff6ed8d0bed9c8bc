// Shortest round-trip texts of doubles.
#include "machine/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qtod {

std::string ShortestText(double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
#else
  return ShortestTextByPrintf(value);
#endif
}

std::string ShortestTextByPrintf(double value) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back exactly; printf rounds correctly,
  // so its text of that many digits is the nearest one.
  char buf[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  // buf is [-]d[.ddd]e(+|-)xx: take the digits and the exponent apart.
  std::string text(buf);
  const bool negative = text[0] == '-';
  const std::size_t e = text.find('e');
  std::string mantissa;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (text[i] != '.') mantissa += text[i];
  }
  const int exponent = std::atoi(text.c_str() + e + 1);
  const int count = static_cast<int>(mantissa.size());

  std::string scientific = mantissa.substr(0, 1);
  if (count > 1) scientific += "." + mantissa.substr(1);
  const int magnitude = std::abs(exponent);
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);

  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number in fixed form is written exactly, all its digits.
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value));
    fixed = buf;
  } else if (exponent >= 0) {
    fixed = mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  }
  return (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool ReadDoubleText(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && ptr == text.data() + text.size();
#else
  return ReadDoubleTextByStrtod(text, out);
#endif
}

bool ReadDoubleTextByStrtod(std::string_view text, double& out) {
  // from_chars's form: an optional minus, digits with an optional point (at least one
  // digit), an optional exponent; or inf, infinity, nan in any case. strtod takes more
  // (blanks, a plus, hexadecimal), so the form is checked first.
  std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  std::string lower;
  for (char c : text.substr(i)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  bool formed = lower == "inf" || lower == "infinity" || lower == "nan";
  if (!formed) {
    std::size_t count = digits();
    if (i < text.size() && text[i] == '.') {
      ++i;
      count += digits();
    }
    formed = count > 0;
    if (formed && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      ++i;
      if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
      formed = digits() > 0;
    }
    formed = formed && i == text.size();
  }
  if (!formed) return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  // Out of range: from_chars reports it and leaves the value alone.
  if (errno == ERANGE && (value == HUGE_VAL || value == -HUGE_VAL || value == 0)) return false;
  out = value;
  return true;
}

}  // namespace qtod
