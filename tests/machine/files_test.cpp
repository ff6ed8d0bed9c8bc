// File lookup without regard to case, bounded reads of regular files only, and the
// safe whole-file write with its temporary files and symbolic links.
#include "machine/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/errors.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

using testing::TempDir;

TEST(ResolveFileName, FindsANameWrittenInAnotherCase) {
  TempDir dir;
  dir.Write("tod05.scr", "x");
  EXPECT_EQ(ResolveFileName(dir.File("TOD05.SCR")), dir.File("tod05.scr"));
  EXPECT_EQ(ResolveFileName(dir.File("Tod05.Scr")), dir.File("tod05.scr"));
}

TEST(ResolveFileName, ExactNameWinsAndMissingNameComesBackUnchanged) {
  TempDir dir;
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
  std::string found = ResolveFileName(std::string("QTODH.DTA\0", 10));
  bool readable = HostFileReadable("QTODH.DTA");
  std::filesystem::current_path(previous);
  EXPECT_EQ(found, "qtodh.dta");
  EXPECT_TRUE(readable);
}

TEST(HostFileReadable, FilesYesDirectoriesAndMissingNamesNo) {
  TempDir dir;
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
  writer.flush();
  EXPECT_TRUE(HostFileReadable(dir.File("TOD09.SCR")));
}

TEST(HostFileReadable, DevicesFifosAndFoldersAreNot) {
  TempDir dir;
  for (testing::OddEntry kind : testing::kOddEntries) {
    testing::MakeOddEntry(dir.File("TOD00.SCR"), kind);
    EXPECT_FALSE(HostFileReadable(dir.File("TOD00.SCR"))) << testing::OddName(kind);
  }
  // A link to a regular file is as good as the file.
  dir.Write("real.scr", "x");
  std::filesystem::remove(dir.File("TOD00.SCR"));
  std::filesystem::create_symlink(dir.File("real.scr"), dir.File("TOD00.SCR"));
  EXPECT_TRUE(HostFileReadable(dir.File("TOD00.SCR")));
}

TEST(ReadFileWithin, GivesEveryByteUpToTheBound) {
  TempDir dir;
  std::string bytes("\xFD\x00\xA0\x00\x00\x02\x00\r\n\x1A", 10);
  dir.Write("sprsheet.bp2", bytes);
  std::string out;
  ASSERT_EQ(ReadFileWithin(dir.File("SPRSHEET.BP2"), 10, out), BoundedRead::Done);
  EXPECT_EQ(out, bytes);
  out = "kept";
  EXPECT_EQ(ReadFileWithin(dir.File("SPRSHEET.BP2"), 9, out), BoundedRead::TooLarge);
  EXPECT_EQ(ReadFileWithin(dir.File("none"), 10, out), BoundedRead::Unreadable);
  EXPECT_EQ(out, "kept");  // nothing is given for a file refused
  dir.Write("empty", "");
  EXPECT_EQ(ReadFileWithin(dir.File("empty"), 0, out), BoundedRead::Done);
  EXPECT_EQ(out, "");
}

TEST(ReadFileWithin, RefusesDevicesFifosAndFoldersAtOnce) {
  TempDir dir;
  for (testing::OddEntry kind : testing::kOddEntries) {
    testing::MakeOddEntry(dir.File("keys.txt"), kind);
    std::string out;
    EXPECT_EQ(ReadFileWithin(dir.File("keys.txt"), 1 << 20, out), BoundedRead::Unreadable)
        << testing::OddName(kind);
  }
}

TEST(ReadOnlyFile, ReadsOnWhereTheLastReadStopped) {
  TempDir dir;
  dir.Write("opnscrn.bp1", "headerdata");
  ReadOnlyFile file(dir.File("OPNSCRN.BP1"));
  ASSERT_TRUE(file.IsOpen());
  std::string part;
  ASSERT_TRUE(file.Read(6, part));
  EXPECT_EQ(part, "header");
  ASSERT_TRUE(file.Read(100, part));
  EXPECT_EQ(part, "data");
  ASSERT_TRUE(file.Read(100, part));
  EXPECT_EQ(part, "");
  EXPECT_FALSE(ReadOnlyFile(dir.File("none")).IsOpen());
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
  EXPECT_FALSE(std::filesystem::exists(dir.File("TOD05.SCR")));
}

TEST(WriteWholeFile, WritesThroughASymbolicLink) {
  TempDir dir;
  dir.Write("real.scr", "old");
  std::filesystem::create_symlink(dir.File("real.scr"), dir.File("TOD08.SCR"));
  WriteWholeFile(dir.File("TOD08.SCR"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("TOD08.SCR")));
  EXPECT_EQ(dir.Read("real.scr"), "new");
}

TEST(WriteWholeFile, ADanglingLinkStaysALinkAndItsFileIsMade) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("levels"));
  // Relative links name their file from their own folder, through a chain of them.
  std::filesystem::create_symlink("levels/TOD08.SCR", dir.File("TOD08.SCR"));
  std::filesystem::create_symlink("real.scr", dir.File("levels/TOD08.SCR"));
  WriteWholeFile(dir.File("TOD08.SCR"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("TOD08.SCR")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("levels/TOD08.SCR")));
  EXPECT_EQ(dir.Read("levels/real.scr"), "new");
  EXPECT_EQ(dir.Read("TOD08.SCR"), "new");
}

TEST(WriteWholeFile, ALoopOfLinksFailsWithAnError) {
  TempDir dir;
  std::filesystem::create_symlink("TOD09.SCR", dir.File("TOD08.SCR"));
  std::filesystem::create_symlink("TOD08.SCR", dir.File("TOD09.SCR"));
  try {
    WriteWholeFile(dir.File("TOD08.SCR"), "new");
    FAIL() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, kErrPathAccess);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("TOD08.SCR")));
}

// Only a regular file or a new name is written: anything else under the name, or at
// the end of its link, stays as it was, and the message names the file and what
// stands there. The game's form gives error 75, as a write-protected file would.
TEST(WriteOutputFile, RefusesEveryTargetThatIsNoFile) {
  for (testing::OddTarget target : testing::kOddTargets) {
    TempDir dir;
    const testing::OddTargetLook look = testing::Look(target);
    if (!testing::MakeOddTarget(dir.File("out"), target)) GTEST_SKIP() << "no device nodes here";
    std::string error;
    EXPECT_FALSE(WriteOutputFile(dir.File("out"), "data", error)) << look.name;
    EXPECT_NE(error.find("cannot write " + dir.File("out") + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(std::string(look.kind) + ", not a regular file"), std::string::npos)
        << error;
    if (look.link) {
      EXPECT_NE(error.find("it leads to "), std::string::npos) << error;
    }
    try {
      WriteWholeFile(dir.File("OUT"), "data");
      ADD_FAILURE() << look.name << " written";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.number, kErrPathAccess) << look.name;
    }
    EXPECT_TRUE(testing::OddTargetIntact(dir.File("out"), target)) << look.name;
    // Nothing else was left beside it.
    EXPECT_EQ(dir.Names().size(), look.link ? 2u : 1u) << look.name;
  }
}

// At start-up every save's temporary file whose program is gone goes, whatever file
// it was for; other names, other programs' and folders stay.
TEST(RemoveStaleSaveTemporaries, RemovesOnlyTheFilesOfGoneSaves) {
  TempDir dir;
  const std::vector<std::string> stale = {".TOD04.SCR.new999999999-0", ".TOD11.SCR.new999999998-3",
                                          ".run.rec.new999999999-1"};
  const std::vector<std::string> kept = {".TOD04.SCR.new1-0", ".TOD04.SCR.newest",
                                         "TOD04.SCR.new999999999-0", ".new999999999-0",
                                         "TOD04.SCR"};
  for (const std::string& name : stale) dir.Write(name, "half a level");
  for (const std::string& name : kept) dir.Write(name, "something else");
  std::filesystem::create_directory(dir.File(".TOD05.SCR.new999999999-1"));
  RemoveStaleSaveTemporaries(dir.path().string());
  for (const std::string& name : stale)
    EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File(".TOD05.SCR.new999999999-1")));
}

// A save killed before it put its new file in place leaves ".TOD04.SCR.new<id>-<n>"
// behind; the next save of that level removes it unless its program still runs.
TEST(WriteWholeFile, RemovesTheTemporaryFilesOfInterruptedSaves) {
  TempDir dir;
  const std::string own = std::to_string(::getpid());
  const std::vector<std::string> stale = {
      ".TOD04.SCR.new999999999-0",  // no program has that id
      ".TOD04.SCR.new" + own + "-7",
  };
  const std::vector<std::string> kept = {
      ".TOD04.SCR.new1-0",          // program 1 always runs: it may be saving
      ".TOD05.SCR.new999999999-0",  // another level's
      ".TOD04.SCR.newest",          // not a name a save makes
      "TOD04.SCR.new999999999-0",
  };
  for (const std::string& name : stale) dir.Write(name, "half a level");
  for (const std::string& name : kept) dir.Write(name, "something else");
  std::filesystem::create_directory(dir.File(".TOD04.SCR.new999999999-1"));  // not a file
  WriteWholeFile(dir.File("TOD04.SCR"), "level");
  EXPECT_EQ(dir.Read("TOD04.SCR"), "level");
  for (const std::string& name : stale)
    EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir.File(name))) << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File(".TOD04.SCR.new999999999-1")));
}

TEST(WriteWholeFile, KeepsThePermissionsOfTheOldFile) {
  TempDir dir;
  dir.Write("TOD02.SCR", "old");
  ::chmod(dir.File("TOD02.SCR").c_str(), 0640);
  WriteWholeFile(dir.File("TOD02.SCR"), "new");
  struct stat st;
  ASSERT_EQ(::stat(dir.File("TOD02.SCR").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(WriteWholeFile, AMissingDirectoryFailsWithAnError) {
  TempDir dir;
  try {
    WriteWholeFile(dir.File("nowhere/TOD01.SCR"), "data");
    FAIL() << "no error";
  } catch (const BasicError& e) {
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
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace qtod
