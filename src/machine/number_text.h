// The shortest text that reads back as the same double, as std::to_chars writes it
// (fixed or scientific, whichever is shorter, fixed on a tie). Standard libraries
// without a floating-point to_chars (the browser build's) get the same text from
// printf's exact rounding; reading back likewise.
#pragma once

#include <string>
#include <string_view>

namespace qtod {

// A finite value's shortest round-trip text.
std::string ShortestText(double value);
// The same from printf alone; ShortestText uses it where to_chars cannot.
std::string ShortestTextByPrintf(double value);

// Reads the whole text as a double, as std::from_chars does; false when the text is
// not a number from end to end.
bool ReadDoubleText(std::string_view text, double& out);
// The same from strtod, on a text first checked to be of from_chars's form.
bool ReadDoubleTextByStrtod(std::string_view text, double& out);

}  // namespace qtod
