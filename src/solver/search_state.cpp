// Saving and restoring a search position, and the search's quiet backend.
#include "solver/search_state.h"

#include "machine/errors.h"

namespace qtod {
namespace {

// Copies the machine but its display memory, text screen and backend.
template <class From, class To>
void CopyMachineState(const From& from, To& to) {
  to.mode = from.mode;
  to.planeMask = from.planeMask;
  to.activePage = from.activePage;
  to.visiblePage = from.visiblePage;
  to.palette = from.palette;
  to.textColour = from.textColour;
  to.backgroundColour = from.backgroundColour;
  to.cursorRow = from.cursorRow;
  to.cursorCol = from.cursorCol;
  to.screenVersion = from.screenVersion;
  to.keyBuffer = from.keyBuffer;
  to.keyHead = from.keyHead;
  // The buffer, its head and this count travel together; Play takes the count before and after a
  // tick to tell how many keys were read.
  to.keyCount = from.keyCount;
  to.keysArrived = from.keysArrived;
  to.functionKeyText = from.functionKeyText;
  to.pendingKeyText = from.pendingKeyText;
  to.flagByte = from.flagByte;
  to.nowMs = from.nowMs;
  to.startSecondsOfDay = from.startSecondsOfDay;
  // Restored with the position, so sibling moves start from the same random state whatever was
  // played before them on the working copy.
  to.randomState = from.randomState;
  to.music = from.music;
  to.noteQueue = from.noteQueue;
  to.musicEndMs = from.musicEndMs;
  to.exitStatus = from.exitStatus;
}

}  // namespace

// Leaves t.boards alone: the caller must set it afterwards, as Solve does with HashBoards and Play
// with FollowHashes.
void SaveTick(const PlayPart& p, TickState& t) {
  t.shell = p.shell;
  t.SoundOn = p.display.SoundOn;
  t.CurrentPage = p.display.CurrentPage;
  t.ViewTop = p.display.ViewTop;
  t.ViewLeft = p.display.ViewLeft;
  t.level = p.level;
  t.game = p.game;
  CopyMachineState(p.machine, t.machine);
}

// Also undoes a tick cut short by an exception, as far as the saved fields go; drawingOff is not
// among them and stays set.
void RestoreTick(const TickState& t, PlayPart& p) {
  p.shell = t.shell;
  p.display.SoundOn = t.SoundOn;
  p.display.CurrentPage = t.CurrentPage;
  p.display.ViewTop = t.ViewTop;
  p.display.ViewLeft = t.ViewLeft;
  p.level = t.level;
  p.game = t.game;
  CopyMachineState(t.machine, p.machine);
}

void SearchBackend::Sleep(Machine& m, double ms) {
  // A zero or negative wait leaves the clock where it is, so it never runs backwards.
  if (ms > 0) m.nowMs += ms;
}

void SearchBackend::Idle(Machine& m, double ms) {
  Sleep(m, ms);
  // Play catches this and drops the move; Lookahead returns kDeadEnd.
  throw WindowClosed{};
}

}  // namespace qtod
