// The music-string player: pitches, lengths, tempo, the 7/8 sounding, settings
// carried from string to string, the background queue and the beep.
#include "machine/sound.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/quiet_host.h"

namespace qtod {
namespace {

// Checks the music player from the bottom up: pitches, then strings parsed into notes, then notes
// queued on a Machine. ParseMusicString takes its MusicState by reference, so the tempo, length,
// octave and background mode left by one string shape the next. PlayMusicString lays the notes end
// to end in noteQueue on the machine's clock, moves musicEndMs and, in foreground mode, waits
// until they are over. RecordingBackend moves nowMs instead of sleeping, so times can be compared
// exactly and cost no real time.
TEST(PitchFrequency, OctaveSixTableAndHalvingBelow) {
  const int six[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
  for (int s = 0; s < 12; ++s) EXPECT_EQ(PitchFrequency(6, s), six[s]);
  EXPECT_EQ(PitchFrequency(5, 0), 2093);
  EXPECT_EQ(PitchFrequency(4, 0), 1047);
  EXPECT_EQ(PitchFrequency(3, 9), 880);
  EXPECT_EQ(PitchFrequency(0, 0), 65);    // 4186 / 64 = 65.4
  EXPECT_EQ(PitchFrequency(0, 11), 123);  // 7902 / 64 = 123.5
}

TEST(PitchFrequency, SemitonesOutsideTheOctaveMoveToTheNeighbour) {
  EXPECT_EQ(PitchFrequency(3, 12), PitchFrequency(4, 0));
  EXPECT_EQ(PitchFrequency(4, -1), PitchFrequency(3, 11));
  // Past either end of the table the same doubling and halving goes on: 2 * 4186 = 8372, and 7902
  // / 128 = 61.7 rounds to 62.
  EXPECT_EQ(PitchFrequency(6, 12), 8372);
  EXPECT_EQ(PitchFrequency(0, -1), 62);
}

TEST(ParseMusicString, NotesHaveTheirPitchLengthAndSevenEighthsSounding) {
  MusicState state;
  auto notes = ParseMusicString(state, "t160 l16 o3 a >d+");
  ASSERT_EQ(notes.size(), 2u);
  // A tempo counts quarter notes per minute, so a whole note lasts 4 * 60000 / tempo ms, and the
  // length divides that again.
  const double slot = 240000.0 / (16 * 160);  // 93.75 ms
  EXPECT_EQ(notes[0].frequency, 880);
  EXPECT_DOUBLE_EQ(notes[0].startMs, 0);
  EXPECT_DOUBLE_EQ(notes[0].totalMs, slot);
  EXPECT_DOUBLE_EQ(notes[0].soundMs, slot * 7 / 8);
  // The > lifts octave 3 to 4 before the note is read, and d+ is semitone 3 counted from c = 0.
  EXPECT_EQ(notes[1].frequency, PitchFrequency(4, 3));
  EXPECT_DOUBLE_EQ(notes[1].startMs, slot);
  EXPECT_EQ(state.tempo, 160);
  EXPECT_EQ(state.length, 16);
  EXPECT_EQ(state.octave, 4);
}

TEST(ParseMusicString, SharpsFlatsAndTheirOctaveCrossings) {
  struct Case {
    const char* text;
    int frequency;
  };
  // An accidental may leave the octave: o4 b+ is semitone 12 of octave 4, which is c of octave 5
  // at 2093. Letter case and a blank between o and its number make no difference.
  const Case cases[] = {
      {"o4 c", 1047},  {"O4C#", 1109},  {"o4 c+", 1109},
      {"o4 d-", 1109}, {"o4 b+", 2093}, {"o4 c-", PitchFrequency(3, 11)},
      {"o4 e+", 1397}, {"o6 b+", 8372}, {"o0 c-", 62},
      {"O3 A", 880},   {"o 3 a", 880},
  };
  for (const Case& c : cases) {
    MusicState state;
    auto notes = ParseMusicString(state, c.text);
    ASSERT_EQ(notes.size(), 1u) << c.text;
    EXPECT_EQ(notes[0].frequency, c.frequency) << c.text;
  }
}

TEST(ParseMusicString, TempoAndLengthSetTheDuration) {
  struct Case {
    const char* text;
    double totalMs;
  };
  // For example t120 l4 gives 240000 / (4 * 120) = 500 ms.
  const Case cases[] = {{"t120 l4 c", 500},
                        {"t120 l1 c", 2000},
                        {"t255 l64 c", 240000.0 / (64 * 255)},
                        {"t32 l1 c", 7500},
                        {"t160 l2 c", 750}};
  for (const Case& c : cases) {
    MusicState state;
    auto notes = ParseMusicString(state, c.text);
    ASSERT_EQ(notes.size(), 1u) << c.text;
    EXPECT_DOUBLE_EQ(notes[0].totalMs, c.totalMs) << c.text;
    EXPECT_DOUBLE_EQ(notes[0].soundMs, c.totalMs * 7 / 8) << c.text;
  }
}

TEST(ParseMusicString, RestsAreSilentAndTakeTheirOwnLength) {
  MusicState state;
  auto notes = ParseMusicString(state, "t160 l16 o5 c p64 c");
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[1].frequency, 0);
  EXPECT_DOUBLE_EQ(notes[1].soundMs, 0);
  // The rest uses its own 64, not the l16 in force, and lasts 23.4375 ms. It makes no sound but
  // still pushes the next note back, to 93.75 + 23.4375 ms.
  EXPECT_DOUBLE_EQ(notes[1].totalMs, 240000.0 / (64 * 160));
  EXPECT_DOUBLE_EQ(notes[2].startMs, notes[1].startMs + notes[1].totalMs);
  EXPECT_EQ(notes[2].frequency, 2093);
}

TEST(ParseMusicString, TheExitLadderTuneIsSixNotesOfOnePitchWithFiveRests) {
  MusicState state;
  auto notes = ParseMusicString(state, "t160 l16 o5 c p64 c p64 c p64 c p64 c p64 c");
  ASSERT_EQ(notes.size(), 11u);
  for (std::size_t k = 0; k < notes.size(); ++k) {
    EXPECT_EQ(notes[k].frequency, k % 2 == 0 ? 2093 : 0) << k;
  }
}

TEST(ParseMusicString, OctaveStepsAreHeldAtSixAndZero) {
  MusicState state;
  ParseMusicString(state, "o5 >>>");
  EXPECT_EQ(state.octave, 6);
  ParseMusicString(state, "o1 <<<<");
  EXPECT_EQ(state.octave, 0);
  // The limit holds the octave setting, not the pitch: > at octave 6 changes nothing, so c stays
  // at 4186, while b+ in octave 6 may still reach 8372.
  auto notes = ParseMusicString(state, "o6 > c");
  EXPECT_EQ(notes[0].frequency, 4186);
}

TEST(ParseMusicString, TheOctaveCarriesOverToAStringWithoutOne) {
  MusicState state;
  ParseMusicString(state, "t160 o1 l32 c l16 d l32 c");
  // The same text is parsed twice with only the carried octave differing: 1 from the string before
  // low, 5 from the one before high.
  auto low = ParseMusicString(state, "t160 l64 cdefg");
  ParseMusicString(state, "t160 l16 o5 c p64 c");
  auto high = ParseMusicString(state, "t160 l64 cdefg");
  ASSERT_EQ(low.size(), 5u);
  ASSERT_EQ(high.size(), 5u);
  EXPECT_EQ(low[0].frequency, PitchFrequency(1, 0));
  EXPECT_EQ(high[0].frequency, PitchFrequency(5, 0));
  EXPECT_EQ(high[4].frequency, PitchFrequency(5, 7));
}

TEST(ParseMusicString, BadTokensAndValuesArePassedOver) {
  MusicState state;
  // Values out of range, commands without a number and unknown characters each leave the state as
  // it was, and p0 and a bare p add no rest. Only the c gives a note, at the defaults: 240000 / (4
  // * 120) = 500 ms.
  auto notes = ParseMusicString(state, "t20 l65 o7 p0 p z9 ? c h t l o");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(state.tempo, 120);
  EXPECT_EQ(state.length, 4);
  EXPECT_EQ(state.octave, 4);
  EXPECT_EQ(notes[0].frequency, 1047);
  EXPECT_DOUBLE_EQ(notes[0].totalMs, 500);
  // A number too long for an integer must not wrap round into a tempo that would be accepted.
  auto none = ParseMusicString(state, "t99999999999999999 ++--## 12345");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(state.tempo, 120);
}

TEST(ParseMusicString, BackgroundModeIsSetByMb) {
  MusicState state;
  EXPECT_FALSE(state.background);
  EXPECT_TRUE(ParseMusicString(state, "MB").empty());
  EXPECT_TRUE(state.background);
  ParseMusicString(state, "mf");
  EXPECT_FALSE(state.background);
}

// A backend that records the notes it is given; sleeping advances the clock.
class RecordingBackend : public HostBackend {
 public:
  bool OpenGraphics(Machine&) override { return true; }
  void Pump(Machine&) override {}
  // The clock moves by exactly the time asked for, so a foreground wait ends at a predictable
  // nowMs.
  void Sleep(Machine& m, double ms) override { m.nowMs += ms; }
  void Idle(Machine& m, double ms) override { m.nowMs += ms; }
  int32_t SecondsSinceMidnight() override { return 0; }
  uint8_t HostLockBits() override { return 0; }
  void QueueNote(Machine&, const Note& note) override { notes.push_back(note); }
  std::vector<Note> notes;
};

class MusicQueueTest : public ::testing::Test {
 protected:
  // The machine only points at the backend, which belongs to the fixture; it has to be set before
  // a string is played.
  void SetUp() override { m->host = &backend; }
  std::unique_ptr<Machine> m = std::make_unique<Machine>();
  RecordingBackend backend;
};

TEST_F(MusicQueueTest, BackgroundStringsQueueBehindEachOtherAndReturnAtOnce) {
  PlayMusicString(*m, "MB");
  m->nowMs = 1000;
  PlayMusicString(*m, "t120 l4 o4 c d");  // two notes of 500 ms
  EXPECT_DOUBLE_EQ(m->nowMs, 1000);
  EXPECT_DOUBLE_EQ(m->musicEndMs, 2000);
  m->nowMs = 1200;
  // The start is the later of the clock and musicEndMs, here 2000 rather than 1200. The note then
  // lasts 240000 / (8 * 120) = 250 ms, so the music ends at 2250.
  PlayMusicString(*m, "t120 l8 e");  // 250 ms, after the first string ends
  EXPECT_DOUBLE_EQ(m->nowMs, 1200);
  ASSERT_EQ(m->noteQueue.size(), 3u);
  EXPECT_DOUBLE_EQ(m->noteQueue[0].startMs, 1000);
  EXPECT_DOUBLE_EQ(m->noteQueue[1].startMs, 1500);
  EXPECT_DOUBLE_EQ(m->noteQueue[2].startMs, 2000);
  EXPECT_DOUBLE_EQ(m->musicEndMs, 2250);
  ASSERT_EQ(backend.notes.size(), 3u);
  EXPECT_EQ(backend.notes[2].frequency, PitchFrequency(4, 4));
  EXPECT_DOUBLE_EQ(backend.notes[2].startMs, 2000);
}

TEST_F(MusicQueueTest, AStringAfterTheMusicEndedStartsNow) {
  PlayMusicString(*m, "MB t120 l4 c");
  m->nowMs = 5000;
  // The first note ended at 500, so the old musicEndMs lies in the past and the clock decides the
  // start. Background mode, tempo and length still hold from the first string.
  PlayMusicString(*m, "c");
  ASSERT_EQ(m->noteQueue.size(), 1u);  // the finished note was retired
  EXPECT_DOUBLE_EQ(m->noteQueue[0].startMs, 5000);
}

TEST_F(MusicQueueTest, RetireNotesDropsOnlyFinishedNotes) {
  PlayMusicString(*m, "MB t120 l4 c d e");
  // The notes end at 500, 1000 and 1500. At 999 only the first is over; a note whose end equals
  // the clock counts as finished, so the second goes at 1000.
  m->nowMs = 999;
  RetireNotes(*m);
  EXPECT_EQ(m->noteQueue.size(), 2u);
  m->nowMs = 1000;
  RetireNotes(*m);
  EXPECT_EQ(m->noteQueue.size(), 1u);
  m->nowMs = 1500;
  RetireNotes(*m);
  EXPECT_TRUE(m->noteQueue.empty());
}

TEST_F(MusicQueueTest, ForegroundStringsWaitUntilTheirNotesEnd) {
  // No MB came before, so the default foreground mode applies and the call returns only after both
  // 500 ms notes, with the queue already cleared.
  PlayMusicString(*m, "t120 l4 c d");
  EXPECT_DOUBLE_EQ(m->nowMs, 1000);
  EXPECT_TRUE(m->noteQueue.empty());
}

TEST_F(MusicQueueTest, AFullQueueDropsTheWholeStringButKeepsItsSettings) {
  PlayMusicString(*m, "MB t255 l64");
  // The clock stands still here, so no note is retired: 12 strings of 5 notes make 60.
  for (int k = 0; k < 12; ++k) PlayMusicString(*m, "cdefg");  // 60 notes
  EXPECT_EQ(m->noteQueue.size(), 60u);
  double end = m->musicEndMs;
  // Five more notes would make 65, which is too many, so none is queued and musicEndMs stays put.
  // The o2 still takes effect, and a single note after it fits as number 61.
  PlayMusicString(*m, "o2 cdefg");
  EXPECT_EQ(m->noteQueue.size(), 60u);
  EXPECT_DOUBLE_EQ(m->musicEndMs, end);
  EXPECT_EQ(m->music.octave, 2);
  PlayMusicString(*m, "c");
  EXPECT_EQ(m->noteQueue.size(), 61u);
}

TEST_F(MusicQueueTest, TheBeepQueuesBehindTheMusicAndReturnsAtOnce) {
  PlayMusicString(*m, "MB t120 l4 c");
  // The beep is a queued note of 800 Hz that starts where the music ends, at 500, and it leaves
  // the string settings alone.
  Beep(*m);
  EXPECT_DOUBLE_EQ(m->nowMs, 0);
  ASSERT_EQ(m->noteQueue.size(), 2u);
  EXPECT_EQ(m->noteQueue[1].frequency, 800);
  EXPECT_DOUBLE_EQ(m->noteQueue[1].startMs, 500);
  EXPECT_DOUBLE_EQ(m->noteQueue[1].totalMs, 250);
  EXPECT_EQ(m->music.tempo, 120);
}

TEST(MusicOnTheQuietBackend, QueuesOnTheMachineAlone) {
  auto m = std::make_unique<Machine>();
  m->host = &testing::SharedQuietBackend();
  PlayMusicString(*m, "MB t120 l4 c");
  EXPECT_EQ(m->noteQueue.size(), 1u);
  // The MF note queues behind the background one, from 500 to 1000, and the call waits for its
  // end, so the clock has passed both notes.
  PlayMusicString(*m, "MF c");
  EXPECT_DOUBLE_EQ(m->nowMs, 1000);
}

}  // namespace
}  // namespace qtod
