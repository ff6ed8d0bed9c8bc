// The host options, the command-line tail and the key timeline's syntax.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/timeline.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

// Follows the program's arguments to the settings and the timed input of a run. ParseHostOptions
// fills a HostOptions, or returns false with a message, and gathers the words that are no options
// into the command tail. A timeline, typed after --keys or read from a keys file, stays plain text
// in `keys`, though its syntax is already checked there. ParseTimeline later turns that text into
// a list of events, while NextTimelineEvent yields them one by one from a reader that holds the
// place.
TEST(HostOptions, GoodOptionsAndTheTail) {
  HostOptions o;
  std::string error;
  // Both ways of giving a value are mixed here, "--time 07:30:15" and "--keys=ab{ESC}". The two
  // words left over, "/l05" and "extra", stand apart in the arguments but meet in the tail with
  // one blank between them.
  ASSERT_TRUE(ParseHostOptions(
      {"--headless", "/l05", "--time", "07:30:15", "--keys=ab{ESC}", "--wav", "out.wav", "extra"},
      o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.timeOfDay, "07:30:15");
  EXPECT_EQ(o.keys, "ab{ESC}");
  EXPECT_EQ(o.wavFile, "out.wav");
  EXPECT_EQ(o.commandTail, "/L05 EXTRA");

  // The same `o` goes in again on purpose: headless was on and the time was 07:30:15, so finding
  // them off and 12:00:00 shows that a parse starts from the defaults and not from what the last
  // one left.
  ASSERT_TRUE(ParseHostOptions({"--scale", "3", "--aspect", "--fullscreen"}, o, error)) << error;
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.aspect);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.timeOfDay, "12:00:00");
  EXPECT_EQ(o.commandTail, "");

  // A lone "--" ends the options, so a word after it reaches the tail even when it begins with
  // dashes. The "--" itself is dropped.
  ASSERT_TRUE(ParseHostOptions({"--", "--not-ours"}, o, error)) << error;
  EXPECT_EQ(o.commandTail, "--NOT-OURS");

  // An option's value is kept as given, blank and lower case included; only the tail is
  // upper-cased.
  ASSERT_TRUE(ParseHostOptions({"--data", "my levels", "/a"}, o, error)) << error;
  EXPECT_EQ(o.dataDir, "my levels");
  EXPECT_EQ(o.commandTail, "/A");
  ASSERT_TRUE(ParseHostOptions({"--data=/srv/qtod"}, o, error)) << error;
  EXPECT_EQ(o.dataDir, "/srv/qtod");
}

// StartFolderPath joins the start folder and a relative name with one slash. An empty start
// folder, an absolute name and an empty name each give the name back unchanged.
TEST(HostOptions, FilesNamedRelativelyAreTakenFromTheStartFolder) {
  HostOptions o;
  EXPECT_EQ(StartFolderPath(o, "shot.png"), "shot.png");  // the run directory is the start
  o.startFolder = "/home/p/work";
  EXPECT_EQ(StartFolderPath(o, "shot.png"), "/home/p/work/shot.png");
  EXPECT_EQ(StartFolderPath(o, "out/state.json"), "/home/p/work/out/state.json");
  EXPECT_EQ(StartFolderPath(o, "/tmp/a.wav"), "/tmp/a.wav");
  EXPECT_EQ(StartFolderPath(o, ""), "");  // no file named stays none

  // The four names are rewritten in place. /abs/run.rec is among them to show that an absolute
  // name passes through the same call untouched.
  o.wavFile = "run.wav";
  o.recordFile = "/abs/run.rec";
  o.replayFile = "old.rec";
  o.stateAtExit = "end.json";
  TakeFilesFromStartFolder(o);
  EXPECT_EQ(o.wavFile, "/home/p/work/run.wav");
  EXPECT_EQ(o.recordFile, "/abs/run.rec");
  EXPECT_EQ(o.replayFile, "/home/p/work/old.rec");
  EXPECT_EQ(o.stateAtExit, "/home/p/work/end.json");
}

// Blanks go from the front of the whole tail, not just of one word: "" and " " before "/l5" leave
// no gap, so the result starts with the slash.
TEST(HostOptions, CommandTailDropsLeadingBlanksAndUpperCasesLetters) {
  EXPECT_EQ(FormCommandTail({"  /a", "x?b"}), "/A X?B");
  EXPECT_EQ(FormCommandTail({"", " ", "/l5"}), "/L5");
  EXPECT_EQ(FormCommandTail({}), "");
  EXPECT_EQ(FormCommandTail({"\xe9t\xe9"}), "\xe9T\xe9");  // only a to z change
}

TEST(HostOptions, BadOptionsAndTimelinesAreRefusedWithAMessage) {
  // Timeline rows carry --headless so that the timeline itself is what gets refused; without it
  // "--keys a" already fails, as its own row shows. A row needs at least one argument, because
  // args.back() labels the failures below.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--headless", "--time", "25:00:00"},
      {"--headless", "--time", "1:2:3"},
      {"--headless", "--time"},
      {"--scale", "0"},
      {"--scale", "11"},
      {"--scale", "2x"},
      {"--headless=1"},
      {"--headless", "--keys", "{NOPE}"},
      {"--headless", "--keys", "abc{ESC"},
      {"--headless", "--keys", "{WAIT x}"},
      {"--headless", "--keys", "{WAIT -5}"},
      {"--headless", "--keys", "{WAIT}"},
      {"--headless", "--keys", "{SHOT}"},
      {"--headless", "--keys", "{F13}"},
      {"--headless", "--keys", "{KP\xb2}"},  // a byte above 127 is no digit
      {"--headless", "--keys-file", "/nonexistent/keys.txt"},
      {"--keys", "a"},  // timelines drive the headless machine only
      {"--wav", "x.wav"},
      {"--data"},
      {"--data="},
  };
  // Options and message are new for each row, so text left by an earlier refusal cannot pass for
  // this one's.
  for (const auto& args : bad) {
    HostOptions o;
    std::string error;
    EXPECT_FALSE(ParseHostOptions(args, o, error)) << args.back();
    EXPECT_FALSE(error.empty()) << args.back();
  }
}

TEST(HostOptions, KeysFileIsReadAsATimeline) {
  testing::TempDir dir;
  dir.Write("keys.txt", "p{WAIT 100}\n{ESC}\n");
  HostOptions o;
  std::string error;
  // The contents of the file, not its name, end up in o.keys, which is why the parser below can be
  // given that field directly.
  ASSERT_TRUE(ParseHostOptions({"--headless", "--keys-file", dir.File("keys.txt")}, o, error))
      << error;
  std::vector<TimelineEvent> events;
  ASSERT_TRUE(ParseTimeline(o.keys, events, error)) << error;
  ASSERT_EQ(events.size(), 2u);  // line breaks only lay the timeline out
  EXPECT_EQ(events[1].physical, PhysicalKey::Escape);
  EXPECT_DOUBLE_EQ(events[1].atMs, 100.0);
}

// What the one who runs the program sees for an odd keys file: a message and no run.
TEST(HostOptions, OddKeysFilesAreRefusedWithAMessage) {
  // The lambdas below hold `dir` by reference, so it has to be declared before them and outlive
  // the loop that calls them.
  testing::TempDir dir;
  struct Case {
    std::string what;
    std::function<void()> make;
    std::string message;
  };
  // The oversized file is all line breaks, which a timeline may hold in any number, so its size
  // alone gets it refused. In "p{WAIT 10" the open brace is the second character, hence position
  // 2, counted from 1.
  std::vector<Case> cases = {
      {"one byte over the bound",
       [&] { dir.Write("keys.txt", std::string(kTimelineFileBound + 1, '\n')); },
       "is larger than 16 MB"},
      {"cut off inside a command", [&] { dir.Write("keys.txt", "p{WAIT 10"); },
       "unclosed '{' at position 2"},
  };
  // `kind` is captured by value since make() runs only after this loop has ended, when a reference
  // to the loop variable would dangle.
  for (testing::OddEntry kind : testing::kOddEntries) {
    cases.push_back({testing::OddName(kind),
                     [&, kind] { testing::MakeOddEntry(dir.File("keys.txt"), kind); },
                     "cannot read the keys file"});
  }
  // All cases share one file name. It is removed at the end of each round, so the next make()
  // finds the name free.
  for (const Case& c : cases) {
    c.make();
    HostOptions o;
    std::string error;
    EXPECT_FALSE(ParseHostOptions({"--headless", "--keys-file", dir.File("keys.txt")}, o, error))
        << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    std::filesystem::remove_all(dir.File("keys.txt"));
  }
  // At the bound the file is taken.
  dir.Write("keys.txt", std::string(kTimelineFileBound - 5, '\n') + "{ESC}");
  HostOptions o;
  std::string error;
  ASSERT_TRUE(ParseHostOptions({"--headless", "--keys-file", dir.File("keys.txt")}, o, error))
      << error;
  // The five characters of {ESC} bring the text to exactly the bound. The line breaks are counted
  // too, so `keys` holds the file whole and untrimmed.
  EXPECT_EQ(o.keys.size(), kTimelineFileBound);
}

TEST(HostOptions, HelpStopsTheParsingAndLeavesTheEndToTheCaller) {
  HostOptions o;
  std::string error;
  // --bogus would be refused by itself, yet the parse succeeds, because nothing after --help is
  // looked at. The flag is all the caller gets to act on.
  ASSERT_TRUE(ParseHostOptions({"--scale", "2", "--help", "--bogus"}, o, error)) << error;
  EXPECT_TRUE(o.showHelp);
  EXPECT_NE(HostOptionsHelp().find("--keys-file FILE"), std::string_view::npos);
  ASSERT_TRUE(ParseHostOptions({"--scale", "2"}, o, error)) << error;
  EXPECT_FALSE(o.showHelp);
}

// The headless machine reads its timeline as it plays, one event at a time; the
// waits before an event give its time, and those after the last event none.
TEST(Timeline, ReadOneEventAtATime) {
  // Traced through: a and b at 0, the wait of 5 puts KP3 and the shot at 5, then 7 and 1 more put
  // the brace, written "{{", at 13. The line end between them yields no event.
  const std::string text = "ab{WAIT 5}{KP3}\r\n{SHOT x.png}{WAIT 7}{WAIT 1}{{{WAIT 9}";
  using K = TimelineEvent::Kind;
  struct Expected {
    K kind;
    uint8_t ch;
    double atMs;
  };
  const Expected expected[] = {
      {K::Key, 'a', 0}, {K::Key, 'b', 0}, {K::Physical, 0, 5}, {K::Shot, 0, 5}, {K::Key, '{', 13}};
  // The reader carries the place in the text and the waits summed so far, so each call must be
  // given the same text. `ev` is reused as well: the character 0 expected after 'b' shows that an
  // event clears the previous one's key.
  TimelineReader reader;
  TimelineEvent ev;
  std::string error;
  for (const Expected& e : expected) {
    ASSERT_EQ(NextTimelineEvent(text, reader, ev, error), TimelineStep::Event);
    EXPECT_EQ(ev.kind, e.kind);
    EXPECT_EQ(ev.key.ch, e.ch);
    EXPECT_DOUBLE_EQ(ev.atMs, e.atMs);
  }
  // Asking again after the end is harmless and gives End again.
  EXPECT_EQ(NextTimelineEvent(text, reader, ev, error), TimelineStep::End);
  EXPECT_EQ(NextTimelineEvent(text, reader, ev, error), TimelineStep::End);
  // Starts at a time no event can have, so the 13 must have been set by CheckTimeline. The closing
  // {WAIT 9} does not make it 22.
  double last = -1;
  ASSERT_TRUE(CheckTimeline(text, error, &last));
  EXPECT_DOUBLE_EQ(last, 13.0);
  // A new text needs a new reader. The fault shows only once the reader gets to it, so x is still
  // delivered first.
  TimelineReader bad;
  EXPECT_EQ(NextTimelineEvent("x{NOPE}", bad, ev, error), TimelineStep::Event);
  EXPECT_EQ(NextTimelineEvent("x{NOPE}", bad, ev, error), TimelineStep::Fault);
  EXPECT_NE(error.find("unknown key name in {NOPE} at position 2"), std::string::npos) << error;
}

TEST(Timeline, NamedKeysWaitsAndCommands) {
  std::vector<TimelineEvent> ev;
  std::string error;
  // Command and key names are read in any case, as {wait 100} and {Space} show. Waits make no
  // events and "{{" makes one, which leaves eight.
  ASSERT_TRUE(ParseTimeline(
      "a{{{wait 100}{Space}{KP7}{WAIT 50}{F10}{SHOT s.png}{STATE j.json}{CLOSE}", ev, error))
      << error;
  ASSERT_EQ(ev.size(), 8u);
  using K = TimelineEvent::Kind;
  EXPECT_EQ(ev[0].key.ch, 'a');
  EXPECT_EQ(ev[0].key.scan, 0x1E);
  EXPECT_EQ(ev[1].key.ch, '{');
  EXPECT_DOUBLE_EQ(ev[1].atMs, 0.0);
  // Named keys are the physical keys, which type what the key map says.
  EXPECT_EQ(ev[2].kind, K::Physical);
  EXPECT_EQ(ev[2].physical, PhysicalKey::Space);
  EXPECT_DOUBLE_EQ(ev[2].atMs, 100.0);
  EXPECT_EQ(ev[3].physical, KeypadKey(7));
  EXPECT_EQ(ev[4].physical, FunctionKey(10));
  EXPECT_DOUBLE_EQ(ev[4].atMs, 150.0);  // waits add up
  EXPECT_EQ(ev[5].kind, K::Shot);
  EXPECT_EQ(ev[5].file, "s.png");
  EXPECT_EQ(ev[6].kind, K::State);
  EXPECT_EQ(ev[6].file, "j.json");
  EXPECT_EQ(ev[7].kind, K::Close);
}

TEST(Timeline, TypedCharactersGetPcScanCodes) {
  struct Case {
    char c;
    uint8_t scan;
  };
  // A character and its shifted partner sit on one key, so '1' and '!' share scan code 0x02 and
  // differ only in the character, which is passed on as it came.
  const Case cases[] = {{'q', 0x10}, {'Q', 0x10}, {'1', 0x02},    {'!', 0x02},
                        {'0', 0x0B}, {'z', 0x2C}, {'/', 0x35},    {'?', 0x35},
                        {' ', 0x39}, {'.', 0x34}, {'\x1b', 0x01}, {'\r', 0x1C}};
  for (const Case& c : cases) {
    KeyStroke k = KeyStrokeForChar(static_cast<uint8_t>(c.c));
    EXPECT_EQ(k.ch, static_cast<uint8_t>(c.c));
    EXPECT_EQ(k.scan, c.scan) << c.c;
  }
}

}  // namespace
}  // namespace qtod
