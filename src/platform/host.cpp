// The host layer's own options (they begin with "--") and the game's command-line
// tail formed from every other word.
#include "platform/host.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/timeline.h"

namespace qtod {
namespace {

constexpr const char* kHelpText =
    "Usage: quarrytod [host options] [game options]\n"
    "Host options:\n"
    "  --headless          run without a window or sound, on a virtual clock\n"
    "  --time HH:MM:SS     headless: the time of day at start (default 12:00:00)\n"
    "  --keys TEXT         headless: the key timeline ({ESC} {ENTER} {F1} {WAIT n}\n"
    "                      {SHOT file.png} {STATE file.json} {CLOSE} ...)\n"
    "  --keys-file FILE    headless: read the key timeline from FILE\n"
    "  --wav FILE          headless: write the loudspeaker's output to FILE\n"
    "  --scale N           window: whole scale factor 1..10 (default: fit the screen)\n"
    "  --aspect            window: stretch to a 4:3 picture\n"
    "  --fullscreen        window: start full screen (Alt+Enter toggles)\n"
    "  --record FILE       write the whole run's input to FILE when it ends\n"
    "  --replay FILE       play a recorded run again (with --headless: at once)\n"
    "  --replay-anyway     replay even when the data files differ from the recorded\n"
    "  --state-at-exit FILE  write the program's state to FILE as it ends\n"
    "  --data DIR          run in DIR: its pictures, help file and levels; saves go there\n"
    "  --help              show this help\n"
    "Game options: /? (help), /Lnn (highest level nn), /A (all level files found)\n";

// The length and the colons are checked first, so the fixed positions below exist and each field
// has exactly two digits: 09:30:00 passes, 9:30:00 and 24:00:00 do not. The headless backend reads
// the text without checking it again.
bool ValidTimeOfDay(const std::string& t) {
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
  for (int i : {0, 1, 3, 4, 6, 7}) {
    // The cast is needed because isdigit is undefined for a negative char.
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  }
  int h = (t[0] - '0') * 10 + (t[1] - '0');
  int m = (t[3] - '0') * 10 + (t[4] - '0');
  int s = (t[6] - '0') * 10 + (t[7] - '0');
  return h < 24 && m < 60 && s < 60;
}

// Appends to out instead of replacing it, so keys gathered from earlier options stay in front. An
// empty file counts as read and adds nothing.
bool ReadKeysFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out += text.str();
  return !in.bad();
}

}  // namespace

// Starts from default options, so anything set in out beforehand is lost. On false, error holds
// the message and out may be half filled; the command tail is formed only after every check has
// passed.
bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
  out = HostOptions{};
  std::vector<std::string> words;
  bool hostOptionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (hostOptionsEnded || arg.compare(0, 2, "--") != 0) {
      words.push_back(arg);
      continue;
    }
    // Only the first bare -- is dropped; a second one goes to the game like any other word.
    if (arg == "--") {  // everything after it belongs to the game
      hostOptionsEnded = true;
      continue;
    }
    std::string value;
    bool hasInlineValue = false;
    // The split is at the first equals sign, so --keys=a=b has the value a=b. The flag, not an
    // empty value, records that one was given: --wav= must not swallow the next word.
    if (std::size_t eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInlineValue = true;
    }
    // An option with a value must be listed here as well as in the chain below, or its value is
    // never fetched and the inline form is refused.
    const bool takesValue = arg == "--time" || arg == "--keys" || arg == "--keys-file" ||
                            arg == "--wav" || arg == "--scale" || arg == "--record" ||
                            arg == "--replay" || arg == "--state-at-exit" || arg == "--data";
    if (takesValue && !hasInlineValue) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value (see --help)";
        return false;
      }
      // The next word is taken as it stands, even when it begins with --, and the loop does not
      // see it again.
      value = args[++i];
    } else if (!takesValue && hasInlineValue) {
      error = arg + " takes no value (see --help)";
      return false;
    }
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--time") {
      if (!ValidTimeOfDay(value)) {
        error = "--time needs a time of day HH:MM:SS, not '" + value + "'";
        return false;
      }
      out.timeOfDay = value;
    } else if (arg == "--keys") {
      // Repeated --keys and --keys-file options join into one timeline in command-line order.
      out.keys += value;
    } else if (arg == "--keys-file") {
      if (!ReadKeysFile(value, out.keys)) {
        error = "cannot read the keys file '" + value + "'";
        return false;
      }
    } else if (arg == "--wav") {
      if (value.empty()) {
        error = "--wav needs a file name";
        return false;
      }
      out.wavFile = value;
    } else if (arg == "--scale") {
      char* end = nullptr;
      long n = std::strtol(value.c_str(), &end, 10);
      // The end pointer refuses trailing text such as 3x. Empty text needs its own test because it
      // also stops at the terminator, and a number too large for long is clamped by strtol and
      // fails the range.
      if (value.empty() || *end != '\0' || n < 1 || n > 10) {
        error = "--scale needs a whole number from 1 to 10, not '" + value + "'";
        return false;
      }
      out.scale = static_cast<int>(n);
    } else if (arg == "--record" || arg == "--replay" || arg == "--state-at-exit") {
      if (value.empty()) {
        error = arg + " needs a file name";
        return false;
      }
      (arg == "--record"   ? out.recordFile
       : arg == "--replay" ? out.replayFile
                           : out.stateAtExit) = value;
    } else if (arg == "--replay-anyway") {
      out.replayAnyway = true;
    } else if (arg == "--data") {
      if (value.empty()) {
        error = "--data needs a folder";
        return false;
      }
      out.dataDir = value;
    } else if (arg == "--aspect") {
      out.aspect = true;
    } else if (arg == "--fullscreen") {
      out.fullscreen = true;
    } else if (arg == "--help") {
      // Acts at once: a mistake in an earlier word is reported first, later words are never looked
      // at.
      std::fputs(kHelpText, stdout);
      std::exit(0);
    } else {
      error = "unknown option " + arg + " (see --help)";
      return false;
    }
  }
  // Checks on combinations wait until all words are read, since --headless may follow --keys.
  if (!out.headless && (!out.keys.empty() || !out.wavFile.empty())) {
    error = "--keys, --keys-file and --wav work only with --headless";
    return false;
  }
  if (!out.replayFile.empty() && !out.keys.empty()) {
    error = "--replay takes its keys from the recording, not from --keys";
    return false;
  }
  // A trial parse whose events are thrown away, so a mistake in the timeline is reported here; the
  // headless backend parses the text again for its own use.
  std::vector<TimelineEvent> events;
  if (!ParseTimeline(out.keys, events, error)) return false;
  out.commandTail = FormCommandTail(words);
  return true;
}

// An empty name stays empty because it means the option was not given; joining it would turn it
// into a folder path.
std::string StartFolderPath(const HostOptions& options, const std::string& file) {
  if (options.startFolder.empty() || file.empty() || file[0] == '/') return file;
  return options.startFolder + "/" + file;
}

// Changes the names in place, so with a relative start folder a second call would prefix them
// twice. Files named inside the timeline are handled when the headless backend is made.
void TakeFilesFromStartFolder(HostOptions& options) {
  for (std::string* file :
       {&options.wavFile, &options.recordFile, &options.replayFile, &options.stateAtExit}) {
    *file = StartFolderPath(options, *file);
  }
}

// The words /l05 and /a become "/L05 /A". Only ASCII letters are raised, whatever the locale;
// leading blanks go, trailing ones stay.
std::string FormCommandTail(const std::vector<std::string>& words) {
  std::string tail;
  for (const std::string& w : words) {
    if (!tail.empty()) tail += ' ';
    tail += w;
  }
  // A tail that is empty or all blanks gives npos, and substr would throw on it.
  std::size_t first = tail.find_first_not_of(' ');
  tail = first == std::string::npos ? "" : tail.substr(first);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail;
}

}  // namespace qtod
