// The program shell's routines: start-up and the title menu, the command line, the
// error and closing screens, the help pages, the machine services and the key prompt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "shell/program.h"

namespace qtod {

// Program entry: runs start-up, the title menu and the closing screen. Returns the
// exit status (0 after a normal end, non-zero after an error screen).
int RunQuarrytod(Program& p);
void StartUp(Program& p);  // start-up steps up to the title picture
void TitleMenu(Program& p);

// Command line and level discovery.
void ReadCommandLine(Program& p);

// The location of the start-up's switch to the graphics mode: an error there is the
// display that cannot show it, and the error screen says so.
inline constexpr int kGraphicsSwitchLocation = 50;

// The exit status after an error screen, and after missing picture files.
inline constexpr int kFailureExitStatus = 1;

// Error handler and closing screen; both end the program (they throw ProgramEnd).
[[noreturn]] void ErrorHandler(Program& p, int errorNumber, int location);
[[noreturn]] void ClosingScreen(Program& p);

// Runs op with the error handler armed: a BasicError raised inside goes to the error
// screen with this location number.
template <class Op>
void Guarded(Program& p, int location, Op&& op) {
  try {
    op();
  } catch (const BasicError& e) {
    ErrorHandler(p, e.number, location);
  }
}

// Help pages on display pages 5 to 7. The help text file holds 63 lines of at most
// 36 characters; a file larger than kHelpFileBound is damaged data.
inline constexpr std::size_t kHelpFileBound = 64 * 1024;
void BuildHelpPages(Program& p);

// Machine services.
int16_t FileExists(Program& p, std::string_view name);
std::string WaitForKey(Program& p, std::string_view allowed);
void ReadLockStates(Program& p, int16_t& insert, int16_t& caps, int16_t& num, int16_t& scroll);
void WriteLockStates(Program& p, int insert, int caps, int num, int scroll);
void LoadImageFile(Program& p, std::string_view name);

// The one-line question centred on a text row.
std::string PromptForKey(Program& p, std::string_view text, std::string_view keys, float x, float y,
                         std::string_view highlight);

// The program-wide state as JSON, every variable under its own name.
std::string DumpProgramState(const Program& p);

}  // namespace qtod
