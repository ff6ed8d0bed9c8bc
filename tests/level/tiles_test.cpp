// The tile table holds together: one row per character, every tile drawn as a
// tile that has its own square on the sheet, and the sheet's squares all apart.
#include "level/tiles.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace qtod {
namespace {

TEST(TileTable, EveryCharacterHasOneRow) {
  std::set<char> seen;
  for (const TileInfo& t : kTiles) EXPECT_TRUE(seen.insert(t.character).second) << t.character;
  for (const GlyphInfo& g : kGlyphs) EXPECT_TRUE(seen.insert(g.character).second) << g.character;
  EXPECT_EQ(seen.count(tile::kNone), 0u);
}

TEST(TileTable, ATileDrawnAsAnotherSharesItsSquare) {
  for (const TileInfo& t : kTiles) {
    const TileInfo* shown = FindTile(t.drawnAs);
    ASSERT_NE(shown, nullptr) << t.character;
    EXPECT_EQ(shown->drawnAs, shown->character) << t.character;
    EXPECT_EQ(std::pair(t.sheetX, t.sheetY), std::pair(shown->sheetX, shown->sheetY))
        << t.character;
  }
}

TEST(TileTable, SheetSquaresDoNotOverlap) {
  std::set<std::pair<int, int>> places;
  for (const SheetSquare& s : kSheetSquares) {
    EXPECT_EQ(s.x % 8, 0) << s.character;
    EXPECT_EQ(s.y % 8, 0) << s.character;
    EXPECT_TRUE(places.insert({s.x, s.y}).second) << s.character;
  }
}

// What the board shows at level start and what a level file may hold.
TEST(TileTable, StartLookAndFileAlphabet) {
  const struct {
    char tile;
    char shown;
    bool inFile;
  } cases[] = {
      {tile::kExitLadder, tile::kBlank, true},
      {tile::kInvisWall, tile::kBlank, true},
      {tile::kFakeWall, tile::kSolWall, true},
      {tile::kPlayer, tile::kBlank, true},
      {tile::kEnemy, tile::kBlank, true},
      {tile::kGold, tile::kGold, true},
      {tile::kTeleporter, tile::kTeleporter, true},
      {tile::kHole, tile::kHole, false},
      {tile::kBonus, tile::kBonus, false},
      {tile::kWallWalkToken, tile::kWallWalkToken, false},
      {tile::kNone, tile::kNone, false},
      {glyph::kCursor, glyph::kCursor, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownAtStart(c.tile), c.shown) << c.tile;
    EXPECT_EQ(IsLevelFileTile(c.tile), c.inFile) << c.tile;
  }
}

}  // namespace
}  // namespace qtod
