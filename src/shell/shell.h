// The program shell's routines: entry, start-up and the title menu, the command
// line, the help pages and the state dump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "program.h"
#include "services/services.h"

namespace qtod {

// Program entry: runs start-up, the title menu and the closing screen. Returns the
// exit status (0 after a normal end, non-zero after an error screen).
int RunQuarrytod(Program& p);
// Puts the program on its backend before the run: the keyboard's lock states start
// as the host has them, the pace and the command-line tail as given, and the
// backend's state dumps come from this program.
void AttachBackend(Program& p, HostBackend& host, const std::string& commandTail, int pacePercent);
void StartUp(Program& p);  // start-up steps up to the title picture
void TitleMenu(Program& p);

// Command line and level discovery.
void ReadCommandLine(Program& p);

// Help pages on display pages 5 to 7. The help text file holds 63 lines of at most
// 36 characters; a file larger than kHelpFileBound is damaged data.
inline constexpr std::size_t kHelpFileBound = 64 * 1024;
void BuildHelpPages(Program& p);
// The help text file's name, as the help pages look for it.
std::string_view HelpFileName();

// The program-wide state as JSON, every variable under its own name.
std::string DumpProgramState(const Program& p);

}  // namespace qtod
