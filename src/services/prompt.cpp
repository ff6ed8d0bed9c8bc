// The one-line question: a text centred on a text row, then a wait for one of the
// allowed keys.
#include <string>
#include <string_view>

#include "machine/numbers.h"
#include "machine/screen.h"
#include "services/services.h"

namespace qtod {

namespace {

constexpr std::string_view kDefaultQuestion = "Are You Sure? <Y/N>";
constexpr std::string_view kDefaultKeys = "YyNn";
constexpr float kDefaultWidth = 40.0f;
constexpr float kDefaultRow = 12.0f;
constexpr int kHighlightText = 15;
constexpr int kHighlightBackground = 4;

}  // namespace

std::string PromptForKey(ServicesPart& p, std::string_view text, std::string_view keys, float x,
                         float y, bool highlight) {
  Machine& m = p.machine;
  if (text.empty()) text = kDefaultQuestion;
  if (keys.empty()) keys = kDefaultKeys;
  if (x == 0.0f) x = kDefaultWidth;
  if (y == -1.0f) y = kDefaultRow;

  // The column is worked out in single precision, as the game always has.
  const float column = x / 2.0f - static_cast<float>(text.size()) / 2.0f;
  Locate(m, static_cast<int>(RoundHalfEven(y)), static_cast<int>(RoundHalfEven(column)));

  if (highlight) SetTextColour(m, kHighlightText, kHighlightBackground);
  PrintText(m, text, true);
  if (highlight) SetTextColour(m, m.textColour, 0);

  return WaitForKey(p, keys);
}

}  // namespace qtod
