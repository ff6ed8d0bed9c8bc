// The help text file QTODH.DTA: 63 lines of at most 36 characters, each ended by
// CR LF, with blanks where the help pages draw their sample tiles and each sample
// tile beside the words that explain it.
#include "art_test_util.h"
#include "level/tiles.h"

namespace qtod::art::testing {
namespace {

// Leaves the file's whole text in raw for callers that search it, and returns the lines without
// their CR LF.
std::vector<std::string> HelpLines(std::string& raw) {
  raw = ReadText(fs::path(QTOD_SOURCE_DIR) / "assets/help/QTODH.DTA");
  std::vector<std::string> lines;
  size_t start = 0;
  // Only the pair CR LF ends a line: "ab\r\ncd\r\n" gives ends at 2 and 6, and start moves to 4,
  // then 8, the size. A lone CR or LF stays inside its line, where the character range check finds
  // it.
  for (size_t end; (end = raw.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(raw.substr(start, end - start));
  EXPECT_EQ(start, raw.size()) << "text after the last CR LF";
  return lines;
}

TEST(HelpText, SixtyThreeLinesOfAtMostThirtySixCharacters) {
  std::string raw;
  std::vector<std::string> lines = HelpLines(raw);
  ASSERT_EQ(lines.size(), 63u);
  for (size_t n = 0; n < lines.size(); ++n) {
    EXPECT_LE(lines[n].size(), 36u) << "line " << n + 1;
    // The range also rejects bytes above 127, whether char is signed or not.
    for (char c : lines[n]) EXPECT_TRUE(c >= 32 && c <= 126) << "line " << n + 1;
  }
}

// A sample tile: help page, line of the page, character position (1..36), the tile,
// and a word of its explanation with the positions it must lie in.
struct Sample {
  // All positions count from 1, and from and to are both inclusive.
  int page, line, pos;
  char tile;
  const char* word;
  int from, to;
};

constexpr Sample kSamples[] = {
    {1, 2, 2, tile::kSolWall, "Solid wall", 3, 19},
    {1, 2, 21, 'T', "Wall walk", 22, 36},
    {1, 3, 2, tile::kDigWall, "Brick", 3, 19},
    {1, 3, 21, tile::kGold, "Gold", 22, 36},
    {1, 4, 2, tile::kLadder, "Ladder", 3, 19},
    {1, 4, 21, tile::kPlayer, "You", 22, 36},
    {1, 5, 2, tile::kExitLadder, "Exit ladder", 3, 19},
    {1, 5, 21, tile::kEnemy, "Enemy", 22, 36},
    {1, 6, 2, tile::kCatwalk, "Catwalk", 3, 19},
    {1, 6, 21, tile::kDeath, "Death", 22, 36},
    {1, 7, 2, tile::kBonus, "Bonus", 3, 19},
    {1, 7, 21, tile::kBlank, "Empty", 22, 36},
    {1, 8, 2, tile::kFakeWall, "Fake wall", 3, 19},
    {1, 8, 21, tile::kInvisWall, "Invisible wall", 22, 36},
    {1, 9, 2, 'R', "Immediate exit", 3, 19},
    {1, 9, 21, tile::kTeleporter, "Teleporter", 22, 36},
    {1, 14, 29, 'T', "wall walk token", 1, 27},
    {3, 2, 18, tile::kBlank, "Blank", 1, 17},
    {3, 3, 18, tile::kSolWall, "Solid wall", 1, 17},
    {3, 4, 18, tile::kDigWall, "Brick", 1, 17},
    {3, 5, 18, tile::kLadder, "Ladder", 1, 17},
    {3, 6, 18, tile::kExitLadder, "Exit ladder", 1, 17},
    {3, 7, 18, tile::kCatwalk, "Catwalk", 1, 17},
    {3, 8, 18, tile::kGold, "Gold", 1, 17},
    {3, 9, 18, tile::kPlayer, "Player", 1, 17},
    {3, 10, 18, tile::kEnemy, "Enemy", 1, 17},
    {3, 11, 18, tile::kDeath, "Death", 1, 17},
    {3, 8, 35, tile::kInvisWall, "Invis. wall", 20, 34},
    {3, 9, 35, tile::kFakeWall, "Fake wall", 20, 34},
    {3, 10, 35, 'R', "Immed. exit", 20, 34},
    {3, 11, 35, tile::kTeleporter, "Teleporter", 20, 34},
};

TEST(HelpText, BlanksUnderTheSampleTilesBesideTheirWords) {
  std::string raw;
  std::vector<std::string> lines = HelpLines(raw);
  // Must stop the test here, since the samples index lines without a check of their own.
  ASSERT_EQ(lines.size(), 63u);
  for (const Sample& s : kSamples) {
    std::string line = lines[(s.page - 1) * 21 + s.line - 1];
    // A line may end before the tile's column. Padding this copy makes the missing tail count as
    // blanks and keeps pos - 1 inside the string.
    line.resize(36, ' ');
    EXPECT_EQ(line[s.pos - 1], ' ') << "page " << s.page << " line " << s.line << " pos " << s.pos;
    // Finds the first occurrence, counted from 0. "Solid wall" found at 2 covers positions 3 to
    // 12, which lies within 3 to 19.
    size_t at = line.find(s.word);
    EXPECT_TRUE(at != std::string::npos && int(at) + 1 >= s.from &&
                int(at + std::string(s.word).size()) <= s.to)
        << "'" << s.word << "' beside tile " << s.tile << " in: " << line;
  }
}

// The search runs over the unsplit text and minds case, so a phrase broken across two lines would
// not be found.
TEST(HelpText, NamesThePlayKeysAndTheScores) {
  std::string raw;
  HelpLines(raw);
  for (const char* words :
       {"8 2 4 6", "Keypad 5", "Z / X", "wall walk", "sound", "give up a life", "end the game",
        "help", "view", "gold 100", "bonus 1000", "5000", "buried enemy 250", "10000"})
    EXPECT_NE(raw.find(words), std::string::npos) << words;
}

}  // namespace
}  // namespace qtod::art::testing
