// The machine services: file-exists test, the restricted key wait, the lock states
// in the keyboard flag byte and the image-file loader with its header checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "host/host.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "services/services.h"
#include "support/headless_machine.h"
#include "support/quiet_host.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

using testing::TempDir;

// A program on the headless machine, keys from the given timeline.
struct Headless {
  explicit Headless(const std::string& keys = "")
      : backend(testing::HeadlessHost(testing::KeysOnly(keys))) {
    // The body can use p because its default initializer has already run, after backend was built
    // from the key timeline.
    p->machine.host = backend.get();
  }
  // Declared before p so that p is destroyed first; the machine's raw host pointer then stays
  // valid for as long as the machine exists.
  std::unique_ptr<HostBackend> backend;
  std::unique_ptr<ServicesPart> p = std::make_unique<ServicesPart>();
};

// The file is empty and stored in lower case, yet the upper-case lookup gives -1: neither size nor
// case matters. One trailing NUL on the name is tolerated too. A directory of the right name
// counts as no file.
TEST(FileExists, ReadableFilesGiveMinusOneAllElseZero) {
  TempDir dir;
  auto p = std::make_unique<ServicesPart>();
  p->machine.host = &testing::SharedQuietBackend();
  dir.Write("tod05.scr", "");
  std::filesystem::create_directory(dir.File("TOD06.SCR"));
  EXPECT_EQ(FileExists(*p, dir.File("TOD05.SCR")), -1);
  EXPECT_EQ(FileExists(*p, dir.File("TOD05.SCR") + std::string(1, '\0')), -1);
  EXPECT_EQ(FileExists(*p, dir.File("TOD06.SCR")), 0);
  EXPECT_EQ(FileExists(*p, dir.File("TOD07.SCR")), 0);
  EXPECT_EQ(FileExists(*p, ""), 0);
}

// F1 and Up carry character 0 and x is not in the set, so all three are consumed on the way to y.
// The answer comes back in upper case although the stroke was lower case.
TEST(WaitForKey, KeysWithoutACharacterAndKeysNotAllowedArePassedOver) {
  Headless h;
  Machine& m = h.p->machine;
  PushKeyStroke(m, KeyStroke{0, scan::kF1});
  PushKeyStroke(m, KeyStroke{0, scan::kUp});
  PushKeyStroke(m, KeyStroke{'x', 0x2D});
  PushKeyStroke(m, KeyStroke{'y', 0x15});
  PushKeyStroke(m, KeyStroke{'n', 0x31});
  EXPECT_EQ(WaitForKey(*h.p, "YyNn"), "Y");
  EXPECT_EQ(m.keyCount, 1);  // the n waits for the next read
  EXPECT_EQ(WaitForKey(*h.p, "YyNn"), "N");
}

TEST(WaitForKey, FunctionKeyTextsAreNotProduced) {
  Headless h;
  Machine& m = h.p->machine;
  // With this text assigned, an expanded F1 would answer Y. The N below shows that the wait looks
  // at the raw stroke, whose character is 0.
  SetFunctionKeyText(m, 1, "y");
  PushKeyStroke(m, KeyStroke{0, scan::kF1});
  PushKeyStroke(m, KeyStroke{'n', 0x31});
  EXPECT_EQ(WaitForKey(*h.p, "YyNn"), "N");
}

// An empty set means no restriction, but Down is still skipped for lack of a character, and q is
// still raised to Q.
TEST(WaitForKey, AnEmptySetTakesTheFirstKeyWithACharacter) {
  Headless h;
  Machine& m = h.p->machine;
  PushKeyStroke(m, KeyStroke{0, scan::kDown});
  PushKeyStroke(m, KeyStroke{'q', 0x10});
  EXPECT_EQ(WaitForKey(*h.p, ""), "Q");
}

TEST(WaitForKey, EscapeAndEnterCountWhenAllowed) {
  Headless h;
  Machine& m = h.p->machine;
  PushKeyStroke(m, KeyStroke{13, scan::kEnter});
  PushKeyStroke(m, KeyStroke{27, scan::kEscape});
  EXPECT_EQ(WaitForKey(*h.p, "\x1B"), "\x1B");
  // Enter has to be pushed again because the wait for Escape dropped the first one.
  PushKeyStroke(m, KeyStroke{13, scan::kEnter});
  EXPECT_EQ(WaitForKey(*h.p, "\r"), "\r");
}

TEST(WaitForKey, WaitsForKeysThatComeLaterOnTheTimeline) {
  Headless h("{F1}{LEFT}{WAIT 500}a{WAIT 500}y");
  EXPECT_EQ(WaitForKey(*h.p, "Yy"), "Y");
  // The a arrives at 500 ms and is refused; the y comes 500 ms later, so the clock must have
  // reached 1000.
  EXPECT_GE(h.p->machine.nowMs, 1000);
}

TEST(WaitForKey, AWaitThatNoKeyCanEndEndsTheRun) {
  Headless h("b");
  // Once b is refused the timeline is used up, and the headless machine ends the wait with an
  // exception instead of hanging the test.
  EXPECT_THROW(WaitForKey(*h.p, "Aa"), WindowClosed);
}

TEST(LockStates, ReadGivesMinusOneForEachSetBit) {
  auto p = std::make_unique<ServicesPart>();
  // 9 is neither 0 nor -1, so an output that was left unwritten would show.
  int16_t insert = 9, caps = 9, num = 9, scroll = 9;
  // The low four bits are set as well, to prove that they do not leak into the lock results.
  p->machine.flagByte = kFlagNumLock | 0x0F;
  ReadLockStates(*p, insert, caps, num, scroll);
  EXPECT_EQ(insert, 0);
  EXPECT_EQ(caps, 0);
  EXPECT_EQ(num, -1);
  EXPECT_EQ(scroll, 0);
  p->machine.flagByte = kFlagInsert | kFlagCapsLock | kFlagScrollLock;
  ReadLockStates(*p, insert, caps, num, scroll);
  EXPECT_EQ(insert, -1);
  EXPECT_EQ(caps, -1);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(scroll, -1);
}

TEST(LockStates, WriteSetsTheFourLockBitsAndKeepsTheShiftStates) {
  auto p = std::make_unique<ServicesPart>();
  p->machine.flagByte = kFlagCapsLock | 0x05;
  int16_t insert, caps, num, scroll;
  ReadLockStates(*p, insert, caps, num, scroll);
  WriteLockStates(*p, insert, caps, 1, scroll);
  EXPECT_EQ(p->machine.flagByte, kFlagCapsLock | kFlagNumLock | 0x05);
  WriteLockStates(*p, 0, 0, 0, 0);
  EXPECT_EQ(p->machine.flagByte, 0x05);
  // Any nonzero value switches a lock on, whatever its sign: all four give 0xF0, and the kept 0x05
  // makes 0xF5.
  WriteLockStates(*p, -1, 7, -1, 1);
  EXPECT_EQ(p->machine.flagByte, 0xF5);
}

// An image file: marker, segment, offset, length, then the data.
std::string ImageFile(int marker, int segment, int offset, int length, const std::string& data) {
  std::string s(1, static_cast<char>(marker));
  // Each field is 16 bits, low byte first, so 0xA000 is stored as 00 A0. With the marker the
  // header is seven bytes.
  for (int v : {segment, offset, length}) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  }
  return s + data;
}

using Planes = decltype(Machine::planes);

class LoadImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPlaneMask(p->machine, 0x0F); }
  // Loads a file holding bytes; true when display memory changed at all.
  bool Load(const std::string& bytes) {
    dir.Write("opnscrn.bp1", bytes);
    // Load compares contents, so writing a value that is already there counts as no change. Test
    // data must therefore differ from the zeros in memory.
    auto before = std::make_unique<Planes>(p->machine.planes);
    LoadImageFile(*p, dir.File("OPNSCRN.BP1"));
    return p->machine.planes != *before;
  }
  TempDir dir;
  std::unique_ptr<ServicesPart> p = std::make_unique<ServicesPart>();
};

TEST_F(LoadImageFileTest, WritesTheDataAtItsTargetIntoTheMaskedPlanes) {
  // Mask bit n selects plane n, so 0x04 reaches plane 2 alone and plane 0 must stay zero.
  SetPlaneMask(p->machine, 0x04);
  ASSERT_TRUE(Load(ImageFile(253, 0xA000, 0x2000, 3, "\x11\x22\x33")));
  EXPECT_EQ(p->machine.planes[0x2000][2], 0x11);
  EXPECT_EQ(p->machine.planes[0x2002][2], 0x33);
  EXPECT_EQ(p->machine.planes[0x2000][0], 0);
  EXPECT_EQ(p->machine.planes[0x2003][2], 0);
}

TEST_F(LoadImageFileTest, SegmentAndOffsetCombine) {
  // 0xA100 * 16 + 0x0010 is 0xA1010, which lies 0x1010 past the start of display memory at
  // 0xA0000.
  ASSERT_TRUE(Load(ImageFile(253, 0xA100, 0x0010, 1, "\x7E")));
  EXPECT_EQ(p->machine.planes[0x1010][0], 0x7E);
}

TEST_F(LoadImageFileTest, TheLastByteOfDisplayMemoryCanBeReached) {
  ASSERT_TRUE(Load(ImageFile(253, 0xA000, 0xFFFF, 1, "\x5A")));
  EXPECT_EQ(p->machine.planes[0xFFFF][0], 0x5A);
}

TEST_F(LoadImageFileTest, AShortFileGivesWhatItHolds) {
  // The header promises 8000 bytes but two follow; those two are written and the rest of memory is
  // left alone.
  ASSERT_TRUE(Load(ImageFile(253, 0xA000, 0, 8000, "\x01\x02")));
  EXPECT_EQ(p->machine.planes[1][0], 0x02);
  EXPECT_EQ(p->machine.planes[2][0], 0);
}

TEST_F(LoadImageFileTest, BadHeadersLeaveMemoryUntouched) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // A block that only partly fits is refused whole, not clipped: 0x9FFF:0x000F is 0x9FFFF, one
  // byte too low, though its second byte would fit. Likewise 0xA000:0xFFFF with length 2 ends one
  // byte too high. The six-byte case is a header cut one byte short.
  const Case cases[] = {
      {"six bytes", ImageFile(253, 0xA000, 0, 1, "").substr(0, 6)},
      {"empty file", ""},
      {"wrong marker", ImageFile(254, 0xA000, 0, 1, "\xFF")},
      {"zero length", ImageFile(253, 0xA000, 0, 0, "\xFF")},
      {"below display memory", ImageFile(253, 0x9FFF, 0x000F, 2, "\xFF\xFF")},
      {"runs past its end", ImageFile(253, 0xA000, 0xFFFF, 2, "\xFF\xFF")},
      {"above display memory", ImageFile(253, 0xB000, 0, 1, "\xFF")},
      {"far above", ImageFile(253, 0xFFFF, 0xFFFF, 1, "\xFF")},
  };
  for (const Case& c : cases) EXPECT_FALSE(Load(c.bytes)) << c.what;
}

TEST_F(LoadImageFileTest, AMissingFileDoesNothing) {
  auto before = std::make_unique<Planes>(p->machine.planes);
  LoadImageFile(*p, dir.File("SPRSHEET.BP1"));
  EXPECT_EQ(p->machine.planes, *before);
}

}  // namespace
}  // namespace qtod
