// The picture-file check with its messages, and the plane loader with odd files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "machine/screen.h"
#include "support/odd_files.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using HeadlessProgram = testing::HeadlessState<DisplayPart>;
using testing::WorkDir;

// Test picture whose colour is known at each pixel. A value lasts three columns, and each row down
// adds 7; as 7 and 16 share no factor, sixteen rows of one column run through all sixteen colours,
// so every plane holds both set and clear bits. Ramp(12, 1) is (4 + 7) % 16 = 11.
int Ramp(int x, int y) {
  return (x / 3 + 7 * y) % 16;
}

// Writes the complete set that the check wants: two full screens and the sprite sheet, four plane
// files each. Tests that need a gap or a damaged plane call this first and then remove or
// overwrite single files, so the order matters.
void WriteAllPictures(const WorkDir& dir) {
  testing::WritePicture(dir, "opnscrn", Ramp);
  testing::WritePicture(dir, "ttlscrn", Ramp);
  testing::WriteSheet(dir);
}

TEST(CheckPictureFiles, AllPresentPrintsNothing) {
  WorkDir dir;
  WriteAllPictures(dir);
  HeadlessProgram hp;
  SetGraphicsMode(hp.m());
  // Cleared by hand so that the later comparison shows the check left the flag alone.
  hp->shell.QuitFlag = 0;
  EXPECT_TRUE(CheckPictureFiles(*hp));
  EXPECT_EQ(hp->shell.QuitFlag, 0);
  // A failing check switches to text mode to print, so still being in graphics mode is the sign
  // that nothing was reported.
  EXPECT_EQ(hp.m().mode, ScreenMode::Graphics);
}

// The files to delete from a complete set, and the whole text screen expected after the check,
// line by line.
struct MissingCase {
  std::vector<std::string> missing;
  std::vector<std::string> lines;
};

// A picture is named once however many of its planes are gone, and the lines come in the fixed
// order opening, title, sheet. The second case deletes a sheet plane and an opening plane, listed
// in that order, and still expects the opening's line first.
TEST(CheckPictureFiles, MissingFilesNameTheirPictures) {
  const std::string opening = "One or more of the OPNSCRN.BPx files is missing!";
  const std::string title = "One or more of the TTLSET.BPx files is missing!";
  const std::string sheet = "One or more of the SPRSET2.BPx files are missing!";
  const std::vector<MissingCase> cases = {
      {{"ttlscrn.bp2"}, {title, "", "Exiting Program"}},
      {{"sprsheet.bp1", "opnscrn.bp4"}, {opening, sheet, "", "Exiting Program"}},
      {{"ttlscrn.bp1", "ttlscrn.bp2", "ttlscrn.bp3", "ttlscrn.bp4"},
       {title, "", "Exiting Program"}},
      {{"sprsheet.bp3", "ttlscrn.bp4", "opnscrn.bp1"},
       {opening, title, sheet, "", "Exiting Program"}},
  };
  for (const MissingCase& c : cases) {
    // Directory and program are new for each case, so neither deleted files nor text from the case
    // before can leak into the next.
    WorkDir dir;
    WriteAllPictures(dir);
    for (const std::string& f : c.missing) std::filesystem::remove(dir.File(f));
    HeadlessProgram hp;
    SetGraphicsMode(hp.m());
    hp->shell.QuitFlag = 0;
    EXPECT_FALSE(CheckPictureFiles(*hp)) << c.missing[0];
    EXPECT_EQ(hp->shell.QuitFlag, 0) << c.missing[0];  // quitting is start-up's choice
    EXPECT_EQ(hp.m().mode, ScreenMode::Text) << c.missing[0];
    EXPECT_EQ(testing::TextLines(hp.m()), c.lines) << c.missing[0];
  }
}

// File number n + 1 carries bit n of each colour, so the four files together must rebuild all
// sixteen values.
TEST(LoadPicture, PlanesArriveOnPageZeroWithKnownPixels) {
  WorkDir dir;
  // Names in the run directory are matched without regard to case.
  for (int plane = 0; plane < 4; ++plane) {
    dir.Write("TtlScrn.Bp" + std::to_string(plane + 1), testing::PlaneFile(Ramp, plane));
  }
  HeadlessProgram hp;
  Machine& m = hp.m();
  SetGraphicsMode(m);
  // Page 3 is made active on purpose: the loader has to reach page 0 without relying on the page
  // that drawing calls would use.
  SetPages(m, 3, 0);
  LoadPicture(*hp, "ttlscrn");
  int wrong = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) wrong += GetPixel(m, 0, x, y) != Ramp(x, y);
  }
  EXPECT_EQ(wrong, 0);
  // Ramp(5, 5) is (1 + 35) % 16 = 4, so a picture that had gone to page 3 would show up here.
  EXPECT_EQ(GetPixel(m, 3, 5, 5), 0);  // the active page plays no part
  // Loading writes one plane at a time; with a narrower mask left behind, later drawing would miss
  // some of the colour bits.
  EXPECT_EQ(m.planeMask, 0x0F);
}

// Each case spoils one plane of a good picture. The other three must still load in full, and the
// spoiled one must keep what the screen held before.
TEST(LoadPicture, BadPlaneFileLeavesItsPlaneUntouched) {
  struct BadPlane {
    const char* what;
    int plane;
    std::string bytes;
  };
  // The header is seven bytes long, so cutting at 6 leaves it one byte short. The zero length case
  // keeps the good marker, 253, so that the length alone is at fault.
  const std::vector<BadPlane> cases = {
      {"wrong marker", 1, testing::PlaneFile(Ramp, 1, 0xFE)},
      {"short header", 2, testing::PlaneFile(Ramp, 2).substr(0, 6)},
      {"zero length", 0, testing::PlaneFile(Ramp, 0, 253, 0)},
      {"empty file", 3, ""},
  };
  for (const BadPlane& c : cases) {
    WorkDir dir;
    testing::WritePicture(dir, "opnscrn", Ramp);
    dir.Write("opnscrn.bp" + std::to_string(c.plane + 1), c.bytes);
    HeadlessProgram hp;
    Machine& m = hp.m();
    SetGraphicsMode(m);
    // On a blank page an untouched plane would look the same as one loaded with zeros. Starting
    // from all ones makes the difference visible.
    FilledBox(m, 0, 0, 319, 199, 15);  // every plane set before the load
    LoadPicture(*hp, "opnscrn");
    const int keep = 1 << c.plane;
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      // The spoiled plane's bit must still be 1, the others come from the picture. With plane 2
      // spoiled, keep is 4: a picture value of 0 reads 4, and 7 stays 7.
      for (int x = 0; x < 320; ++x) wrong += GetPixel(m, 0, x, y) != ((Ramp(x, y) & ~keep) | keep);
    }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

// What the player sees when a plane file is odd: an entry that is no file counts as
// a missing picture file; a file is read as its header says, no further, so bytes
// after the data change nothing and a short file fills what it holds.
TEST(PlaneFiles, OddAndDamagedFiles) {
  // Plane 1 is the file opnscrn.bp2 and carries the colour bit worth 2; all cases below damage
  // this one file.
  const std::string plane = testing::PlaneFile(Ramp, 1);
  struct Case {
    std::string what;
    std::function<void(const WorkDir&)> make;
    bool missing;    // the check names the picture
    // A plane row is 320 / 8 = 40 bytes, so the 4000 data bytes of the halved file fill 4000 / 40
    // = 100 rows.
    int loadedRows;  // rows of plane 1 that the load changes
  };
  std::vector<Case> cases = {
      {"one byte over its length", [&](const WorkDir& d) { d.Write("opnscrn.bp2", plane + "x"); },
       false, 200},
      {"a megabyte after its data",
       [&](const WorkDir& d) { d.Write("opnscrn.bp2", plane + std::string(1 << 20, '\xFF')); },
       false, 200},
      {"cut off halfway",
       [&](const WorkDir& d) { d.Write("opnscrn.bp2", plane.substr(0, 7 + 4000)); }, false, 100},
      {"the right size, a wrong marker",
       [&](const WorkDir& d) { d.Write("opnscrn.bp2", testing::PlaneFile(Ramp, 1, 0xFC)); }, false,
       0},
  };
  // Entries that are not files are added for each kind in the shared list. The kind is captured by
  // value because the loop variable is gone by the time the case runs.
  for (testing::OddEntry kind : testing::kOddEntries) {
    cases.push_back(
        {testing::OddName(kind),
         [kind](const WorkDir& d) { testing::MakeOddEntry(d.path() / "opnscrn.bp2", kind); }, true,
         0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkDir dir;
    WriteAllPictures(dir);
    // Runs after the full set is written, so the odd entry takes the place of a good file and
    // nothing else is amiss.
    c.make(dir);
    HeadlessProgram hp;
    Machine& m = hp.m();
    SetGraphicsMode(m);
    const bool found = CheckPictureFiles(*hp);
    if (c.missing) {
      EXPECT_FALSE(found);
      EXPECT_EQ(testing::TextLines(m),
                (std::vector<std::string>{"One or more of the OPNSCRN.BPx files is missing!", "",
                                          "Exiting Program"}));
      // The failed check left text mode behind; the fill and the pixel reads below need graphics
      // mode again.
      SetGraphicsMode(m);
    } else {
      EXPECT_TRUE(found);
    }
    FilledBox(m, 0, 0, 319, 199, 15);  // every plane set before the load
    // The load is tried even when the check has reported the picture missing, since the loader
    // must cope with such an entry by itself.
    LoadPicture(*hp, "opnscrn");
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        // Below the loaded rows plane 1 keeps the ones of the fill, while the other planes are
        // complete. In the halved case Ramp(0, 100) is 700 % 16 = 12, so the pixel must read 12 |
        // 2 = 14.
        const int want = y < c.loadedRows ? Ramp(x, y) : Ramp(x, y) | 2;
        wrong += GetPixel(m, 0, x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Nothing is filled beforehand here, so the bit of the missing plane reads 0 instead of 1.
TEST(LoadPicture, MissingPlaneFileIsSkipped) {
  WorkDir dir;
  testing::WritePicture(dir, "opnscrn", Ramp);
  std::filesystem::remove(dir.File("opnscrn.bp3"));
  HeadlessProgram hp;
  Machine& m = hp.m();
  SetGraphicsMode(m);
  LoadPicture(*hp, "opnscrn");
  EXPECT_EQ(GetPixel(m, 0, 12, 1), Ramp(12, 1) & ~4);
  // Ramp(300, 199) is 1493 % 16 = 5, which must read 1 without the plane worth 4. The pixel before
  // it has the value 11, which lacks that bit anyway and shows that the other three planes
  // arrived.
  EXPECT_EQ(GetPixel(m, 0, 300, 199), Ramp(300, 199) & ~4);
}

// Picture files follow the eight-character DOS name limit: the loader drops "ijk" and finds the
// files of "abcdefgh". Both pixels checked have colours other than 0 (15 and 10), so a load that
// found no file would fail.
TEST(LoadPicture, LongBaseNameIsCutToEightCharacters) {
  WorkDir dir;
  testing::WritePicture(dir, "abcdefgh", Ramp);
  HeadlessProgram hp;
  Machine& m = hp.m();
  SetGraphicsMode(m);
  LoadPicture(*hp, "abcdefghijk");
  EXPECT_EQ(GetPixel(m, 0, 100, 50), Ramp(100, 50));
  EXPECT_EQ(GetPixel(m, 0, 319, 0), Ramp(319, 0));
}

}  // namespace
}  // namespace qtod
