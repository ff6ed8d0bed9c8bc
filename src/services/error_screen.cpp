// The error screen for a trapped error and the closing screen that every way out
// of the game passes through.
#include <array>
#include <optional>
#include <string_view>

#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "services/services.h"

namespace qtod {

namespace {

constexpr int kBlinkingWhite = 31;
constexpr int kDarkGrey = 8;
constexpr int kAdapterMessageSeconds = 5;

// ClosingScreen replaces entries 5 and 6 by position, so adding or removing a line above them
// means changing kLevelsNoteLine as well.
constexpr std::array<std::string_view, 14> kClosingLines{
    "Quarrytod represents many months of work.",
    "Thank you for playing. We hope its boards gave you many",
    "happy hours of digging, climbing and gold hunting.",
    "",
    "Quarrytod - Version 1.1",
    "Your levels are the files TOD00.SCR to TOD99.SCR in the",
    "folder it ran in, or ~/.local/share/quarrytod once installed.",
    "",
    "Future updates will include better animation",
    "joystick support and of course bug fixes.",
    "",
    "Until I release another game, enjoy!",
    "",
    "",
};

}  // namespace

// The exit status is set first because ClosingScreen throws it inside ProgramEnd, so control never
// comes back to the caller.
void ErrorHandler(ServicesPart& p, int errorNumber, int location) {
  Machine& m = p.machine;
  m.exitStatus = kFailureExitStatus;
  SetTextMode(m);
  ClearScreen(m);
  // Both must match: the same error raised at another location, or another error at this one, gets
  // the general message with its numbers.
  if (errorNumber == kErrIllegalFunctionCall && location == kGraphicsSwitchLocation) {
    Beep(m);
    SetTextColour(m, kBlinkingWhite);
    Locate(m, 12, 6);
    PrintText(m, "This program requires an EGA or VGA video card/monitor arrangement.", true);
    SetTextColour(m, kDarkGrey);
    // Holds the message on screen, since ClosingScreen clears it straight away.
    TimedWait(m, kAdapterMessageSeconds);
  } else {
    PrintText(m, "Sorry - unforseen error in program!", true);
    PrintText(m, "Error :", false);
    PrintNumber(m, errorNumber, false);
    PrintText(m, " in line ", false);
    PrintNumber(m, location, true);
    // Width 80 centres the 29 characters at 40 - 14.5 = 25.5, rounded to column 26; any key but
    // space is ignored.
    PromptForKey(p, "Press <SPACE> to exit program", " ", 80, 3, false);
  }
  ClosingScreen(p);
}

void ClosingScreen(ServicesPart& p) {
  Machine& m = p.machine;
  const ShellState& s = p.shell;
  SetTextMode(m);
  ClearScreen(m);
  // Puts back the saved lock states while leaving the flag byte's other bits alone.
  WriteLockStates(p, s.SavedInsert, s.SavedCapsLock, s.SavedNumLock, s.SavedScrollLock);
  // Lines 6 and 7 say where the levels live, which the host may say in its own words.
  constexpr std::size_t kLevelsNoteLine = 5;
  // Without a host, or when it gives no note, the built-in lines are printed.
  const auto note = m.host != nullptr ? m.host->LevelsNote() : std::nullopt;
  for (std::size_t i = 0; i < kClosingLines.size(); ++i) {
    const bool noted = note && i >= kLevelsNoteLine && i < kLevelsNoteLine + 2;
    PrintText(m, noted ? (*note)[i - kLevelsNoteLine] : kClosingLines[i], true);
  }
  throw ProgramEnd{m.exitStatus};
}

}  // namespace qtod
