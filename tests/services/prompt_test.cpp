// The key prompt: its centring with half-to-even rounding, the default question,
// the keys it accepts and drops, and the highlight colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/keyboard.h"
#include "machine/screen.h"
#include "services/services.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using HeadlessProgram = testing::HeadlessState<ServicesPart>;

// The column where the text starts on the row, 0 when the row holds nothing.
int StartColumn(const Machine& m, int row) {
  std::string r = testing::TextRow(m, row);
  size_t at = r.find_first_not_of(' ');
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void Type(Machine& m, uint8_t ch, uint8_t scan = 0) {
  PushKeyStroke(m, KeyStroke{ch, scan});
}

struct ColumnCase {
  int length;
  float x;
  float y;
  int row;
  int column;
};

TEST(PromptForKey, CentresTheTextRoundingHalvesToEven) {
  const std::vector<ColumnCase> cases = {
      {26, 40, 23, 23, 7}, {25, 40, 23, 23, 8}, {31, 40, 23, 23, 4},   {33, 40, 23, 23, 4},
      {29, 80, 3, 3, 26},  {19, 0, -1, 12, 10}, {10, 40, 2.5f, 2, 15}, {10, 40, 3.5f, 4, 15},
  };
  for (const ColumnCase& c : cases) {
    HeadlessProgram hp;
    Type(hp.m(), 'Y');
    std::string text(c.length, 'Q');
    EXPECT_EQ(PromptForKey(*hp, text, "Y", c.x, c.y, false), "Y");
    EXPECT_EQ(StartColumn(hp.m(), c.row), c.column) << "length " << c.length << " x " << c.x;
    EXPECT_EQ(testing::TextRow(hp.m(), c.row).size(), static_cast<size_t>(c.column + c.length - 1));
    // The cursor is left on the line after the prompt.
    EXPECT_EQ(hp.m().cursorRow, c.row + 1);
    EXPECT_EQ(hp.m().cursorCol, 1);
  }
}

TEST(PromptForKey, DefaultsAskAreYouSureAndTakeYesOrNo) {
  for (uint8_t key : {'Y', 'y', 'N', 'n'}) {
    HeadlessProgram hp;
    Type(hp.m(), key);
    std::string answer = PromptForKey(*hp, "", "", 0, -1, false);
    EXPECT_EQ(answer, std::string(1, static_cast<char>(key & ~0x20)));
    EXPECT_EQ(testing::TextRow(hp.m(), 12), "         Are You Sure? <Y/N>");
  }
}

TEST(PromptForKey, OtherKeysAreDroppedUntilAListedKeyComes) {
  HeadlessProgram hp;
  Machine& m = hp.m();
  Type(m, 'x');
  Type(m, 0, scan::kF1);
  Type(m, 0, scan::kUp);
  Type(m, 13, scan::kEnter);
  Type(m, 'n');
  Type(m, 'z');
  EXPECT_EQ(PromptForKey(*hp, "Load? <Y/N>", "YyNn", 40, 23, false), "N");
  EXPECT_EQ(PollKey(m), "z");  // keys after the answer stay buffered
}

TEST(PromptForKey, WaitsWithoutEndWhenNoListedKeyComes) {
  HeadlessProgram hp;
  Type(hp.m(), 'a');
  // The headless machine ends the run once its timeline is used up.
  EXPECT_THROW(PromptForKey(*hp, "Press <SPACE> to exit program", " ", 80, 3, false), WindowClosed);
}

TEST(PromptForKey, HighlightShowsWhiteOnRedThenClearsTheBackground) {
  HeadlessProgram hp;
  Machine& m = hp.m();
  SetTextColour(m, 7, 0);
  Type(m, 'Y');
  PromptForKey(*hp, "Save level? <Y/N>", "YyNn", 80, 5, true);
  const int col = StartColumn(m, 5);
  EXPECT_EQ(testing::TextAttr(m, 5, col), 15 | (4 << 4));
  EXPECT_EQ(m.textColour, 15);
  EXPECT_EQ(m.backgroundColour, 0);
}

TEST(PromptForKey, PlainPromptKeepsTheColours) {
  HeadlessProgram hp;
  Machine& m = hp.m();
  SetTextColour(m, 7, 1);
  Type(m, 'Y');
  PromptForKey(*hp, "Quit? <Y/N>", "YyNn", 80, 5, false);
  EXPECT_EQ(m.textColour, 7);
  EXPECT_EQ(m.backgroundColour, 1);
}

}  // namespace
}  // namespace qtod
