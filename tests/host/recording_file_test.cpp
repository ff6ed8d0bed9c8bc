// The recording's text form: a full recording comes back as it was written, and
// every kind of damage is refused with the number of the line that holds it.
#include "host/recording_file.h"

#include <gtest/gtest.h>

namespace qtod {
namespace {

// Checks that FormatRecording and ParseRecording are each other's inverse, and that the parser
// refuses damaged text with the number of the bad line. One sample recording serves most of the
// tests: it is written out, then read back as it is, with one line replaced, cut short, or with
// other line ends. The header comes first, then the events in the order of their call counts, then
// the end count, and the line numbers expected below depend on that layout. DigestBytes, which
// tells whether bytes have changed, is checked by itself.
Recording SampleRecording() {
  Recording rec;
  rec.programVersion = "Quarrytod - Version 1.1";
  rec.seedSeconds = 45296;
  rec.commandTail = "/L05 EXTRA WORDS";
  rec.startFlags = 0x20;
  // The value holds blanks, so a setting's value has to be read to the end of its line and not
  // just to the next blank.
  rec.settings = {{"arrows", "keypad"}, {"pace", "9.5 cells a second"}};
  // One name has a blank in it, and the last file is noted as absent, with no digest or size
  // given.
  rec.files = {{"TOD00.SCR", true, 0x0123456789abcdefull, 1681},
               {"my level.SCR", true, 7, 0},
               {"TOD07.SCR", false}};
  // Call counts may repeat but not fall: two keys share call 3. The clock's value has more digits
  // than a short decimal form keeps, so it comes back equal only if it is written in full
  // precision.
  rec.events = {{RecordedEvent::Kind::Key, 3, 'p', 0x19},
                {RecordedEvent::Kind::Key, 3, 0, 0x48},
                {RecordedEvent::Kind::Flags, 10, 0, 0xA0},
                {RecordedEvent::Kind::Clock, 12, 0, 0, 1234.5678901234567},
                {RecordedEvent::Kind::Close, 99, 0, 0}};
  // Equal to the last event's count, the lowest end count that fits; a smaller one, such as 50, is
  // refused.
  rec.totalCalls = 99;
  return rec;
}

TEST(RecordingFile, RoundTripKeepsEveryField) {
  Recording rec = SampleRecording();
  // The length 7 is given because the text holds a NUL, where a plain literal would stop. Its CR
  // and LF must not break the recording's own lines. The second save has no original kept, which
  // is told apart from an original that is empty.
  rec.saves = {{"TOD00.SCR", 0xfeedull, 9, true, std::string("old\0\xff\r\n", 7)},
               {"TOD07.SCR", 0xbeefull, 1863, false, ""}};
  const std::string text = FormatRecording(rec);
  // rfind from position 0 can match only at the start, so this tests the first line without
  // searching the rest.
  EXPECT_EQ(text.rfind("quarrytod-recording 1\n", 0), 0u);
  Recording back;
  std::string error;
  ASSERT_TRUE(ParseRecording(text, back, error)) << error;
  EXPECT_EQ(back.programVersion, rec.programVersion);
  EXPECT_EQ(back.seedSeconds, rec.seedSeconds);
  EXPECT_EQ(back.commandTail, rec.commandTail);
  EXPECT_EQ(back.startFlags, rec.startFlags);
  ASSERT_EQ(back.settings.size(), 2u);
  EXPECT_EQ(back.settings[1].value, "9.5 cells a second");
  ASSERT_EQ(back.files.size(), 3u);
  EXPECT_FALSE(back.files[2].present);
  EXPECT_EQ(back.files[2].name, "TOD07.SCR");
  EXPECT_EQ(back.files[0].digest, rec.files[0].digest);
  EXPECT_EQ(back.files[0].size, 1681u);
  EXPECT_EQ(back.files[1].name, "my level.SCR");
  ASSERT_EQ(back.saves.size(), 2u);
  EXPECT_EQ(back.saves[0].original, rec.saves[0].original);
  EXPECT_EQ(back.saves[0].digest, 0xfeedull);
  EXPECT_FALSE(back.saves[1].originalKept);
  EXPECT_EQ(back.saves[1].size, 1863u);
  ASSERT_EQ(back.events.size(), rec.events.size());
  for (std::size_t i = 0; i < rec.events.size(); ++i) {
    EXPECT_EQ(back.events[i].kind, rec.events[i].kind);
    EXPECT_EQ(back.events[i].call, rec.events[i].call);
    EXPECT_EQ(back.events[i].ch, rec.events[i].ch);
    EXPECT_EQ(back.events[i].scan, rec.events[i].scan);
    // Compared exactly, not nearly: a replay needs the very same clock value.
    EXPECT_EQ(back.events[i].ms, rec.events[i].ms);
  }
  EXPECT_EQ(back.totalCalls, 99u);
  // Writing the result again also catches a difference in fields not compared one by one above.
  EXPECT_EQ(FormatRecording(back), text);
}

TEST(RecordingFile, EmptyTailAndNoEventsRoundTrip) {
  // All but the end count is left at its default, so the tail's line has nothing after its keyword
  // and the end follows the event heading directly.
  Recording rec;
  rec.totalCalls = 5;
  Recording back;
  std::string error;
  ASSERT_TRUE(ParseRecording(FormatRecording(rec), back, error)) << error;
  EXPECT_EQ(back.commandTail, "");
  EXPECT_TRUE(back.events.empty());
}

// Each damage replaces one line of the sample (or cuts the text) and names the line.
TEST(RecordingFile, DamageNamesItsLine) {
  // The sample makes 17 lines: format, program, seed, tail and flags are 1 to 5, settings 6 and 7,
  // files 8 to 10, the event heading 11, events 12 to 16, and the end 17. Adding a setting, file
  // or event to it shifts the numbers below.
  const std::string good = FormatRecording(SampleRecording());
  // Lines count from 1. The old line end stays, because the rest is taken from the '\n' onwards.
  // `n` must be a line that exists: past the last one, find gives npos, and adding 1 wraps the
  // search round to the start.
  auto replaceLine = [&](int n, const std::string& with) {
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) start = good.find('\n', start) + 1;
    std::size_t end = good.find('\n', start);
    return good.substr(0, start) + with + good.substr(end);
  };
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"", "line 1: cut short"},
      {replaceLine(1, "something else 1"), "line 1: not a Quarrytod recording"},
      {replaceLine(1, "quarrytod-recording 7"), "line 1: format version 7"},
      {replaceLine(3, "seed 99999"), "line 3: a damaged header line"},
      {replaceLine(5, "flags x"), "line 5: a damaged header line"},
      {replaceLine(8, "file zz 1 TOD00.SCR"), "line 8: a damaged header line"},
      {replaceLine(8, "volume 7"), "line 8: a damaged header line"},
      {replaceLine(8, "saved 1 2 xabc TOD00.SCR"), "line 8: a damaged header line"},
      {replaceLine(12, "3 key 300 1"), "line 12: a damaged event line"},
      {replaceLine(13, "2 key 0 72"), "line 13: a damaged event line"},  // goes back in time
      {replaceLine(15, "12 clock -5"), "line 15: a damaged event line"},
      {replaceLine(16, "99 close now"), "line 16: a damaged event line"},
      {replaceLine(17, "end 50"), "line 17: a damaged end line"},  // before the last event
      {good.substr(0, good.size() - 1), "line 17: cut short (no line end)"},
      {good.substr(0, good.find("99 close")), "line 16: cut short (no end line)"},
      {good + "1 key 0 0\n", "line 18: text after the end line"},
      // Counts no run reaches: more calls without an event than the recorder lets
      // pass, before the first event, between two, or before the end.
      {replaceLine(12, "4100 key 112 25"), "line 12: the call count 4100 lies further"},
      {replaceLine(15, "8000 clock 1234.5"), "line 15: the call count 8000 lies further"},
      {replaceLine(17, "end 18446744073709551615"),
       "line 17: the end count 18446744073709551615 lies further after the last event"},
  };
  for (const Case& c : cases) {
    Recording rec;
    std::string error;
    EXPECT_FALSE(ParseRecording(c.text, rec, error)) << c.expected;
    // Only a part of the message is looked for, so the wording after it may change freely.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

// A recording carried through a system that ends its lines with CR LF reads the
// same, also when it went through two of them and every line end is CR CR LF.
TEST(RecordingFile, CarriageReturnsBeforeTheLineEndsAreNoPartOfTheLines) {
  const std::string good = FormatRecording(SampleRecording());
  for (const std::string lineEnd : {"\r\n", "\r\r\n"}) {
    std::string carried;
    // Only the line ends are exchanged, so any difference after parsing comes from the carriage
    // returns.
    for (char c : good) carried += c == '\n' ? lineEnd : std::string(1, c);
    Recording back;
    std::string error;
    ASSERT_TRUE(ParseRecording(carried, back, error)) << error;
    EXPECT_EQ(back.commandTail, "/L05 EXTRA WORDS");
    EXPECT_EQ(back.files[1].name, "my level.SCR");
    // Written again, the recording has plain LF ends, so nothing of the detour stays in the
    // fields.
    EXPECT_EQ(FormatRecording(back), good);
  }
}

TEST(RecordingFile, DigestTellsOneChangedByte) {
  EXPECT_NE(DigestBytes("TOD00"), DigestBytes("TOD01"));
  // A single zero byte must count as content. It is built by count because a literal turned into a
  // string would end at the NUL and be empty.
  EXPECT_NE(DigestBytes(""), DigestBytes(std::string(1, '\0')));
  EXPECT_EQ(DigestBytes("level"), DigestBytes(std::string("level")));
}

}  // namespace
}  // namespace qtod
