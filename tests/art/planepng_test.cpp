// qtod_planepng: plane files to PNG and back, byte for byte; PNGs that do not fit
// the plane format are refused; the contact sheet is made.
#include "art_test_util.h"
#include "artlib/art_png.h"
#include "level/tiles.h"
#include "support/odd_files.h"

namespace qtod::art::testing {
namespace {

// The generated pictures and plane files in dir_ are shared by the tests and only read; what a
// test writes goes to its own work_ folder.
class PlanePng : public Generated {
 protected:
  void SetUp() override {
    // A failed ASSERT in there returns only from the base SetUp, so work_ is still made;
    // GoogleTest then skips the test body but runs TearDown.
    Generated::SetUp();
    work_ = FreshDir("planepng");
  }
  void TearDown() override { fs::remove_all(work_); }
  // The arguments reach the shell unquoted. Each call overwrites planepng.log, so Log() tells of
  // the latest run only and must be read before the next one.
  int Tool(const std::string& args) {
    return RunCommand(std::string(QTOD_PLANEPNG) + " " + args, work_ / "planepng.log");
  }
  std::string Log() { return ReadText(work_ / "planepng.log"); }
  fs::path work_;
};

TEST_F(PlanePng, RoundTripGivesThePlaneFilesBackByteForByte) {
  for (const char* base : {"opnscrn", "ttlscrn", "sprsheet"}) {
    fs::path png = work_ / (std::string(base) + ".png");
    ASSERT_EQ(Tool("--to-png " + dir_.string() + " " + base + " " + png.string()), 0) << Log();
    // The planes go to work_ under the same base name, which keeps the originals in dir_ for the
    // comparison.
    ASSERT_EQ(Tool("--to-planes " + png.string() + " " + work_.string() + " " + base), 0) << Log();
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(ReadText(PlaneFileName(work_.string(), base, k)),
                ReadText(PlaneFileName(dir_.string(), base, k)))
          << base << ".bp" << k + 1;
  }
}

TEST_F(PlanePng, APngShowsThePictureInTheStandardColours) {
  fs::path png = work_ / "title.png";
  ASSERT_EQ(Tool("--to-png " + dir_.string() + " ttlscrn " + png.string()), 0) << Log();
  RgbImage img;
  std::string error;
  ASSERT_TRUE(ReadRgbPng(png.string(), img, error)) << error;
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 200);
  // A sample of 29 rows by 64 columns; the steps 7 and 5 vary the position within a plane byte.
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 320; x += 5)
      ASSERT_EQ(img.Get(x, y), StandardColour(title_.Get(x, y))) << x << ", " << y;
}

TEST_F(PlanePng, ColoursOutsideTheSixteenAndWrongSizesAreRefused) {
  std::string error;
  RgbImage odd(320, 200, 0x000000);
  // The rest of the picture is black, a valid colour, so this pixel alone can cause the refusal
  // and the message must give its place.
  odd.Set(17, 3, 0x123456);
  ASSERT_TRUE(WriteRgbPng((work_ / "odd.png").string(), odd, error));
  EXPECT_NE(Tool("--to-planes " + (work_ / "odd.png").string() + " " + work_.string() + " odd"), 0);
  EXPECT_NE(Log().find("pixel (17, 3)"), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(work_ / "odd.bp1"));

  // All black again, so that only the size is wrong.
  RgbImage small(100, 50, 0x000000);
  ASSERT_TRUE(WriteRgbPng((work_ / "small.png").string(), small, error));
  EXPECT_NE(Tool("--to-planes " + (work_ / "small.png").string() + " " + work_.string() + " sm"),
            0);
  EXPECT_NE(Log().find("320 by 200"), std::string::npos) << Log();
}

TEST_F(PlanePng, MissingPlaneFilesAreReported) {
  EXPECT_NE(Tool("--to-png " + work_.string() + " nothing " + (work_ / "x.png").string()), 0);
  EXPECT_NE(Log().find("nothing.bp1"), std::string::npos) << Log();
}

// The tool's outputs, a PNG and the plane files, refuse what is no regular file
// under their names and leave it as it was.
TEST_F(PlanePng, OutputsRefuseWhatIsNoFile) {
  // A good PNG made beforehand, so that the --to-planes runs below have valid input and their
  // output is what is tested.
  const fs::path png = work_ / "title.png";
  ASSERT_EQ(Tool("--to-png " + dir_.string() + " ttlscrn " + png.string()), 0) << Log();
  for (qtod::testing::OddTarget target : qtod::testing::kOddTargets) {
    const char* name = qtod::testing::Look(target).name;
    // The enum's number keeps the names of the kinds apart within one folder.
    const fs::path out = work_ / ("odd" + std::to_string(static_cast<int>(target)));
    // The skip leaves the whole test, not just this kind.
    if (!qtod::testing::MakeOddTarget(out.string() + ".png", target)) GTEST_SKIP() << "no nodes";
    EXPECT_NE(Tool("--to-png " + dir_.string() + " ttlscrn " + out.string() + ".png"), 0) << name;
    EXPECT_NE(Log().find("cannot write " + out.string() + ".png"), std::string::npos) << Log();
    EXPECT_TRUE(qtod::testing::OddTargetIntact(out.string() + ".png", target)) << name;
    // Only the first plane's name is occupied. This is an ASSERT because the same kind could
    // already be made for the PNG.
    ASSERT_TRUE(qtod::testing::MakeOddTarget(out.string() + ".bp1", target)) << name;
    EXPECT_NE(
        Tool("--to-planes " + png.string() + " " + work_.string() + " " + out.filename().string()),
        0)
        << name;
    EXPECT_TRUE(qtod::testing::OddTargetIntact(out.string() + ".bp1", target)) << name;
  }
}

TEST_F(PlanePng, ContactSheetShowsEveryTileEnlarged) {
  fs::path png = work_ / "contact.png";
  ASSERT_EQ(Tool("--contact-sheet " + dir_.string() + " " + png.string()), 0) << Log();
  RgbImage img;
  std::string error;
  ASSERT_TRUE(ReadRgbPng(png.string(), img, error)) << error;
  // Every tile sprite appears at four times its size somewhere on the sheet.
  for (const SheetRect& r : kSheetRects) {
    // Rectangles without a tile character and the two blank tiles are not searched for.
    if (!r.tile || r.tile == tile::kBlank || r.tile == glyph::kStatusBlank) continue;
    bool found = false;
    // The bound keeps the 32 by 32 window inside the image, and found ends both loops at the first
    // match.
    for (int y = 0; y + 32 <= img.height && !found; ++y)
      for (int x = 0; x + 32 <= img.width && !found; ++x) {
        bool same = true;
        // An 8 by 8 sprite at four times its size: i from 0 to 3 reads sprite column 0, and 28 to
        // 31 reads column 7. One wrong pixel ends the comparison at this place.
        for (int j = 0; j < 32 && same; ++j)
          for (int i = 0; i < 32 && same; ++i)
            same = img.Get(x + i, y + j) == StandardColour(sheet_.Get(r.x1 + i / 4, r.y1 + j / 4));
        found = same;
      }
    EXPECT_TRUE(found) << r.name;
  }
}

TEST_F(PlanePng, ScreensPutTheStripsAndPanelsInPlace) {
  fs::path png = work_ / "screens.png";
  ASSERT_EQ(Tool("--screens " + dir_.string() + " " + png.string()), 0) << Log();
  RgbImage img;
  std::string error;
  ASSERT_TRUE(ReadRgbPng(png.string(), img, error)) << error;
  // Four pages at twice their size; the first is the play page with the game's
  // status strip at (0, 160): its pixel (50, 170) shows at (100, 340).
  ASSERT_EQ(img.width, 2 * 640 + 8);
  // Two pages of 400 rows each way down and 8 rows over: 808. The width likewise comes to 1288.
  ASSERT_EQ(img.height, 2 * 400 + 8);
  const SheetRect* strip = FindSheetRect("GameStatusStrip");
  // Row 161 of the page is row 1 of the strip, hence y - 160 added to the strip's top on the
  // sheet.
  for (int y = 161; y < 200; y += 3)
    for (int x = 100; x < 140; x += 3)  // left of the score's values
      EXPECT_EQ(img.Get(2 * x, 2 * y), StandardColour(sheet_.Get(x, strip->y1 + y - 160)));
}

TEST_F(PlanePng, IconIsThePlayerSpriteOnAClearGround) {
  fs::path png = work_ / "icon.png";
  ASSERT_EQ(Tool("--icon " + dir_.string() + " " + png.string() + " 48"), 0) << Log();
  png_image image{};
  // libpng's simplified reader requires the version to be set and the rest zeroed before it
  // begins.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, png.string().c_str()));
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it: 48 * 48 * 4 = 9216 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
  // The loops below index rgba as 48 by 48, so another size must stop the test first.
  ASSERT_EQ(image.width, 48u);
  ASSERT_EQ(image.height, 48u);
  const SheetRect& player = *FindTileRect(tile::kPlayer);
  int clear = 0, opaque = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const uint8_t* px = &rgba[(size_t(y) * 48 + x) * 4];
      // 48 / 8 = 6, so each sprite pixel covers a 6 by 6 square and x from 0 to 47 maps to columns
      // 0 to 7.
      const int attr = sheet_.Get(player.x1 + x / 6, player.y1 + y / 6);
      const uint32_t colour = uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
      if (attr == 0) {
        // For attribute 0 only the alpha counts; the colour under a clear pixel is not compared.
        ASSERT_EQ(px[3], 0) << x << ", " << y;
        ++clear;
      } else {
        ASSERT_EQ(px[3], 255) << x << ", " << y;
        ASSERT_EQ(colour, StandardColour(attr)) << x << ", " << y;
        ++opaque;
      }
    }
  // Both kinds must occur, or an entirely clear or entirely solid icon could pass.
  EXPECT_GT(clear, 0);
  EXPECT_GT(opaque, 0);
}

TEST_F(PlanePng, IconSizesThatAreNoMultipleOfEightAreRefused) {
  // 0 and 520 (65 * 8) are multiples of 8 and still refused, 12 is none, and "big" is no number;
  // the same message covers all four.
  for (const char* size : {"0", "12", "520", "big"}) {
    fs::path png = work_ / "bad.png";
    EXPECT_NE(Tool("--icon " + dir_.string() + " " + png.string() + " " + size), 0) << size;
    EXPECT_NE(Log().find("multiple of 8"), std::string::npos) << size << ": " << Log();
    EXPECT_FALSE(fs::exists(png)) << size;
  }
}

// A scale enlarges every pixel to a square; one too large for memory, or no whole
// number, is refused before anything is made.
TEST_F(PlanePng, ScalesOutsideOneToTenAreRefused) {
  fs::path png = work_ / "scaled.png";
  ASSERT_EQ(Tool("--to-png " + dir_.string() + " ttlscrn " + png.string() + " --scale 3"), 0)
      << Log();
  RgbImage img;
  std::string error;
  ASSERT_TRUE(ReadRgbPng(png.string(), img, error)) << error;
  EXPECT_EQ(img.width, 960);
  EXPECT_EQ(img.height, 600);
  // The last pixel maps back to the picture's last: 959 / 3 = 319 and 599 / 3 = 199.
  EXPECT_EQ(img.Get(959, 599), StandardColour(title_.Get(319, 199)));
  // 0 and 11 lie just outside the range; "2x" starts with a valid number and must not be taken as
  // 2.
  for (const char* scale : {"0", "11", "200000", "x", "2x"}) {
    fs::path bad = work_ / "bad.png";
    EXPECT_NE(Tool("--to-png " + dir_.string() + " ttlscrn " + bad.string() + " --scale " + scale),
              0)
        << scale;
    EXPECT_NE(Log().find("whole number from 1 to 10"), std::string::npos) << scale << ": " << Log();
    // The name is the same for each scale, so a file left by any of these runs would show here.
    EXPECT_FALSE(fs::exists(bad)) << scale;
  }
}

}  // namespace
}  // namespace qtod::art::testing
