// The keyboard services: typed-ahead order, extended keys, function-key texts, the
// NumLock rule of the keypad, key waits and timed waits on the headless clock.
#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/host.h"
#include "machine/errors.h"
#include "machine/timing.h"
#include "support/headless_machine.h"
#include "support/quiet_host.h"

namespace qtod {
namespace {

// A machine on the headless backend with the given key timeline.
struct KeyMachine : testing::HeadlessMachine {
  explicit KeyMachine(const std::string& keys = "") : HeadlessMachine(testing::KeysOnly(keys)) {}
};

std::string Ext(uint8_t code) {
  return std::string(1, '\0') + static_cast<char>(code);
}

TEST(Keyboard, PollGivesTypedAheadKeysInOrderThenNothing) {
  KeyMachine k("Pq{ESC}{ENTER}{F1}{UP}{DEL}{F12}");
  Machine& m = *k.m;
  const std::string expected[] = {"P",       "q",       "\x1b",    "\r", Ext(0x3B),
                                  Ext(0x48), Ext(0x53), Ext(0x86), ""};
  for (const std::string& e : expected) EXPECT_EQ(PollKey(m), e);
}

TEST(Keyboard, FunctionKeyTextsComeOneCharacterPerPoll) {
  KeyMachine k("{F2}{F3}x");
  Machine& m = *k.m;
  SetFunctionKeyText(m, 2, "#!");
  EXPECT_EQ(PollKey(m), "#");
  EXPECT_EQ(m.keyCount, 2);  // F3 and x still wait behind the text
  EXPECT_EQ(PollKey(m), "!");
  EXPECT_EQ(PollKey(m), Ext(0x3D));  // F3 has no text
  EXPECT_EQ(PollKey(m), "x");
  SetFunctionKeyText(m, 2, "");
  PushKeyStroke(m, KeyStroke{0, 0x3C});
  EXPECT_EQ(PollKey(m), Ext(0x3C));
  EXPECT_THROW(SetFunctionKeyText(m, 11, "a"), BasicError);
}

TEST(Keyboard, AFullBufferDropsKeys) {
  auto m = std::make_unique<Machine>();
  for (int i = 0; i < kKeyBufferSize + 5; ++i) PushKeyStroke(*m, KeyStroke{'a', 0x1E});
  EXPECT_EQ(m->keyCount, kKeyBufferSize);
  EXPECT_EQ(m->keysArrived, static_cast<uint64_t>(kKeyBufferSize));
}

TEST(Keyboard, KeypadFollowsTheEmulatedNumLock) {
  struct Case {
    int digit;
    uint8_t scan;
  };
  const Case cases[] = {{7, 0x47}, {8, 0x48}, {9, 0x49}, {4, 0x4B}, {5, 0x4C},
                        {6, 0x4D}, {1, 0x4F}, {2, 0x50}, {3, 0x51}, {0, 0x52}};
  for (const Case& c : cases) {
    auto m = std::make_unique<Machine>();
    m->host = &testing::SharedQuietBackend();
    m->flagByte = kFlagNumLock | 0x02;
    PushKeypadKey(*m, c.digit);
    m->flagByte = 0x02;
    PushKeypadKey(*m, c.digit);
    EXPECT_EQ(PollKey(*m), std::string(1, static_cast<char>('0' + c.digit)));
    EXPECT_EQ(PollKey(*m), Ext(c.scan)) << "digit " << c.digit;
  }
}

TEST(Keyboard, TimelineKeypadKeysUseTheNumLockOfTheirArrival) {
  KeyMachine k("{KP8}{WAIT 10}{KP8}");
  Machine& m = *k.m;
  m.flagByte = kFlagNumLock;
  EXPECT_EQ(PollKey(m), "8");
  m.flagByte = 0;
  SleepMs(m, 10);
  EXPECT_EQ(PollKey(m), Ext(0x48));
}

TEST(TimedWait, AKeyArrivingDuringTheWaitEndsItAndStaysBuffered) {
  KeyMachine k("a{WAIT 1500}b");
  Machine& m = *k.m;
  TimedWait(m, 5);  // 'a' was already there at the start: it does not end the wait
  EXPECT_GE(m.nowMs, 1500.0);
  EXPECT_LT(m.nowMs, 1520.0);
  EXPECT_EQ(PollKey(m), "a");
  EXPECT_EQ(PollKey(m), "b");
}

TEST(TimedWait, AKeyWaitingBeforeTheWaitDoesNotEndIt) {
  KeyMachine k("z");
  Machine& m = *k.m;
  PumpHost(m);
  ASSERT_EQ(m.keyCount, 1);
  TimedWait(m, 2);
  EXPECT_DOUBLE_EQ(m.nowMs, 2000.0);
  EXPECT_EQ(PollKey(m), "z");
  TimedWait(m, 0);
  EXPECT_DOUBLE_EQ(m.nowMs, 2000.0);
}

TEST(TimedWait, AKeyAlreadyWaitingDoesNotCutTheWaitShort) {
  auto m = std::make_unique<Machine>();
  m->host = &testing::SharedQuietBackend();
  PushKeyStroke(*m, KeyStroke{'k', 0x25});
  TimedWait(*m, 3);
  EXPECT_DOUBLE_EQ(m->nowMs, 3000.0);
  EXPECT_EQ(m->keyCount, 1);
}

TEST(KeyWait, ReadKeyStrokeWaitsForTheNextKey) {
  KeyMachine k("{WAIT 250}{F5}");
  Machine& m = *k.m;
  KeyStroke key = ReadKeyStroke(m);
  EXPECT_EQ(key.ch, 0);
  EXPECT_EQ(key.scan, 0x3F);
  EXPECT_GE(m.nowMs, 250.0);
  // Nothing more will come: the wait ends the run as a window close would.
  EXPECT_THROW(ReadKeyStroke(m), WindowClosed);
}

TEST(Timing, EmptyLoopsSleepTheirPasses) {
  KeyMachine k;
  Machine& m = *k.m;
  EmptyLoop(m, 250);
  EXPECT_DOUBLE_EQ(m.nowMs, 250 * kPassMs);
  EmptyLoop(m, 0);
  EmptyLoop(m, -3);
  EXPECT_DOUBLE_EQ(m.nowMs, 250 * kPassMs);
}

}  // namespace
}  // namespace qtod
