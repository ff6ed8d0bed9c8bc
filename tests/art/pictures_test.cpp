// The generator's other outputs and its checks: the plane file format, the title
// picture's flashing attribute, the opening picture, the files copied beside them,
// and the refusal of broken art sources.
#include <fstream>
#include <sstream>

#include "art_test_util.h"
#include "level/tiles.h"

namespace qtod::art::testing {
namespace {

using Pictures = Generated;

TEST_F(Pictures, TwelvePlaneFilesEachFillPageZero) {
  for (const char* base : {"opnscrn", "ttlscrn", "sprsheet"})
    for (int k = 0; k < 4; ++k) {
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(ReadFileBytes(PlaneFileName(dir_.string(), base, k), bytes)) << base << k;
      ASSERT_EQ(bytes.size(), 8007u);
      const std::vector<uint8_t> header = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x40, 0x1F};
      EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7), header);
    }
}

TEST_F(Pictures, PlaneOneHoldsAttributeBitOneWithTheLeftmostPixelInBitSeven) {
  // The sheet's editor cursor sprite: its top-left pixel is white (15), the next
  // yellow (14): all four planes set at bit 7, planes 1 to 3 at bit 6.
  const SheetRect* cursor = FindTileRect(glyph::kCursor);
  ASSERT_EQ(sheet_.Get(cursor->x1, cursor->y1), 15);
  ASSERT_EQ(sheet_.Get(cursor->x1 + 1, cursor->y1), 14);
  int offset = 7 + cursor->y1 * 40 + cursor->x1 / 8;
  for (int k = 0; k < 4; ++k) {
    std::vector<uint8_t> bytes;
    ReadFileBytes(PlaneFileName(dir_.string(), "sprsheet", k), bytes);
    EXPECT_EQ(bytes[offset] & 0xC0, k == 0 ? 0x80 : 0xC0) << "plane " << k;
  }
}

TEST_F(Pictures, TitleUsesAttributeTenOnlyForTheMenuKeys) {
  // The flash areas are those the title's source marks.
  std::ifstream src(fs::path(QTOD_SOURCE_DIR) / "assets/art/title.txt");
  std::vector<std::array<int, 4>> areas;
  for (std::string line; std::getline(src, line);) {
    std::istringstream words(line);
    std::string cmd;
    std::array<int, 4> a;
    if (words >> cmd && cmd == "flash" && words >> a[0] >> a[1] >> a[2] >> a[3]) areas.push_back(a);
  }
  ASSERT_EQ(areas.size(), 3u) << "P, U and Esc";
  int flashing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (title_.Get(x, y) != 10) continue;
      ++flashing;
      bool inside = false;
      for (auto a : areas) inside = inside || (x >= a[0] && x <= a[2] && y >= a[1] && y <= a[3]);
      EXPECT_TRUE(inside) << "attribute 10 at " << x << ", " << y;
    }
  EXPECT_GT(flashing, 0);
  // The keys themselves are written in attribute 10 in those areas, beside their words.
  for (auto a : areas) {
    Picture only10;
    for (int y = a[1]; y <= a[3]; ++y)
      for (int x = a[0]; x <= a[2]; ++x) only10.Set(x, y, title_.Get(x, y) == 10 ? 10 : 0);
    bool key = TextAt(only10, a[0], a[1], "P") || TextAt(only10, a[0], a[1], "U") ||
               TextAt(only10, a[0], a[1], "Esc");
    EXPECT_TRUE(key) << "no key letter at " << a[0] << ", " << a[1];
  }
  for (const char* word : {"Play", "Level editor", "Leave"})
    EXPECT_TRUE(TextWithin(title_, 0, 0, 319, 191, word)) << word;
}

TEST_F(Pictures, OpeningNamesTheVersion) {
  EXPECT_TRUE(TextWithin(opening_, 0, 0, 319, 191, "Version 1.1"));
  // A picture in many colours, not a blank page.
  std::set<int> colours(opening_.px.begin(), opening_.px.end());
  EXPECT_GE(colours.size(), 12u);
}

TEST_F(Pictures, HelpTextAndLevelFilesAreCopiedUnchanged) {
  fs::path assets = fs::path(QTOD_SOURCE_DIR) / "assets";
  EXPECT_EQ(ReadText(dir_ / "QTODH.DTA"), ReadText(assets / "help/QTODH.DTA"));
  for (const auto& entry : fs::directory_iterator(assets / "levels")) {
    if (entry.path().extension() != ".SCR") continue;
    EXPECT_EQ(ReadText(dir_ / entry.path().filename()), ReadText(entry.path()))
        << entry.path().filename();
  }
}

// A copy of the art sources in a fresh folder, with one file changed.
class BrokenSources : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = FreshDir("broken");
    fs::copy(fs::path(QTOD_SOURCE_DIR) / "assets", root_ / "assets", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Append(const std::string& file, const std::string& text) {
    std::ofstream(root_ / "assets/art" / file, std::ios::app) << "\n" << text << "\n";
  }
  int Generate() { return RunArtgen(root_ / "assets", root_ / "out"); }
  std::string Log() { return ReadText(root_ / "out/artgen.log"); }
  fs::path root_;
};

TEST_F(BrokenSources, AttributeTenOutsideTheFlashAreasIsRefused) {
  Append("title.txt", "fill 0 0 3 3 A");
  EXPECT_NE(Generate(), 0);
  EXPECT_NE(Log().find("attribute 10 at (0, 0)"), std::string::npos) << Log();
}

TEST_F(BrokenSources, AnUnknownCommandIsReportedWithItsLine) {
  Append("sheet.txt", "paint 1 2 3");
  EXPECT_NE(Generate(), 0);
  EXPECT_NE(Log().find("sheet.txt:"), std::string::npos) << Log();
  EXPECT_NE(Log().find("unknown command paint"), std::string::npos) << Log();
}

TEST_F(BrokenSources, ASpriteWithAShortRowIsRefused) {
  Append("sprites.txt",
         "sprite zz\n0000\n00000000\n00000000\n00000000\n00000000\n00000000\n"
         "00000000\n00000000");
  EXPECT_NE(Generate(), 0);
  EXPECT_NE(Log().find("sprite zz needs 8 rows"), std::string::npos) << Log();
}

TEST_F(BrokenSources, AMissingTileSpriteIsRefused) {
  // Rename the wall-walk charge icon's sprite so that the status character has none.
  fs::path path = root_ / "assets/art/sprites.txt";
  std::string text = ReadText(path);
  size_t at = text.find("sprite G ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 9, "sprite charge ");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  EXPECT_NE(Generate(), 0);
  EXPECT_NE(Log().find("no sprite for the tile G"), std::string::npos) << Log();
}

}  // namespace
}  // namespace qtod::art::testing
