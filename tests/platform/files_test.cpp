// File lookup without regard to case, whole-file reads and the safe whole-file write.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/errors.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

using testing::TempDir;

// Checks name lookup, readability, whole-file reads and whole-file writes on real entries, with a
// new TempDir for each test. ResolveFileName turns a name into the spelling found on disk, and the
// reads and writes find files under another case too. WriteWholeFile either replaces the contents
// or throws a BasicError, and the tests count directory entries to show that no temporary file
// stays behind.
TEST(ResolveFileName, FindsANameWrittenInAnotherCase) {
  TempDir dir;
  dir.Write("tod05.scr", "x");
  EXPECT_EQ(ResolveFileName(dir.File("TOD05.SCR")), dir.File("tod05.scr"));
  EXPECT_EQ(ResolveFileName(dir.File("Tod05.Scr")), dir.File("tod05.scr"));
}

TEST(ResolveFileName, ExactNameWinsAndMissingNameComesBackUnchanged) {
  TempDir dir;
  // Both spellings must exist side by side, so this test needs a file system that tells upper from
  // lower case.
  dir.Write("TOD05.SCR", "upper");
  dir.Write("tod05.scr", "lower");
  EXPECT_EQ(ResolveFileName(dir.File("tod05.scr")), dir.File("tod05.scr"));
  EXPECT_EQ(ResolveFileName(dir.File("TOD05.SCR")), dir.File("TOD05.SCR"));
  // Neither written that way: the first in byte order.
  EXPECT_EQ(ResolveFileName(dir.File("Tod05.scr")), dir.File("TOD05.SCR"));
  EXPECT_EQ(ResolveFileName(dir.File("TOD06.SCR")), dir.File("TOD06.SCR"));
}

TEST(ResolveFileName, LooksInTheWorkingDirectoryAndStopsAtACharacterZero) {
  TempDir dir;
  dir.Write("qtodh.dta", "help");
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // The length of 10 takes in the character zero after the nine letters of the name; without it
  // the string would stop before the zero.
  std::string found = ResolveFileName(std::string("QTODH.DTA\0", 10));
  bool readable = HostFileReadable("QTODH.DTA");
  // The working directory belongs to the whole process, so it is put back before the checks and
  // before TempDir removes the directory.
  std::filesystem::current_path(previous);
  EXPECT_EQ(found, "qtodh.dta");
  EXPECT_TRUE(readable);
}

TEST(HostFileReadable, FilesYesDirectoriesAndMissingNamesNo) {
  TempDir dir;
  // An empty file still counts as readable, but an existing directory does not.
  dir.Write("opnscrn.bp1", "");
  std::filesystem::create_directory(dir.File("TOD07.SCR"));
  EXPECT_TRUE(HostFileReadable(dir.File("OPNSCRN.BP1")));
  EXPECT_FALSE(HostFileReadable(dir.File("TOD07.SCR")));
  EXPECT_FALSE(HostFileReadable(dir.File("missing")));
  EXPECT_FALSE(HostFileReadable(""));
}

TEST(HostFileReadable, AFileOpenElsewhereForWritingIsReadable) {
  TempDir dir;
  std::ofstream writer(dir.File("TOD09.SCR"), std::ios::binary);
  writer << "partly written";
  // The flush puts the bytes on disk while the stream stays open, so the check runs in the middle
  // of the writing.
  writer.flush();
  EXPECT_TRUE(HostFileReadable(dir.File("TOD09.SCR")));
}

TEST(ReadWholeFile, GivesEveryByte) {
  TempDir dir;
  // The length is given because the data holds zero bytes. CR LF and 1A are included since a
  // text-mode read could change or stop at them.
  std::string bytes("\xFD\x00\xA0\x00\x00\x02\x00\r\n\x1A", 10);
  dir.Write("sprsheet.bp2", bytes);
  std::vector<uint8_t> out;
  ASSERT_TRUE(ReadWholeFile(dir.File("SPRSHEET.BP2"), out));
  EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
  EXPECT_FALSE(ReadWholeFile(dir.File("none"), out));
}

TEST(WriteWholeFile, CreatesAndReplacesLeavingNothingElseBehind) {
  TempDir dir;
  WriteWholeFile(dir.File("TOD01.SCR"), "first\r\n");
  EXPECT_EQ(dir.Read("TOD01.SCR"), "first\r\n");
  WriteWholeFile(dir.File("TOD01.SCR"), "second\r\n");
  EXPECT_EQ(dir.Read("TOD01.SCR"), "second\r\n");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(WriteWholeFile, ReplacesTheFileThatExistsUnderAnotherCase) {
  TempDir dir;
  dir.Write("tod05.scr", "old");
  WriteWholeFile(dir.File("TOD05.SCR"), "new");
  EXPECT_EQ(dir.Read("tod05.scr"), "new");
  // The old spelling is kept; a second file differing only in case would make later lookups
  // ambiguous.
  EXPECT_FALSE(std::filesystem::exists(dir.File("TOD05.SCR")));
}

TEST(WriteWholeFile, WritesThroughASymbolicLink) {
  TempDir dir;
  dir.Write("real.scr", "old");
  std::filesystem::create_symlink(dir.File("real.scr"), dir.File("TOD08.SCR"));
  WriteWholeFile(dir.File("TOD08.SCR"), "new");
  // Renaming a new file onto the link would replace the link itself, so the write has to go to the
  // file it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("TOD08.SCR")));
  EXPECT_EQ(dir.Read("real.scr"), "new");
}

TEST(WriteWholeFile, KeepsThePermissionsOfTheOldFile) {
  TempDir dir;
  dir.Write("TOD02.SCR", "old");
  ::chmod(dir.File("TOD02.SCR").c_str(), 0640);
  WriteWholeFile(dir.File("TOD02.SCR"), "new");
  struct stat st;
  ASSERT_EQ(::stat(dir.File("TOD02.SCR").c_str(), &st), 0);
  // st_mode also holds the file type, which the mask removes before the comparison.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(WriteWholeFile, AMissingDirectoryFailsWithAnError) {
  TempDir dir;
  try {
    WriteWholeFile(dir.File("nowhere/TOD01.SCR"), "data");
    FAIL() << "no error";
  } catch (const BasicError& e) {
    // A directory that does not exist gives a device error, unlike a target that cannot be
    // replaced, which gives a path access error.
    EXPECT_EQ(e.number, kErrDeviceIO);
  }
}

TEST(WriteWholeFile, AFailedReplaceLeavesTheOldContentsAndNoTemporaryFile) {
  TempDir dir;
  // The target is a directory that holds a file: the final rename cannot replace it.
  std::filesystem::create_directory(dir.File("TOD03.SCR"));
  dir.Write("TOD03.SCR/keep", "old contents");
  try {
    WriteWholeFile(dir.File("TOD03.SCR"), "new contents");
    FAIL() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kErrPathAccess);
  }
  EXPECT_EQ(dir.Read("TOD03.SCR/keep"), "old contents");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  // Only the TOD03.SCR directory is left, so the temporary file was removed after the failed
  // rename.
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace qtod
