// What a search position keeps of the game: what a tick of play changes, without
// the display memory that play writes but never reads back. Each position's ticks
// run on a working copy of the whole state of play that it is put into.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "game/game_state.h"
#include "machine/machine.h"
#include "solver/board_score.h"

namespace qtod {

struct TickState {
  ShellState shell;
  int16_t SoundOn = 0, CurrentPage = 1, ViewTop = 1, ViewLeft = 1;
  LevelState level;
  GameState game;
  // The machine's registers, keys, clock, random generator and loudspeaker.
  struct {
    ScreenMode mode;
    uint8_t planeMask;
    int activePage, visiblePage;
    std::array<uint8_t, 16> palette;
    int textColour, backgroundColour, cursorRow, cursorCol;
    uint64_t screenVersion;
    std::array<KeyStroke, kKeyBufferSize> keyBuffer;
    int keyHead, keyCount;
    uint64_t keysArrived;
    std::array<std::string, 10> functionKeyText;
    std::string pendingKeyText;
    uint8_t flagByte;
    double nowMs;
    int32_t startSecondsOfDay;
    uint32_t randomState;
    MusicState music;
    std::deque<Note> noteQueue;
    double musicEndMs;
    int exitStatus;
  } machine{};
  // The running hashes of level's boards; the search keeps them, from the start's
  // and the cells each move changed.
  BoardHashes boards;
};

void SaveTick(const PlayPart& p, TickState& t);
// Puts a position into a state of play; its backend stays its own.
void RestoreTick(const TickState& t, PlayPart& p);

// The backend of the search's working copies: nobody at the keyboard, nothing
// shown or heard, time passes only in sleeps, and a wait for a key ends the line.
class SearchBackend : public HostBackend {
 public:
  bool OpenGraphics(Machine&) override { return true; }
  void Pump(Machine&) override {}
  void Sleep(Machine& m, double ms) override;
  void Idle(Machine& m, double ms) override;
  int32_t SecondsSinceMidnight() override { return seconds_; }
  uint8_t HostLockBits() override { return 0; }
  void QueueNote(Machine&, const Note&) override {}
  int32_t seconds_ = 12 * 3600;
};

}  // namespace qtod
