// Sequential text files: fixed-width line reads, item reads with their errors, item
// writes byte for byte, and the safe close of a written file.
#include "machine/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "machine/errors.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

using testing::TempDir;

// Checks sequential text files through real files in a temporary directory. A TextFile is opened
// for reading or for writing, used, and closed, and its open flag shows whether it can be used.
// Line and item reads share one position and can be mixed, while written items are held back until
// CloseFile puts them on disk. Failures arrive as BasicError, whose number ErrorOf turns into a
// plain value to compare. kBound is the largest file size in bytes that these tests let a read
// accept.
constexpr std::size_t kBound = 4096;

// Gives 0 when op throws nothing, so 0 in an expected value means success. Exceptions of other
// types pass through and fail the test.
int ErrorOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const BasicError& e) {
    return e.number;
  }
  return 0;
}

class TextFileTest : public ::testing::Test {
 protected:
  // Opens a file holding bytes for reading.
  void Open(const std::string& bytes) {
    dir_.Write("file.txt", bytes);
    OpenForReading(f_, dir_.File("file.txt"), kBound);
  }
  // Declared before f_, so f_ is destroyed first, while the directory still exists.
  TempDir dir_;
  TextFile f_;
};

TEST_F(TextFileTest, AMissingFileIsErrorFiftyThree) {
  EXPECT_EQ(ErrorOf([&] { OpenForReading(f_, dir_.File("TOD99.SCR"), kBound); }), kErrFileNotFound);
  EXPECT_FALSE(f_.open);
}

TEST_F(TextFileTest, OddFilesAndFilesOverTheBoundAreErrors) {
  for (testing::OddEntry kind : testing::kOddEntries) {
    testing::MakeOddEntry(dir_.File("TOD01.SCR"), kind);
    EXPECT_EQ(ErrorOf([&] { OpenForReading(f_, dir_.File("TOD01.SCR"), kBound); }), kErrPathAccess)
        << testing::OddName(kind);
    EXPECT_FALSE(f_.open);
  }
  // The bound is inclusive: 4096 bytes open normally, and 4097 are refused with the file left
  // closed.
  dir_.Write("full.txt", std::string(kBound, 'x'));
  OpenForReading(f_, dir_.File("full.txt"), kBound);
  EXPECT_EQ(ReadLine(f_, 2), "xx");
  CloseFile(f_);
  dir_.Write("over.txt", std::string(kBound + 1, 'x'));
  EXPECT_EQ(ErrorOf([&] { OpenForReading(f_, dir_.File("over.txt"), kBound); }), kErrOutOfMemory);
  EXPECT_FALSE(f_.open);
}

TEST_F(TextFileTest, OpensANameWrittenInAnotherCase) {
  dir_.Write("qtodh.dta", "line\r\n");
  OpenForReading(f_, dir_.File("QTODH.DTA"), kBound);
  EXPECT_EQ(ReadLine(f_, 4), "line");
}

TEST_F(TextFileTest, LinesAreCutOrPaddedToTheWidth) {
  // The lines end in CR LF, in a bare LF and in nothing at all. A read takes the whole line even
  // when it returns less: after "Help" the next read starts at "short", not at " page one".
  Open("Help page one\r\nshort\r\n\r\nlone feed\nlast without end");
  EXPECT_EQ(ReadLine(f_, 4), "Help");
  EXPECT_EQ(ReadLine(f_, 8), "short   ");
  EXPECT_EQ(ReadLine(f_, 3), "   ");
  EXPECT_EQ(ReadLine(f_, 9), "lone feed");
  EXPECT_FALSE(AtEndOfFile(f_));
  EXPECT_EQ(ReadLine(f_, 16), "last without end");
  EXPECT_TRUE(AtEndOfFile(f_));
  EXPECT_EQ(ErrorOf([&] { ReadLine(f_, 10); }), kErrInputPastEnd);
}

TEST_F(TextFileTest, EndOfFileComesAfterTheLastLineEnd) {
  Open("a\r\nb\r\n");
  EXPECT_FALSE(AtEndOfFile(f_));
  ReadLine(f_, 1);
  EXPECT_FALSE(AtEndOfFile(f_));
  ReadLine(f_, 1);
  // The end is reached once the last line end has been taken; no empty line is counted after it.
  EXPECT_TRUE(AtEndOfFile(f_));
}

TEST_F(TextFileTest, AnEmptyFileIsAtItsEnd) {
  Open("");
  EXPECT_TRUE(AtEndOfFile(f_));
  EXPECT_EQ(ErrorOf([&] { ReadTextItem(f_); }), kErrInputPastEnd);
}

TEST_F(TextFileTest, AnOldEndOfFileMarkIsNotALine) {
  // Character 1A is the DOS end-of-file mark, so it must neither count as data nor keep
  // AtEndOfFile false.
  Open("\"....\"\r\n\x1A");
  EXPECT_EQ(ReadTextItem(f_), "....");
  EXPECT_TRUE(AtEndOfFile(f_));
}

TEST_F(TextFileTest, QuotedItemsLoseTheirQuotesAndKeepTheirBlanks) {
  // A comma inside quotes belongs to the item. Blanks before the opening quote and between the
  // closing quote and the comma are dropped, and a pair of quotes alone is an empty item, not the
  // end of the file.
  Open("\"..!@ ,#\"\r\n  \" x \" , next\r\n\"\"\r\n");
  EXPECT_EQ(ReadTextItem(f_), "..!@ ,#");
  EXPECT_EQ(ReadTextItem(f_), " x ");
  EXPECT_EQ(ReadTextItem(f_), "next");
  EXPECT_EQ(ReadTextItem(f_), "");
  EXPECT_TRUE(AtEndOfFile(f_));
}

TEST_F(TextFileTest, UnquotedItemsRunToACommaOrLineEndWithoutOuterBlanks) {
  // The items end in turn at a comma, a CR LF, a bare LF and the end of the file.
  Open("  ..!! ,@@@\r\n....\nlast");
  EXPECT_EQ(ReadTextItem(f_), "..!!");
  EXPECT_EQ(ReadTextItem(f_), "@@@");
  EXPECT_EQ(ReadTextItem(f_), "....");
  EXPECT_EQ(ReadTextItem(f_), "last");
  EXPECT_EQ(ErrorOf([&] { ReadTextItem(f_); }), kErrInputPastEnd);
}

TEST_F(TextFileTest, ALineOfThreeCommaFourIsTwoIntegers) {
  Open("3,4\r\n12,7\r\n-1\r\n");
  EXPECT_EQ(ReadIntegerItem(f_), 3);
  EXPECT_EQ(ReadIntegerItem(f_), 4);
  EXPECT_EQ(ReadIntegerItem(f_), 12);
  EXPECT_EQ(ReadIntegerItem(f_), 7);
  EXPECT_FALSE(AtEndOfFile(f_));
  EXPECT_EQ(ReadIntegerItem(f_), -1);
  EXPECT_TRUE(AtEndOfFile(f_));
  EXPECT_EQ(ErrorOf([&] { ReadIntegerItem(f_); }), kErrInputPastEnd);
}

TEST_F(TextFileTest, IntegerItemErrors) {
  struct Case {
    const char* bytes;
    int error;
  };
  // Integers cover the signed 16-bit range, -32768 to 32767. An empty line is a type mismatch,
  // whereas an empty file is a read past the end. Digits in quotes and a leading plus are
  // accepted, and a number of twenty digits is an overflow rather than a wrapped value.
  const Case cases[] = {{"abc\r\n", kErrTypeMismatch},
                        {"12x\r\n", kErrTypeMismatch},
                        {"\r\n", kErrTypeMismatch},
                        {"-\r\n", kErrTypeMismatch},
                        {"\"7\"\r\n", 0},
                        {" +32767 \r\n", 0},
                        {"-32768\r\n", 0},
                        {"32768\r\n", kErrOverflow},
                        {"-32769\r\n", kErrOverflow},
                        {"99999999999999999999\r\n", kErrOverflow},
                        {"", kErrInputPastEnd}};
  for (const Case& c : cases) {
    // A new TextFile for each case keeps a failed read from touching the next one.
    TextFile f;
    dir_.Write("n.txt", c.bytes);
    OpenForReading(f, dir_.File("n.txt"), kBound);
    EXPECT_EQ(ErrorOf([&] { ReadIntegerItem(f); }), c.error) << c.bytes;
  }
}

TEST_F(TextFileTest, ReadsContinueWhereThePreviousOneStopped) {
  Open("\"row\"\r\n5,6\r\nrest of line\r\n");
  EXPECT_EQ(ReadTextItem(f_), "row");
  EXPECT_EQ(ReadIntegerItem(f_), 5);
  EXPECT_EQ(ReadIntegerItem(f_), 6);
  // Reading the 6 also took its line end; otherwise this would return the empty remainder of that
  // line, padded with blanks.
  EXPECT_EQ(ReadLine(f_, 12), "rest of line");
}

TEST_F(TextFileTest, WritesAreByteExactWithCrLf) {
  OpenForWriting(f_, dir_.File("TOD00.SCR"));
  // Each call writes one line: strings in quotes, numbers bare, commas without blanks between
  // them, and CR LF at the end.
  WriteItems(f_, {"..!@"});
  WriteItems(f_, {12, 7});
  WriteItems(f_, {0, 0});
  WriteItems(f_, {-1});
  WriteItems(f_, {"a", 5L, "b"});
  // Nothing reaches the disk before the close.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("TOD00.SCR")));
  CloseFile(f_);
  EXPECT_FALSE(f_.open);
  EXPECT_EQ(dir_.Read("TOD00.SCR"), "\"..!@\"\r\n12,7\r\n0,0\r\n-1\r\n\"a\",5,\"b\"\r\n");
}

TEST_F(TextFileTest, WrittenItemsReadBack) {
  OpenForWriting(f_, dir_.File("round.txt"));
  WriteItems(f_, {"@..#"});
  WriteItems(f_, {-32768, 32767});
  CloseFile(f_);
  OpenForReading(f_, dir_.File("round.txt"), kBound);
  EXPECT_EQ(ReadTextItem(f_), "@..#");
  EXPECT_EQ(ReadIntegerItem(f_), -32768);
  EXPECT_EQ(ReadIntegerItem(f_), 32767);
  EXPECT_TRUE(AtEndOfFile(f_));
  CloseFile(f_);
}

TEST_F(TextFileTest, AFailedCloseLeavesTheOldFile) {
  dir_.Write("TOD04.SCR", "old level");
  // Opening for writing does not notice the missing directory; the error comes from CloseFile,
  // which still marks the file closed.
  OpenForWriting(f_, dir_.File("nowhere/TOD04.SCR"));
  WriteItems(f_, {"new"});
  EXPECT_NE(ErrorOf([&] { CloseFile(f_); }), 0);
  EXPECT_FALSE(f_.open);
  EXPECT_EQ(dir_.Read("TOD04.SCR"), "old level");
}

TEST_F(TextFileTest, WrongModeAndClosedFileAreErrors) {
  OpenForWriting(f_, dir_.File("w.txt"));
  // An open file used in the wrong direction is a mode error, while a closed one is a bad file
  // number whatever the call.
  EXPECT_EQ(ErrorOf([&] { ReadLine(f_, 1); }), kErrBadFileMode);
  CloseFile(f_);
  EXPECT_EQ(ErrorOf([&] { ReadTextItem(f_); }), kErrBadFileNumber);
  EXPECT_EQ(ErrorOf([&] { WriteItems(f_, {1}); }), kErrBadFileNumber);
  Open("x\r\n");
  EXPECT_EQ(ErrorOf([&] { WriteItems(f_, {1}); }), kErrBadFileMode);
}

}  // namespace
}  // namespace qtod
