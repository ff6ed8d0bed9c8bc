// The event tunes: the table, the sound switch and the octave that tune 7 inherits.
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "machine/sound.h"
#include "support/test_support.h"

namespace qtod {
namespace {

using HeadlessProgram = testing::HeadlessState<DisplayPart>;

// Frequencies in playing order, oldest note first. A rest is an entry too, with frequency 0.
std::vector<int> QueuedFrequencies(const Machine& m) {
  std::vector<int> f;
  for (const Note& n : m.noteQueue) f.push_back(n.frequency);
  return f;
}

// The last n entries, for looking at the latest tune when earlier ones are still queued. A shorter
// list comes back whole, as stepping back n places would pass its beginning; the comparison then
// fails on length.
std::vector<int> Tail(const std::vector<int>& v, size_t n) {
  return v.size() < n ? v : std::vector<int>(v.end() - n, v.end());
}

// PitchFrequency counts semitones from c, so the five white keys are 0, 2, 4, 5 and 7.
std::vector<int> OctaveScale(int octave) {
  // c d e f g
  return {PitchFrequency(octave, 0), PitchFrequency(octave, 2), PitchFrequency(octave, 4),
          PitchFrequency(octave, 5), PitchFrequency(octave, 7)};
}

class Tunes : public ::testing::Test {
 protected:
  void SetUp() override {
    // "MB" selects background music: the notes wait in noteQueue, where the tests can read them.
    PlayMusicString(hp.m(), "MB");
    hp->display.SoundOn = -1;
  }
  HeadlessProgram hp;
};

TEST(TuneTable, HoldsTheEightTunes) {
  EXPECT_EQ(TuneString(1), "t160 l16 o3 a >d+");
  EXPECT_EQ(TuneString(2), "t160 l32 o2 cdcdcd");
  EXPECT_EQ(TuneString(3), "t160 l4 o4 cc l8 c l4 cd+ l8 d l4 d l8 c l4 c o3 l8 b l4 o4 c");
  EXPECT_EQ(TuneString(4), "t160 l8 o3 a+ l4 >c< l8 a+ l4 f g l2 f");
  EXPECT_EQ(TuneString(5), "t160 l32 o3 bagfedc");
  EXPECT_EQ(TuneString(6), "t160 l16 o5 c p64 c p64 c p64 c p64 c p64 c");
  // The one tune without an octave command, which is why it sounds in whatever octave was set
  // last.
  EXPECT_EQ(TuneString(7), "t160 l64 cdefg");
  EXPECT_EQ(TuneString(8), "t160 o1 l32 c l16 d l32 c");
  EXPECT_EQ(TuneString(0), "");
  EXPECT_EQ(TuneString(9), "");
}

// The tune before ends in octave 1 the first time and in octave 5 the second. Only the last five
// entries are compared, because the queue still holds the notes of the tunes played earlier.
TEST_F(Tunes, TeleportTuneKeepsTheOctaveOfTheTuneBefore) {
  PlayTune(*hp, Tune::kWallWalkRefused);
  PlayTune(*hp, Tune::kTeleport);
  EXPECT_EQ(Tail(QueuedFrequencies(hp.m()), 5), OctaveScale(1));

  PlayTune(*hp, Tune::kExitShown);
  PlayTune(*hp, Tune::kTeleport);
  EXPECT_EQ(Tail(QueuedFrequencies(hp.m()), 5), OctaveScale(5));
}

TEST_F(Tunes, ExitLaddersTuneIsSixNotesWithRestsBetween) {
  PlayTune(*hp, Tune::kExitShown);
  const int c5 = PitchFrequency(5, 0);
  EXPECT_EQ(QueuedFrequencies(hp.m()), (std::vector<int>{c5, 0, c5, 0, c5, 0, c5, 0, c5, 0, c5}));
}

TEST_F(Tunes, TunesQueueInTheOrderAsked) {
  PlayTune(*hp, Tune::kPickup);
  PlayTune(*hp, Tune::kExitShown);
  std::vector<int> f = QueuedFrequencies(hp.m());
  // Two notes of the pickup tune plus eleven entries of the exit tune, its six notes and five
  // rests.
  ASSERT_EQ(f.size(), 13u);
  EXPECT_EQ(f[0], PitchFrequency(3, 9));  // a, octave 3
  EXPECT_EQ(f[1], PitchFrequency(4, 3));  // d+, one octave up
  EXPECT_EQ(f[2], PitchFrequency(5, 0));
}

TEST_F(Tunes, NothingPlaysWhileSoundIsOff) {
  hp->display.SoundOn = 0;
  for (int n = 1; n <= 8; ++n) PlayTune(*hp, static_cast<Tune>(n));
  EXPECT_TRUE(hp.m().noteQueue.empty());
  // A plain truth test of the flag would let 1 through; the switch compares with -1.
  hp->display.SoundOn = 1;  // only -1 means on
  PlayTune(*hp, Tune::kDig);
  EXPECT_TRUE(hp.m().noteQueue.empty());
  // Turning sound on plays what is asked from then on, nothing asked before.
  hp->display.SoundOn = -1;
  PlayTune(*hp, Tune::kEnemyBuried);
  // Seven is the length of "bagfedc" alone, so none of the nine requests made while the sound was
  // off was saved up.
  EXPECT_EQ(hp.m().noteQueue.size(), 7u);
}

// The casts make values that no tune has. They must be ignored without reading outside the table,
// even with sound on.
TEST_F(Tunes, NumbersWithoutATunePlayNothing) {
  for (int n : {0, 9, -1}) PlayTune(*hp, static_cast<Tune>(n));
  EXPECT_TRUE(hp.m().noteQueue.empty());
}

}  // namespace
}  // namespace qtod
