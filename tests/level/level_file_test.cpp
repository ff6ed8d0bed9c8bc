// The level file: byte-exact writing, reading by the item rules (quoted and
// unquoted rows, short and long rows, the old 40-line form), damaged files, and a
// save that fails without harming the level already on disk.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <memory>

#include "level/level.h"
#include "level/level_test_support.h"
#include "level/tiles.h"
#include "machine/errors.h"

namespace qtod {
namespace {

using leveltest::LevelText;
using leveltest::WorkDir;

// Puts a level text into p.level as the editor holds it.
void LoadIntoBoard(LevelState& p, const LevelText& text) {
  // Rows and columns count from 1 on both sides, but each row's text is a string counted from 0,
  // so column c is character c - 1. Each row must therefore hold at least 40 characters.
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) p.Board[r][c] = text.rows[r][c - 1];
  }
  for (int k = 1; k <= 20; ++k) {
    // A slot pair holds the column first and the row second, the reverse of Set, which takes the
    // row first.
    p.TeleporterCol[k] = static_cast<int16_t>(text.slots[k].first);
    p.TeleporterRow[k] = static_cast<int16_t>(text.slots[k].second);
  }
  p.NoWallWalk = static_cast<int16_t>(text.flag);
}

// A level using every tile of the alphabet, two teleporter pairs, wall walk refused.
LevelText SampleLevel() {
  LevelText t;
  t.Row(1, "$.......................................");
  t.Row(2, "$!!!!@@@@####%%%%&&&&^^^^IIIIAAAARR.....");
  t.Row(40, "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@");
  t.Set(7, 12, tile::kTeleporter)
      .Set(15, 30, tile::kTeleporter)
      .Set(20, 3, tile::kTeleporter)
      .Set(33, 40, tile::kTeleporter);
  t.Set(39, 1, tile::kPlayer).Set(39, 5, tile::kEnemy).Set(39, 9, tile::kEnemy);
  // Each slot names the cell of a teleporter tile set above: Set(7, 12) is row 7, column 12, so
  // its slot is {12, 7}. A change to one needs the same change to the other.
  t.slots[1] = {12, 7};
  t.slots[2] = {30, 15};
  t.slots[3] = {3, 20};
  t.slots[4] = {40, 33};
  t.flag = -1;
  return t;
}

// The level is saved under a bare file name and read back through dir, so the WorkDir has to exist
// before the save.
TEST(LevelFile, WritesTheLevelByteForByte) {
  WorkDir dir;
  auto p = std::make_unique<LevelState>();
  const LevelText level = SampleLevel();
  LoadIntoBoard(*p, level);
  WriteLevelFile(*p, "TOD03.SCR");

  const std::string bytes = dir.Read("TOD03.SCR");
  EXPECT_EQ(bytes, level.Bytes());
  // The first slot line is the four characters 12,7 and CR LF; the flag line is -1.
  EXPECT_EQ(bytes.substr(40 * 44, 6), "12,7\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "-1\r\n");
}

TEST(LevelFile, ALevelWithoutTeleportersAllowingTheWallWalkIs1863Bytes) {
  WorkDir dir;
  auto p = std::make_unique<LevelState>();
  LoadIntoBoard(*p, LevelText());
  WriteLevelFile(*p, "TOD00.SCR");
  const std::string bytes = dir.Read("TOD00.SCR");
  // 40 row lines of 44 bytes (two quotes, 40 cells, CR LF) make 1760, 20 slot lines of "0,0" and
  // CR LF make 100, and the flag line adds 3.
  EXPECT_EQ(bytes.size(), 1863u);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "0,0\r\n0\r\n");
}

TEST(LevelFile, ReadsBackWhatWasWritten) {
  WorkDir dir;
  auto p = std::make_unique<LevelState>();
  const LevelText level = SampleLevel();
  LoadIntoBoard(*p, level);
  WriteLevelFile(*p, "TOD03.SCR");

  const LevelFileData data = ReadLevelFile("TOD03.SCR");
  for (int r = 1; r <= 40; ++r) EXPECT_EQ(data.rows[r], level.rows[r]) << "row " << r;
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(data.teleporterCol[k], level.slots[k].first) << "slot " << k;
    EXPECT_EQ(data.teleporterRow[k], level.slots[k].second) << "slot " << k;
  }
  EXPECT_EQ(data.noWallWalk, -1);
  // Slot lines follow row 40 here, which is what tells this form from the old one, even when all
  // slots are 0,0.
  EXPECT_FALSE(data.oldForm);
}

TEST(LevelFile, FindsTheFileWhateverTheCaseOfItsName) {
  WorkDir dir;
  auto p = std::make_unique<LevelState>();
  LevelText level;
  level.Set(5, 5, tile::kGold);
  dir.Write("tod05.scr", level.Bytes());
  // Column 5 of the board is index 4 of the row's string.
  EXPECT_EQ(ReadLevelFile("TOD05.SCR").rows[5][4], tile::kGold);
}

TEST(LevelFile, ReadsShortLongAndUnquotedRowsByTheItemRules) {
  WorkDir dir;
  auto p = std::make_unique<LevelState>();
  LevelText level;
  std::string bytes = level.Bytes();
  // Row 1 holds four cells, row 2 is unquoted, row 3 runs past 40 cells, row 4 is
  // quoted with blanks before the quote.
  const std::string unquoted = "!!!!@@@@####%%%%&&&&^^^^IIIIAAAARR$$$$..";
  const std::string longRow = std::string(40, tile::kLadder) + "@@@@@";
  std::string rows = "\"....\"\r\n" + unquoted + "\r\n\"" + longRow + "\"\r\n  \"" +
                     std::string(40, tile::kCatwalk) + "\"\r\n";
  // The four normal lines take 176 bytes and their replacements 8 + 42 + 49 + 46 = 145, so the
  // later rows move. A reader that relied on fixed offsets would fail here.
  bytes.replace(0, 4 * 44, rows);
  dir.Write("TOD01.SCR", bytes);

  const LevelFileData data = ReadLevelFile("TOD01.SCR");
  // A short row is filled up to 40 cells with space characters, not with the Blank tile that an
  // untouched row holds.
  EXPECT_EQ(data.rows[1], "...." + std::string(36, ' '));
  EXPECT_EQ(data.rows[2], unquoted);
  // The five cells past the 40th are dropped. They must not spill into row 4.
  EXPECT_EQ(data.rows[3], std::string(40, tile::kLadder));
  EXPECT_EQ(data.rows[4], std::string(40, tile::kCatwalk));
  // Row 5 was not replaced, so it shows that the reader is still in step after the four odd lines.
  EXPECT_EQ(data.rows[5], std::string(40, tile::kBlank));
  EXPECT_EQ(data.noWallWalk, 0);
  EXPECT_FALSE(data.oldForm);
}

TEST(LevelFile, TheOldFormHasNoTeleportersAndAllowsTheWallWalk) {
  WorkDir dir;
  auto p = std::make_unique<LevelState>();
  LevelText level;
  level.Set(40, 40, tile::kTeleporter);
  // The file stops right after row 40. An end at just this point means the old form, while an end
  // earlier or among the slots is an error, as the damaged files below show.
  dir.Write("TOD02.SCR", level.RowLines());

  const LevelFileData data = ReadLevelFile("TOD02.SCR");
  EXPECT_TRUE(data.oldForm);
  EXPECT_EQ(data.rows[40][39], tile::kTeleporter);
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(data.teleporterCol[k], 0);
    EXPECT_EQ(data.teleporterRow[k], 0);
  }
  EXPECT_EQ(data.noWallWalk, 0);
}

// Reading does not clamp or refuse a position off the 40 by 40 board: 41, -3 and 500 come back
// unchanged. Code that uses a slot as a board index has to check its range first.
TEST(LevelFile, KeepsSlotsOutsideTheBoardAsWritten) {
  WorkDir dir;
  auto p = std::make_unique<LevelState>();
  LevelText level;
  level.slots[1] = {41, -3};
  level.slots[2] = {500, 0};
  dir.Write("TOD04.SCR", level.Bytes());
  const LevelFileData data = ReadLevelFile("TOD04.SCR");
  EXPECT_EQ(data.teleporterCol[1], 41);
  EXPECT_EQ(data.teleporterRow[1], -3);
  EXPECT_EQ(data.teleporterCol[2], 500);
}

struct DamagedCase {
  const char* what;
  std::string bytes;
  int error;
};

TEST(LevelFile, ADamagedFileRaisesTheErrorOfItsFault) {
  const LevelText level;
  const std::string rows = level.RowLines();
  std::string full = level.Bytes();
  // Twenty slot lines of five bytes each, so substr(5) drops exactly the first slot.
  const std::string slots = full.substr(rows.size(), 20 * 5);
  // Where a bad slot line is put in, the other 19 slots and the flag follow, so the bad item is
  // the only fault. 99999 is a well-formed number but exceeds 32767, the most an int16_t holds,
  // hence overflow and not a type mismatch.
  const DamagedCase cases[] = {
      {"ends after 20 rows", rows.substr(0, 20 * 44), kErrInputPastEnd},
      {"ends inside the slots", rows + slots.substr(0, 5 * 5), kErrInputPastEnd},
      {"ends inside a slot line", rows + "3\r\n", kErrInputPastEnd},
      {"ends before the flag", rows + slots, kErrInputPastEnd},
      {"a slot that is no number", rows + "ab,3\r\n" + slots.substr(5), kErrTypeMismatch},
      {"an empty slot item", rows + ",3\r\n" + slots.substr(5), kErrTypeMismatch},
      {"a flag that is no number", rows + slots + "yes\r\n", kErrTypeMismatch},
      {"a slot too big for a number", rows + "99999,1\r\n" + slots.substr(5), kErrOverflow},
  };
  for (const DamagedCase& c : cases) {
    WorkDir dir;
    auto p = std::make_unique<LevelState>();
    dir.Write("TOD09.SCR", c.bytes);
    try {
      ReadLevelFile("TOD09.SCR");
      ADD_FAILURE() << c.what << ": no error";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.number, c.error) << c.what;
    }
  }
}

TEST(LevelFile, AMissingFileCannotBeRead) {
  WorkDir dir;
  auto p = std::make_unique<LevelState>();
  try {
    ReadLevelFile("TOD42.SCR");
    ADD_FAILURE() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kErrFileNotFound);
  }
}

// Lets files grow to at most limit bytes while it lives; a longer write fails.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, not just for the level file, so keep the object's life
  // short. The signal is ignored before the limit drops, because SIGXFSZ by default ends the
  // process; ignored, it lets the write return an error instead.
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without special rights.
    r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    // The limit goes back up before the old handler returns, so no write can meet the low limit
    // with the signal active.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(LevelFile, ASaveThatFailsLeavesTheOldLevelWhole) {
  WorkDir dir;
  auto p = std::make_unique<LevelState>();
  LoadIntoBoard(*p, SampleLevel());
  WriteLevelFile(*p, "TOD06.SCR");
  const std::string before = dir.Read("TOD06.SCR");

  // A different board whose file cannot be written in full.
  LoadIntoBoard(*p, LevelText());
  bool failed = false;
  {
    // The blank level needs 1863 bytes, so at 1000 the write breaks off inside row 23. The block
    // ends the limit before the later save.
    FileSizeLimit limit(1000);
    try {
      WriteLevelFile(*p, "TOD06.SCR");
    } catch (const BasicError& e) {
      failed = true;
      EXPECT_EQ(e.number, kErrDiskFull);
    }
  }
  EXPECT_TRUE(failed);
  // This holds only if the old file is left untouched until the new contents are written in full.
  EXPECT_EQ(dir.Read("TOD06.SCR"), before);
  // Nothing half-written is left beside it.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"TOD06.SCR"});

  // With room again the save goes through.
  WriteLevelFile(*p, "TOD06.SCR");
  EXPECT_EQ(dir.Read("TOD06.SCR"), LevelText().Bytes());
}

}  // namespace
}  // namespace qtod
