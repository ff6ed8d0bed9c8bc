// Program entry: start-up, the title menu and the closing screen, and the ways the
// run can end (the closing screen, a closed window, an error nobody trapped).
#include <cstdio>

#include "shell/shell.h"

namespace qtod {

namespace {

constexpr int kUntrappedErrorStatus = 2;

// A closed window leaves through the closing screen; a second close during it ends
// the run at once.
[[noreturn]] void CloseAfterWindowClosed(Program& p) {
  try {
    ClosingScreen(p);
  } catch (const WindowClosed&) {
    throw ProgramEnd{p.machine.exitStatus};
  }
}

}  // namespace

void AttachBackend(Program& p, HostBackend& host, const std::string& commandTail, int pacePercent) {
  p.machine.host = &host;
  p.machine.pacePercent = pacePercent;
  p.machine.flagByte = host.HostLockBits();
  p.shell.CommandLine = commandTail;
  const Program* state = &p;
  host.SetStateSource([state] { return DumpProgramState(*state); });
}

int RunQuarrytod(Program& p) {
  try {
    try {
      StartUp(p);
      TitleMenu(p);
      ClosingScreen(p);
    } catch (const WindowClosed&) {
      CloseAfterWindowClosed(p);
    }
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const BasicError& error) {
    // No handler was armed: put the keyboard back as it was found and say what failed.
    try {
      const ShellState& s = p.shell;
      WriteLockStates(p, s.SavedInsert, s.SavedCapsLock, s.SavedNumLock, s.SavedScrollLock);
    } catch (const BasicError&) {
      // Nothing more can be done about the keyboard; the message below still goes out.
    }
    std::fprintf(stderr, "quarrytod: unexpected error %d\n", error.number);
    return kUntrappedErrorStatus;
  }
  return p.machine.exitStatus;
}

}  // namespace qtod
