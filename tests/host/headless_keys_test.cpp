// The headless timeline's named keys typed through the key map as the window's keys
// are, and its {PAUSE}: the machine's clock, note queue and key buffer stand still
// while the timeline goes on, and the next key ends the pause without being typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/host.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/sound.h"
#include "machine/timing.h"
#include "support/headless_machine.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

std::string Ext(uint8_t code) {
  return std::string(1, '\0') + static_cast<char>(code);
}

// Everything the timeline types, polled as the game polls, NumLock on.
std::string TypedBy(const HostOptions& options) {
  testing::HeadlessMachine h(options);
  h.m->flagByte = kFlagNumLock;
  std::string out;
  for (std::string k = PollKey(*h.m); !k.empty(); k = PollKey(*h.m)) out += k;
  return out;
}

TEST(HeadlessKeys, NamedKeysGoThroughTheKeyMap) {
  struct Case {
    const char* keys;
    std::string keypad;  // arrows = keypad
    std::string pc;      // arrows = pc
  };
  const Case cases[] = {
      {"{UP}{DOWN}{LEFT}{RIGHT}", "8246", Ext(0x48) + Ext(0x50) + Ext(0x4B) + Ext(0x4D)},
      {"{HOME}{END}{PGUP}{PGDN}", "7193", Ext(0x47) + Ext(0x4F) + Ext(0x49) + Ext(0x51)},
      {"{KP8}{KP5}", "85", "85"},  // the keypad stays the keypad
      {"{DEL}{ESC}{F12}8", Ext(0x53) + "\x1b" + Ext(0x86) + "8",
       Ext(0x53) + "\x1b" + Ext(0x86) + "8"},
  };
  for (const Case& c : cases) {
    HostOptions options = testing::KeysOnly(c.keys);
    EXPECT_EQ(TypedBy(options), c.keypad) << c.keys;
    options.keyMap.arrows = ArrowMode::Pc;
    EXPECT_EQ(TypedBy(options), c.pc) << c.keys;
  }
  HostOptions bound = testing::KeysOnly("{UP}{ESC}{KP2}{F1}a");
  bound.keyMap.bindings[static_cast<int>(PhysicalKey::Up)] = *ParseKeyAction("z");
  bound.keyMap.bindings[static_cast<int>(PhysicalKey::Escape)] = *ParseKeyAction("none");
  bound.keyMap.bindings[static_cast<int>(KeypadKey(2))] = *ParseKeyAction("x");
  bound.keyMap.bindings[static_cast<int>(FunctionKey(1))] = *ParseKeyAction("keypad9");
  bound.keyMap.bindings[static_cast<int>(LetterKey('a'))] = *ParseKeyAction("b");
  // Typed characters are characters, not keys: a binding of the A key leaves "a" alone.
  EXPECT_EQ(TypedBy(bound), "zx9a");
}

TEST(HeadlessPause, TheMachineStandsStillWhileTheTimelineGoesOn) {
  testing::TempDir dir;
  const std::string shot = dir.File("paused.png");
  testing::HeadlessMachine h(
      testing::KeysOnly("a{WAIT 100}{PAUSE}{WAIT 60000}{SHOT " + shot + "}{WAIT 1000}x{WAIT 50}b"));
  Machine& m = *h.m;
  m.music.background = true;
  PlayMusicString(m, "T120 L4 CDEFGAB");  // a tune of 3.5 seconds
  const std::size_t notes = m.noteQueue.size();
  const double musicEnd = m.musicEndMs;
  SleepMs(m, 120);  // the pause comes at 100 ms and holds the machine there
  EXPECT_DOUBLE_EQ(m.nowMs, 120.0);
  EXPECT_FALSE(m.paused);
  EXPECT_TRUE(std::filesystem::exists(shot));  // a shot during the pause is made
  RetireNotes(m);                              // the tune has played 120 ms of its 3.5 seconds
  EXPECT_EQ(m.noteQueue.size(), notes);
  EXPECT_EQ(m.musicEndMs, musicEnd);
  EXPECT_EQ(PollKey(m), "a");
  EXPECT_EQ(PollKey(m), "");  // the x only ended the pause
  // b comes 50 ms after the x on the host's clock: 150 ms on the machine's.
  SleepMs(m, 29);
  EXPECT_EQ(PollKey(m), "");
  SleepMs(m, 1);
  EXPECT_EQ(PollKey(m), "b");
}

TEST(HeadlessPause, APauseThatNoKeyEndsEndsTheRunAndAClosesIt) {
  for (const char* keys : {"{PAUSE}{WAIT 5000}", "{PAUSE}{WAIT 100}{CLOSE}x"}) {
    testing::HeadlessMachine h(testing::KeysOnly(keys));
    EXPECT_THROW(SleepMs(*h.m, 10), WindowClosed) << keys;
    EXPECT_DOUBLE_EQ(h.m->nowMs, 0.0) << keys;
  }
  // The Pause key bound to type nothing does not pause.
  HostOptions options = testing::KeysOnly("{PAUSE}x");
  options.keyMap.bindings[static_cast<int>(PhysicalKey::Pause)] = *ParseKeyAction("none");
  EXPECT_EQ(TypedBy(options), "x");
}

}  // namespace
}  // namespace qtod
