// The sprite sheet the generator makes: every rectangle the game cuts holds what its
// use needs, and the captions of the strips and panels line up with what the game
// draws into them once they are put where the game puts them.
#include <set>

#include "art_test_util.h"
#include "level/tiles.h"

namespace qtod::art::testing {
namespace {

using SpriteSheet = Generated;

const SheetRect& Rect(const char* name) {
  const SheetRect* r = FindSheetRect(name);
  EXPECT_NE(r, nullptr) << name;
  return *r;
}

const SheetRect& Tile(char c) {
  return *FindTileRect(c);
}

bool SameTile(const Picture& sheet, char a, char b) {
  return SameSquare(sheet, Tile(a).x1, Tile(a).y1, sheet, Tile(b).x1, Tile(b).y1);
}

TEST_F(SpriteSheet, EveryRectangleHoldsAPictureAndTheBlanksErase) {
  for (const SheetRect& r : kSheetRects) {
    Page page;
    page.Put(sheet_, r, 0, 0);
    if (r.tile == tile::kBlank || r.tile == glyph::kStatusBlank) {
      EXPECT_TRUE(page.AllBlank(0, 0, 7, 7)) << r.name << " must erase its cell";
    } else {
      EXPECT_TRUE(page.AnyInk(0, 0, r.Width() - 1, r.Height() - 1)) << r.name << " is empty";
    }
  }
}

TEST_F(SpriteSheet, TheOnlyOverlapIsTheWallWalkPictureInsideTheEditorStrip) {
  for (size_t i = 0; i < kSheetRects.size(); ++i)
    for (size_t j = i + 1; j < kSheetRects.size(); ++j) {
      const SheetRect &a = kSheetRects[i], &b = kSheetRects[j];
      bool overlap = a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
      bool intended =
          std::string(a.name) == "EditorStatusStrip" && std::string(b.name) == "WallWalkFlagOff";
      EXPECT_EQ(overlap, intended) << a.name << " and " << b.name;
    }
}

TEST_F(SpriteSheet, HiddenWallsAndTeleportersDifferFromEachOtherAndFromSolidWall) {
  const char kTiles[] = {tile::kSolWall, tile::kFakeWall, tile::kInvisWall, tile::kTeleporter};
  for (char a : kTiles)
    for (char b : kTiles)
      if (a != b) {
        EXPECT_FALSE(SameTile(sheet_, a, b)) << a << " and " << b << " look alike";
      }
}

TEST_F(SpriteSheet, TileSpritesAreAllDifferentButTheTwoBlanks) {
  std::set<std::string> seen;
  for (const SheetRect& r : kSheetRects) {
    if (!r.tile || r.tile == glyph::kStatusBlank) continue;
    std::string pixels;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) pixels += static_cast<char>('a' + sheet_.Get(x, y));
    EXPECT_TRUE(seen.insert(pixels).second) << r.name << " repeats another sprite";
  }
}

// The play page's status line: the strip at (0, 160), the score from cell (6, 22),
// the spare lives from (18, 22), the charges from (30, 22), the steps bar in the box
// (161, 162)-(212, 164).
TEST_F(SpriteSheet, GameStatusStripLeavesTheStatusCellsAndTheBarFree) {
  Page page;
  page.Put(sheet_, Rect("GameStatusStrip"), 0, 160);
  EXPECT_TRUE(page.AllBlank(48, 176, 48 + 8 * 9 - 1, 183)) << "score cells 6-14";
  EXPECT_TRUE(page.AllBlank(144, 176, 144 + 8 * 9 - 1, 183)) << "lives cells 18-26";
  EXPECT_TRUE(page.AllBlank(240, 176, 319, 183)) << "charge cells 30-39";
  EXPECT_TRUE(page.AllBlank(161, 162, 212, 164)) << "steps bar box";
  // Each group is captioned right above its first cell.
  EXPECT_TRUE(TextWithin(page.pic, 0, 166, 80, 175, "SCORE"));
  EXPECT_TRUE(TextWithin(page.pic, 120, 166, 176, 175, "LIVES"));
  EXPECT_TRUE(TextWithin(page.pic, 216, 166, 272, 175, "CHARGES"));
}

// The options screen: the panel at (96, 41) of page 4, the values from cells
// (20, 16), (20, 17), (20, 18), up to two digits each.
TEST_F(SpriteSheet, OptionsPanelNamesTheKeysAndLabelsTheValues) {
  Page page;
  page.Put(sheet_, Rect("OptionsPanel"), 96, 41);
  EXPECT_TRUE(page.AllBlank(160, 128, 160 + 8 * 4 - 1, 151)) << "value cells and room after";
  for (const char* key : {"B ", "E ", "S ", "A ", "K "})
    EXPECT_TRUE(TextWithin(page.pic, 96, 41, 212, 159, key)) << "key " << key;
  EXPECT_TRUE(TextWithin(page.pic, 96, 128, 150, 128, "Delay"));
  EXPECT_TRUE(TextWithin(page.pic, 96, 136, 150, 136, "Hesit"));
  EXPECT_TRUE(TextWithin(page.pic, 96, 144, 150, 144, "Level"));
  for (const char* word : {"Begin", "Exit", "Start level", "Hesitation"})
    EXPECT_TRUE(TextWithin(page.pic, 96, 41, 212, 120, word)) << word;
}

TEST_F(SpriteSheet, LevelDonePanelLeavesRoomForTheLevelNumber) {
  Page page;
  page.Put(sheet_, Rect("LevelDonePanel"), 110, 60);
  EXPECT_TRUE(page.AllBlank(152, 88, 167, 95)) << "cells (19, 11) and (20, 11)";
  EXPECT_TRUE(TextWithin(page.pic, 110, 60, 211, 87, "level"));
}

TEST_F(SpriteSheet, GameOverPanelAsksForTheSpaceBar) {
  Page page;
  page.Put(sheet_, Rect("GameOverPanel"), 108, 80);
  EXPECT_TRUE(TextWithin(page.pic, 108, 80, 209, 126, "GAME OVER"));
  EXPECT_TRUE(TextWithin(page.pic, 108, 80, 209, 126, "space bar"));
}

// The editor's panel: the strip at (0, 160); cursor column, row and level from cells
// (20, 21), (20, 22), (20, 23); players, enemies, teleporters from (25, 21), (25, 22),
// (25, 23); the draw-mode picture at (35, 180), the wall-walk picture at (78, 189);
// the legend tile in cell (37, 21) and its name on text row 24, columns 29-39.
TEST_F(SpriteSheet, EditorStripLabelsItsFieldsAndLeavesTheirPlacesFree) {
  Page page;
  page.Put(sheet_, Rect("EditorStatusStrip"), 0, 160);
  EXPECT_TRUE(page.AllBlank(160, 168, 175, 191)) << "column, row and level cells";
  EXPECT_TRUE(page.AllBlank(200, 168, 215, 191)) << "count cells";
  EXPECT_TRUE(page.AllBlank(296, 168, 303, 175)) << "legend tile cell";
  EXPECT_TRUE(page.AllBlank(224, 184, 311, 191)) << "legend name";
  EXPECT_TRUE(TextWithin(page.pic, 96, 168, 159, 168, "Column"));
  EXPECT_TRUE(TextWithin(page.pic, 96, 176, 159, 176, "Row"));
  EXPECT_TRUE(TextWithin(page.pic, 96, 184, 159, 184, "Level"));
  // The counts are labelled by the tiles they count, in the cells just before them.
  const std::pair<char, int> kCounts[] = {
      {tile::kPlayer, 168}, {tile::kEnemy, 176}, {tile::kTeleporter, 184}};
  for (auto [tile, y] : kCounts) {
    bool found = false;
    for (int x = 176; x <= 192; ++x)
      found = found || SameSquare(page.pic, x, y, sheet_, Tile(tile).x1, Tile(tile).y1);
    EXPECT_TRUE(found) << "no " << tile << " before the count at row " << y;
  }
  // The flag places hold nothing but the flag pictures the editor puts there.
  const SheetRect& off = Rect("WallWalkFlagOff");
  EXPECT_TRUE(SameSquare(page.pic, 78, 189, sheet_, off.x1, off.y1, 35, 7));
  const SheetRect& draw = Rect("DrawModeOff");
  EXPECT_TRUE(page.AllBlank(35, 180, 61, 186) ||
              SameSquare(page.pic, 35, 180, sheet_, draw.x1, draw.y1, 27, 7));
}

TEST_F(SpriteSheet, EachFlagPictureDiffersFromItsOtherState) {
  const SheetRect &walkOff = Rect("WallWalkFlagOff"), &walkOn = Rect("WallWalkFlagOn");
  const SheetRect &drawOff = Rect("DrawModeOff"), &drawOn = Rect("DrawModeOn");
  EXPECT_FALSE(SameSquare(sheet_, walkOff.x1, walkOff.y1, sheet_, walkOn.x1, walkOn.y1, 35, 7));
  EXPECT_FALSE(SameSquare(sheet_, drawOff.x1, drawOff.y1, sheet_, drawOn.x1, drawOn.y1, 27, 7));
}

}  // namespace
}  // namespace qtod::art::testing
