// The services every part of the game calls, below the display, the levels, play
// and the editor: the file-exists test, the key wait, the keyboard lock states, the
// image-file loader, the one-line key prompt, and the error frame with its error
// and closing screens. They work on the machine and the shell's variables only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/errors.h"
#include "machine/machine.h"
#include "services/shell_state.h"

namespace qtod {

// The state the services work on: the machine and the shell's variables (the
// saved lock states the closing screen puts back, the page windows, the highest
// level and the quit flag, which every part of the game reads or sets). The
// state of each part above is built on it, up to the whole program.
struct ServicesPart {
  Machine machine;
  ShellState shell;
};

// The location of the start-up's switch to the graphics mode: an error there is the
// display that cannot show it, and the error screen says so.
inline constexpr int kGraphicsSwitchLocation = 50;

// The exit status after an error screen, and after missing picture files.
inline constexpr int kFailureExitStatus = 1;

// Error handler and closing screen; both end the program (they throw ProgramEnd).
[[noreturn]] void ErrorHandler(ServicesPart& p, int errorNumber, int location);
[[noreturn]] void ClosingScreen(ServicesPart& p);

// Runs op with the error handler armed: a BasicError raised inside goes to the error
// screen with this location number.
template <class Op>
void Guarded(ServicesPart& p, int location, Op&& op) {
  try {
    op();
  } catch (const BasicError& e) {
    ErrorHandler(p, e.number, location);
  }
}

// Machine services.
int16_t FileExists(ServicesPart& p, std::string_view name);
std::string WaitForKey(ServicesPart& p, std::string_view allowed);
void ReadLockStates(ServicesPart& p, int16_t& insert, int16_t& caps, int16_t& num, int16_t& scroll);
void WriteLockStates(ServicesPart& p, int insert, int caps, int num, int scroll);
void LoadImageFile(ServicesPart& p, std::string_view name);

// The one-line question centred on a text row, highlighted or in the text colour.
std::string PromptForKey(ServicesPart& p, std::string_view text, std::string_view keys, float x,
                         float y, bool highlight);

}  // namespace qtod
