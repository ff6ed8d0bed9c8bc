// The help pages: border, text lines and sample tiles on pages 5 to 7, and the help
// text file that is missing, too short, too long or no file at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "shell/shell.h"
#include "support/odd_files.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using HeadlessProgram = testing::HeadlessState<Program>;
using testing::WorkDir;

// True when text cell (row, col) of the page shows the character in attribute 15.
bool CellShows(const Machine& m, int page, int row, int col, char c) {
  for (int r = 0; r < 8; ++r) {
    const uint8_t bits = FontRow(static_cast<uint8_t>(c), r);
    for (int b = 0; b < 8; ++b) {
      const int want = (bits & (0x80 >> b)) ? 15 : 0;
      if (GetPixel(m, page, 8 * (col - 1) + b, 8 * (row - 1) + r) != want) return false;
    }
  }
  return true;
}

// The text that cells (row, col) .. (row, col + n - 1) of the page show; '?' where a
// cell is not a character of the font in attribute 15.
std::string CellsShow(const Machine& m, int page, int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    char found = '?';
    for (int c = 32; c < 127 && found == '?'; ++c) {
      if (CellShows(m, page, row, col + i, static_cast<char>(c))) found = static_cast<char>(c);
    }
    s += found;
  }
  return s;
}

// True when tile (x, y) of the page holds exactly the character's sprite.
bool TileShows(Program& p, int page, int x, int y, char c) {
  Machine& m = p.machine;
  const int saved = m.activePage;
  SetActivePage(m, 4);
  ClearScreen(m);
  DrawTile(p, c, 0, 0);
  bool same = true;
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      same = same && GetPixel(m, 4, dx, dy) == GetPixel(m, page, 8 * x + dx, 8 * y + dy);
    }
  }
  SetActivePage(m, saved);
  return same;
}

bool PageBlank(const Machine& m, int page) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (GetPixel(m, page, x, y) != 0) return false;
    }
  }
  return true;
}

class HelpPages : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSheet(dir);
    SetGraphicsMode(hp.m());
    CutSpriteSheet(*hp);
    PaletteBlack(hp.m());
  }
  WorkDir dir;
  HeadlessProgram hp;
};

TEST_F(HelpPages, SixtyThreeLinesFillThreeBorderedPages) {
  std::string file = testing::HelpFile(63) + "Line 64 is never read\r\n";
  // Line 2 of page 1 is longer than a help line; line 3 of page 2 is empty.
  file.replace(file.find("Line 2\r\n"), 8, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ\r\n");
  file.replace(file.find("Line 24\r\n"), 9, "\r\n");
  dir.Write("QTODH.DTA", file);
  BuildHelpPages(*hp);
  Machine& m = hp.m();

  EXPECT_EQ(m.activePage, 0);
  EXPECT_EQ(m.visiblePage, 0);
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.palette[a], 0);  // still unseen

  EXPECT_EQ(CellsShow(m, 5, 3, 3, 36), "Line 1" + std::string(30, ' '));
  EXPECT_EQ(CellsShow(m, 5, 23, 3, 36), "Line 21" + std::string(29, ' '));
  EXPECT_EQ(CellsShow(m, 6, 3, 3, 36), "Line 22" + std::string(29, ' '));
  EXPECT_EQ(CellsShow(m, 6, 5, 3, 36), std::string(36, ' '));
  EXPECT_EQ(CellsShow(m, 7, 23, 3, 36), "Line 63" + std::string(29, ' '));
  // The long line is cut to 36 characters; the sample tiles cover two of them.
  const std::string cut = CellsShow(m, 5, 4, 3, 36);
  EXPECT_EQ(cut[0], 'A');
  EXPECT_EQ(cut.substr(2, 18), "CDEFGHIJKLMNOPQRST");
  EXPECT_EQ(cut.substr(21, 15), "VWXYZ0123456789");
  EXPECT_TRUE(CellShows(m, 5, 4, 39, ' '));  // no 37th character

  for (int page = 5; page <= 7; ++page) {
    EXPECT_TRUE(TileShows(*hp, page, 0, 0, tile::kDigWall)) << page;
    EXPECT_TRUE(TileShows(*hp, page, 0, 24, tile::kDigWall)) << page;
    EXPECT_TRUE(TileShows(*hp, page, 39, 0, tile::kSolWall)) << page;
    EXPECT_TRUE(TileShows(*hp, page, 39, 24, tile::kSolWall)) << page;
    for (int x = 0; x < 40; ++x) {
      const char c = (x % 2) ? tile::kSolWall : tile::kDigWall;
      EXPECT_TRUE(TileShows(*hp, page, x, 0, c) && TileShows(*hp, page, x, 24, c)) << x;
    }
    for (int y = 0; y < 25; ++y) {
      EXPECT_TRUE(TileShows(*hp, page, 0, y, (y % 2) ? tile::kSolWall : tile::kDigWall)) << y;
      EXPECT_TRUE(TileShows(*hp, page, 39, y, ((39 + y) % 2) ? tile::kSolWall : tile::kDigWall))
          << y;
    }
  }

  // Sample tiles beside the lines that explain them.
  EXPECT_TRUE(TileShows(*hp, 5, 3, 3, tile::kSolWall));
  EXPECT_TRUE(TileShows(*hp, 5, 22, 3, tile::kWallWalkToken));
  EXPECT_TRUE(TileShows(*hp, 5, 22, 8, tile::kBlank));
  EXPECT_TRUE(TileShows(*hp, 5, 22, 10, tile::kTeleporter));
  EXPECT_TRUE(TileShows(*hp, 5, 30, 15, tile::kWallWalkToken));
  EXPECT_TRUE(CellShows(m, 6, 4, 4, 'i'));  // page 2 keeps its text: "Line 23"
  EXPECT_TRUE(TileShows(*hp, 7, 19, 3, tile::kBlank));
  EXPECT_TRUE(TileShows(*hp, 7, 19, 12, tile::kDeath));
  EXPECT_TRUE(TileShows(*hp, 7, 36, 9, tile::kInvisWall));
  EXPECT_TRUE(TileShows(*hp, 7, 36, 12, tile::kTeleporter));
}

TEST_F(HelpPages, ShortFileEndsInTheErrorScreen) {
  dir.Write("QTODH.DTA", testing::HelpFile(40));
  PushKeyStroke(hp.m(), KeyStroke{' ', scan::kSpace});
  int status = -1;
  try {
    BuildHelpPages(*hp);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(hp.m().mode, ScreenMode::Text);
}

TEST_F(HelpPages, ShortFileReportsErrorSixtyTwoAtLocationOneHundred) {
  dir.Write("QTODH.DTA", testing::HelpFile(40));
  EXPECT_THROW(BuildHelpPages(*hp), WindowClosed);  // waiting for the space bar
  EXPECT_EQ(testing::TextRow(hp.m(), 1), "Sorry - unforseen error in program!");
  EXPECT_EQ(testing::TextRow(hp.m(), 2), "Error : 62  in line  100");
}

TEST_F(HelpPages, MissingFileLeavesBlankPagesAndSaysSo) {
  Machine& m = hp.m();
  BuildHelpPages(*hp);
  EXPECT_EQ(CellsShow(m, 0, 1, 1, 25), "Help text file not found!");
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.palette[a], a);  // shown at once
  for (int page = 5; page <= 7; ++page) EXPECT_TRUE(PageBlank(m, page)) << page;
  EXPECT_EQ(m.activePage, 0);
  EXPECT_GE(m.nowMs, 1000.0);
}

// What the player sees when the help text file is odd: an entry that is no file is
// a missing help file; a damaged one gives the error screen with its number.
TEST(HelpFile, OddAndDamagedFiles) {
  std::string bound = testing::HelpFile(63);
  bound.resize(kHelpFileBound, ' ');
  std::string crOnly = testing::HelpFile(63);  // the right size, CR alone ends a line
  for (char& c : crOnly) c = c == '\n' ? ' ' : c;
  enum class Seen { Pages, NotFound, ErrorScreen };
  struct Case {
    std::string what;
    std::function<void(WorkDir&)> make;
    Seen seen;
    std::string errorLine;
  };
  std::vector<Case> cases = {
      {"at the bound", [&](WorkDir& d) { d.Write("QTODH.DTA", bound); }, Seen::Pages, ""},
      {"one byte over the bound", [&](WorkDir& d) { d.Write("QTODH.DTA", bound + "x"); },
       Seen::ErrorScreen, "Error : 7  in line  100"},
      {"cut off after 40 lines", [&](WorkDir& d) { d.Write("QTODH.DTA", testing::HelpFile(40)); },
       Seen::ErrorScreen, "Error : 62  in line  100"},
      {"the right size, no line feeds", [&](WorkDir& d) { d.Write("QTODH.DTA", crOnly); },
       Seen::ErrorScreen, "Error : 62  in line  100"},
  };
  for (testing::OddEntry kind : testing::kOddEntries) {
    cases.push_back({testing::OddName(kind),
                     [kind](WorkDir& d) { testing::MakeOddEntry(d.path() / "QTODH.DTA", kind); },
                     Seen::NotFound, ""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkDir dir;
    testing::WriteSheet(dir);
    c.make(dir);
    HeadlessProgram hp;
    SetGraphicsMode(hp.m());
    CutSpriteSheet(*hp);
    bool waited = false;  // at the error screen's prompt, for the space bar
    try {
      BuildHelpPages(*hp);
    } catch (const WindowClosed&) {
      waited = true;
    }
    EXPECT_EQ(waited, c.seen == Seen::ErrorScreen);
    switch (c.seen) {
      case Seen::Pages:
        EXPECT_EQ(CellsShow(hp.m(), 5, 3, 3, 6), "Line 1");
        EXPECT_EQ(CellsShow(hp.m(), 7, 23, 3, 7), "Line 63");
        break;
      case Seen::NotFound:
        EXPECT_EQ(CellsShow(hp.m(), 0, 1, 1, 25), "Help text file not found!");
        break;
      case Seen::ErrorScreen:
        EXPECT_EQ(testing::TextRow(hp.m(), 1), "Sorry - unforseen error in program!");
        EXPECT_EQ(testing::TextRow(hp.m(), 2), c.errorLine);
        break;
    }
  }
}

}  // namespace
}  // namespace qtod
