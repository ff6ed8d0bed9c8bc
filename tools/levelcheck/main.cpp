// qtod_levelcheck: checks level files TODnn.SCR for the level designer. Each file
// is read as the game reads it; every rule the level breaks is reported on a line
// of its own, "FILE: finding", and so is every warning, "FILE: warning: ...".
// Exit status 0 when every file passes (warnings or not), 1 when any file has a
// finding or cannot be read, 2 on a bad command line.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/level_check.h"
#include "machine/errors.h"

namespace {

std::string ErrorText(int number) {
  switch (number) {
    case qtod::kErrFileNotFound:
      return "file not found";
    case qtod::kErrInputPastEnd:
      return "the file ends too soon";
    case qtod::kErrTypeMismatch:
      return "a number cannot be read";
    case qtod::kErrOverflow:
      return "a number is too big";
    case qtod::kErrPathAccess:
      return "the file cannot be opened";
    default:
      return "the file cannot be read";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fprintf(stderr,
                 "usage: qtod_levelcheck FILE...\n"
                 "Checks Quarrytod level files (TOD00.SCR ...) and prints one line per rule a\n"
                 "level breaks and per warning. Exit status 0 when all files pass (warnings\n"
                 "or not), 1 when any does not, 2 on a bad command line.\n");
    return 2;
  }
  bool allPass = true;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    std::vector<std::string> findings, warnings;
    try {
      const qtod::LevelFileData level = qtod::ReadLevelFile(name);
      findings = qtod::CheckLevel(level);
      warnings = qtod::LevelWarnings(level);
    } catch (const qtod::BasicError& e) {
      findings.push_back("cannot be read: error " + std::to_string(e.number) + " (" +
                         ErrorText(e.number) + ")");
    }
    for (const std::string& f : findings) std::printf("%s: %s\n", name.c_str(), f.c_str());
    for (const std::string& w : warnings) std::printf("%s: warning: %s\n", name.c_str(), w.c_str());
    if (findings.empty() && warnings.empty()) std::printf("%s: ok\n", name.c_str());
    allPass = allPass && findings.empty();
  }
  return allPass ? 0 : 1;
}
