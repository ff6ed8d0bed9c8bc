// The shortest text that reads back as the same double, as std::to_chars writes it
// (fixed or scientific, whichever is shorter, fixed on a tie). Standard libraries
// without a floating-point to_chars (the browser build's) get the same text from
// printf's exact rounding.
#pragma once

#include <string>

namespace qtod {

// A finite value's shortest round-trip text.
std::string ShortestText(double value);
// The same from printf alone; ShortestText uses it where to_chars cannot.
std::string ShortestTextByPrintf(double value);

}  // namespace qtod
