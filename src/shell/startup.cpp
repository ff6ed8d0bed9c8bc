// Start-up: the machine is prepared, the start-up lines are printed, the command line
// is read, and the pictures, sprites and help pages are made ready for the title menu.
#include <cstdint>

#include "display/display.h"
#include "machine/keyboard.h"
#include "machine/numbers.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "shell/shell.h"

namespace qtod {

namespace {

constexpr int kTitlePictureLocation = 100;
constexpr int kVersionWaitSeconds = 1;
constexpr int kOpeningPictureSeconds = 5;

int32_t SecondsSinceMidnight(const Machine& m) {
  return m.host->SecondsSinceMidnight();
}

}  // namespace

void StartUp(Program& p) {
  Machine& m = p.machine;
  ShellState& s = p.shell;

  // Tunes play in the background from now on.
  PlayMusicString(m, "MB");

  // Keep the lock states to put back at the end; the keypad steers with NumLock on.
  ReadLockStates(p, s.SavedInsert, s.SavedCapsLock, s.SavedNumLock, s.SavedScrollLock);
  WriteLockStates(p, s.SavedInsert, s.SavedCapsLock, -1, s.SavedScrollLock);

  SeedRandom(m, static_cast<uint32_t>(SecondsSinceMidnight(m)));

  s.PageTop[1] = 1;
  s.PageTop[2] = 11;
  s.PageTop[3] = 21;

  ClearScreen(m);
  PrintText(m, "Quarrytod - Version 1.1", true);
  PrintText(m, "", true);
  PrintText(m, "", true);
  TimedWait(m, kVersionWaitSeconds);

  ReadCommandLine(p);

  Guarded(p, kGraphicsSwitchLocation, [&] { SetGraphicsMode(m); });

  s.QuitFlag = 0;
  if (!CheckPictureFiles(p)) s.QuitFlag = -1;
  // Missing pictures end the run as a failure, though through the closing screen.
  if (s.QuitFlag == -1) {
    m.exitStatus = kFailureExitStatus;
    ClosingScreen(p);
  }

  // The opening picture arrives unseen and then shows whole.
  PaletteBlack(m);
  LoadPicture(p, "opnscrn");
  PaletteDefault(m);
  TimedWait(m, kOpeningPictureSeconds);

  CutSpriteSheet(p);

  PaletteBlack(m);
  BuildHelpPages(p);

  Guarded(p, kTitlePictureLocation, [&] { LoadPicture(p, "ttlscrn"); });
}

}  // namespace qtod
