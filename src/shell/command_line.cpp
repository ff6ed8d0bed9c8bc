// The command line: /Lnn sets the highest level number, /A finds it from the level
// files on disk, /? prints the option help; nothing given keeps the default of 14.
#include <string>
#include <string_view>

#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "shell/shell.h"

namespace qtod {

namespace {

// The default message and the option help spell out 14 as literal text, so a change here has to be
// made in those strings too.
constexpr int kDefaultMaxLevel = 14;
// Two digits are all the TODnn.SCR name pattern holds, so the scan covers 00 to 99.
constexpr int kHighestLevelNumber = 99;
constexpr int kLoadingWaitSeconds = 2;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
int DigitValue(char c) {
  // A non-digit counts as zero, which lets /L work with only one valid digit.
  return IsDigit(c) ? c - '0' : 0;
}

// The character at index i of the command line; a character that is not there
// counts as a non-digit.
char CharacterAt(const std::string& line, std::size_t i) {
  return i < line.size() ? line[i] : ' ';
}

void LoadingPause(Machine& m, std::string_view loadingLine) {
  PrintText(m, loadingLine, true);
  TimedWait(m, kLoadingWaitSeconds);
  Beep(m);
}

void PrintOptionHelp(Machine& m) {
  PrintText(m, "Quarrytod options.....", true);
  PrintText(m, " QTOD         Starts game with 15 levels (00-14)", true);
  PrintText(m, " QTOD /?      This help section", true);
  PrintText(m, " QTOD /Lnn    Starts the game with the maximum board level of nn", true);
  PrintText(m, " QTOD /A      Starts the game after finding the highest board level", true);
  PrintText(m, "              on the disk.", true);
}

// Probes all hundred names without stopping at a gap: with levels 00, 01 and 07 on disk MaxLevel
// ends as 7. It stays 0 when no file is found, the same result as finding only level 00.
void FindHighestLevel(Program& p) {
  Machine& m = p.machine;
  p.shell.MaxLevel = 0;
  for (int n = 0; n <= kHighestLevelNumber; ++n) {
    std::string nn = std::to_string(n);
    // Pads to two digits, so 7 looks for TOD07.SCR.
    if (n < 10) nn = "0" + nn;
    if (FileExists(p, "TOD" + nn + ".SCR") != 0) {
      p.shell.MaxLevel = static_cast<int16_t>(n);
      PrintText(m, "Level", false);
      PrintNumber(m, n, false);
      PrintText(m, "found...", true);
    }
  }
  PrintText(m, "", true);
  PrintText(m, "Highest level found is ", false);
  PrintNumber(m, p.shell.MaxLevel, true);
  LoadingPause(m, "Loading Shape and title screens.....");
}

}  // namespace

// Only the first four characters count, and the option letter must be upper case. Help and
// unrecognised options leave MaxLevel as it was.
void ReadCommandLine(Program& p) {
  Machine& m = p.machine;
  const std::string& line = p.shell.CommandLine;
  std::string option = line.substr(0, 2);
  const char first = CharacterAt(line, 2);
  const char second = CharacterAt(line, 3);
  // Must run before the branches below, so that /L with no digit in either place shows the help
  // instead of setting level 0.
  if (option == "/L" && !IsDigit(first) && !IsDigit(second)) option = "/?";

  if (option.empty()) {
    p.shell.MaxLevel = kDefaultMaxLevel;
    PrintText(m, "Maximum level number is 14 [DEFAULT]", true);
    LoadingPause(m, "Loading shape and title screens....");
  } else if (option == "/?") {
    PrintOptionHelp(m);
  } else if (option == "/L") {
    // The digits are taken by position: /L07 gives 7, while /L7 gives 70 because the absent second
    // digit counts as zero.
    p.shell.MaxLevel = static_cast<int16_t>(10 * DigitValue(first) + DigitValue(second));
    PrintText(m, "Maximum board number in game is", false);
    PrintNumber(m, p.shell.MaxLevel, false);
    PrintText(m, "( 00 -", false);
    PrintNumber(m, p.shell.MaxLevel, false);
    PrintText(m, ")", true);
    LoadingPause(m, "Loading shape and title screens.....");
  } else if (option == "/A") {
    FindHighestLevel(p);
  }
}

}  // namespace qtod
