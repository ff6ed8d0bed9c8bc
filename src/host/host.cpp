// The host layer's own options (they begin with "--") and the game's command-line
// tail formed from every other word.
#include "host/host.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "host/config_file.h"
#include "host/timeline.h"
#include "machine/files.h"

namespace qtod {
namespace {

// Turns the words of the command line into HostOptions, driven by one table of options.
// ParseHostOptions looks each "--" word up in the table and runs its function or, where the
// settings file knows the same setting, ApplySetting; the words left over go to FormCommandTail
// for the game. Settings that the file could overwrite are also recorded in commandLineSettings,
// from which LoadHostSettings restores them. Rules between options are checked once all words are
// read, so their order does not matter. This help text is kept by hand beside the table, and a new
// option needs an entry in both.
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
    "  --windowed          window: start in a window\n"
    "  --renderer NAME     window: auto, software, gpu or a render driver's name\n"
    "  --volume N          window: loudness 0..100 (default 100)\n"
    "  --arrows MODE       keypad: arrow keys type the keypad digits (default);\n"
    "                      pc: the plain cursor keys\n"
    "  --pace N            speed of play in per cent, 50..200 (default 100)\n"
    "  --config FILE       read the settings from FILE (default for the window:\n"
    "                      ~/.config/quarrytod/quarrytod.ini)\n"
    "  --record FILE       write the whole run's input to FILE when it ends\n"
    "  --replay FILE       play a recorded run again (with --headless: at once)\n"
    "  --replay-anyway     replay even when the data files differ from the recorded\n"
    "  --state-at-exit FILE  write the program's state to FILE as it ends\n"
    "  --data DIR          run in DIR: its pictures, help file and levels; saves go there\n"
    "  --help              show this help\n"
    "Game options: /? (help), /Lnn (highest level nn), /A (all level files found)\n";

// Adds the keys file's text to the timeline; false with a message when it cannot be
// read (missing, a folder, a device or a FIFO) or is larger than a timeline may be.
bool ReadKeysFile(const std::string& path, std::string& out, std::string& error) {
  // Read into a separate string first, so a failed read leaves the timeline gathered so far as it
  // was.
  std::string text;
  switch (ReadFileWithin(path, kTimelineFileBound, text)) {
    case BoundedRead::Done:
      if (out.empty()) {
        out = std::move(text);  // no second copy of a long timeline
      } else {
        // Appended with nothing between, so --keys and --keys-file can be mixed and play in the
        // order given.
        out += text;
      }
      return true;
    case BoundedRead::TooLarge:
      error = "the keys file '" + path + "' is larger than " +
              std::to_string(kTimelineFileBound / (1024 * 1024)) + " MB";
      return false;
    case BoundedRead::Unreadable:
      // Leaves the switch for the message below it.
      break;
  }
  error = "cannot read the keys file '" + path + "'";
  return false;
}

// A file or folder an option names may not be empty.
bool NamedPath(std::string& field, const std::string& option, const std::string& value,
               const char* what, std::string& error) {
  // An empty field elsewhere means that the option was not given, so "--wav=" would otherwise be
  // ignored without a word.
  if (value.empty()) {
    error = option + " needs " + what;
    return false;
  }
  field = value;
  return true;
}

// One host option: its name, whether it takes a value (after "=" or as the next
// word), and what it does. An option that sets what the settings file can set
// names the setting instead, and goes through ApplySetting.
struct HostOption {
  std::string_view name;
  bool takesValue = false;
  // When set, ParseHostOptions uses this and does not look at apply.
  const char* setting = nullptr;
  // Must be set wherever setting is null, as it is called without a check. The lambdas in the
  // table capture nothing, which lets them become plain function pointers.
  bool (*apply)(HostOptions& out, const std::string& value, std::string& error) = nullptr;
};

// The rows may stand in any order, since names are matched whole: "--keys" does not catch
// "--keys-file".
constexpr HostOption kHostOptions[] = {
    {"--headless", false, nullptr,
     [](HostOptions& out, const std::string&, std::string&) {
       out.headless = true;
       return true;
     }},
    {"--time", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string& error) {
       // Checked here because ParseTimeOfDay does not check its input.
       if (!ValidTimeOfDay(value)) {
         error = "--time needs a time of day HH:MM:SS, not '" + value + "'";
         return false;
       }
       out.timeOfDay = value;
       return true;
     }},
    {"--keys", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string&) {
       // Repeated options add up: --keys a --keys b gives the timeline "ab".
       out.keys += value;
       return true;
     }},
    {"--keys-file", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string& error) {
       return ReadKeysFile(value, out.keys, error);
     }},
    {"--wav", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string& error) {
       return NamedPath(out.wavFile, "--wav", value, "a file name", error);
     }},
    {"--scale", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string& error) {
       char* end = nullptr;
       long n = std::strtol(value.c_str(), &end, 10);
       if (value.empty() || *end != '\0' || n < 1 || n > 10) {
         error = "--scale needs a whole number from 1 to 10, not '" + value + "'";
         return false;
       }
       out.scale = static_cast<int>(n);
       out.commandLineSettings.emplace_back("scale", value);
       return true;
     }},
    {"--aspect", false, nullptr,
     [](HostOptions& out, const std::string&, std::string&) {
       out.aspect = true;
       // The assignment above holds until the settings file is read; this pair is what brings the
       // value back afterwards.
       out.commandLineSettings.emplace_back("aspect", "yes");
       return true;
     }},
    {"--fullscreen", false, nullptr,
     [](HostOptions& out, const std::string&, std::string&) {
       out.fullscreen = true;
       out.commandLineSettings.emplace_back("fullscreen", "yes");
       return true;
     }},
    {"--windowed", false, nullptr,
     [](HostOptions& out, const std::string&, std::string&) {
       out.fullscreen = false;
       // Recorded like the others, so that --windowed wins over a file that says fullscreen = yes.
       out.commandLineSettings.emplace_back("fullscreen", "no");
       return true;
     }},
    {"--renderer", true, "renderer"},
    {"--volume", true, "volume"},
    {"--arrows", true, "arrows"},
    {"--pace", true, "pace"},
    {"--config", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string& error) {
       return NamedPath(out.configFile, "--config", value, "a file name", error);
     }},
    {"--record", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string& error) {
       return NamedPath(out.recordFile, "--record", value, "a file name", error);
     }},
    {"--replay", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string& error) {
       return NamedPath(out.replayFile, "--replay", value, "a file name", error);
     }},
    {"--replay-anyway", false, nullptr,
     [](HostOptions& out, const std::string&, std::string&) {
       out.replayAnyway = true;
       return true;
     }},
    {"--state-at-exit", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string& error) {
       return NamedPath(out.stateAtExit, "--state-at-exit", value, "a file name", error);
     }},
    {"--data", true, nullptr,
     [](HostOptions& out, const std::string& value, std::string& error) {
       return NamedPath(out.dataDir, "--data", value, "a folder", error);
     }},
    // The rest is not looked at: the caller shows the help and ends.
    {"--help", false, nullptr,
     [](HostOptions& out, const std::string&, std::string&) {
       out.showHelp = true;
       return true;
     }},
};

// The match is exact and minds the case. The pointer leads into the constant table, so it stays
// valid and the caller owns nothing.
const HostOption* FindHostOption(std::string_view name) {
  for (const HostOption& option : kHostOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

bool ValidTimeOfDay(const std::string& t) {
  // The length comes first, which makes the fixed positions below valid to read. It also requires
  // two digits each: "09:05:00" passes, "9:05:00" does not.
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
  for (int i : {0, 1, 3, 4, 6, 7}) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  }
  int h = (t[0] - '0') * 10 + (t[1] - '0');
  int m = (t[3] - '0') * 10 + (t[4] - '0');
  int s = (t[6] - '0') * 10 + (t[7] - '0');
  // The digits cannot give a negative number, so upper bounds are enough: 23:59:59 is the last
  // time accepted, and 24:00:00 is refused.
  return h < 24 && m < 60 && s < 60;
}

std::string_view HostOptionsHelp() {
  return kHelpText;
}

bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
  // Whatever the caller had put in out is lost, so fields that are not options have to be set
  // after this call.
  out = HostOptions{};
  std::vector<std::string> words;
  bool hostOptionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // A word with a single dash, or an empty one, belongs to the game as well.
    if (hostOptionsEnded || arg.compare(0, 2, "--") != 0) {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {  // everything after it belongs to the game
      hostOptionsEnded = true;
      continue;
    }
    std::string value;
    bool hasInlineValue = false;
    // Divided at the first equals sign, so a value may hold more of them: "--keys=a=b" gives the
    // value "a=b".
    if (std::size_t eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      // Kept apart from the value because the value may be empty: "--config=" is then refused as
      // empty and does not take the next word.
      hasInlineValue = true;
    }
    const HostOption* option = FindHostOption(arg);
    if (option == nullptr) {
      error = "unknown option " + arg + " (see --help)";
      return false;
    }
    if (option->takesValue && !hasInlineValue) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value (see --help)";
        return false;
      }
      // The next word is taken whatever it looks like, even if it begins with "--", and the index
      // moves past it so that it is not read again.
      value = args[++i];
    } else if (!option->takesValue && hasInlineValue) {
      error = arg + " takes no value (see --help)";
      return false;
    }
    if (option->setting != nullptr) {
      std::string problem;
      // The value is checked and set in one go. The option's name goes before the message, as in
      // "--pace: pace needs a whole number from 50 to 200, not '300'".
      if (!ApplySetting(out, option->setting, value, problem)) {
        error = arg + ": " + problem;
        return false;
      }
      out.commandLineSettings.emplace_back(option->setting, value);
      continue;
    }
    if (!option->apply(out, value, error)) return false;
    // Returns before the checks below and leaves the command tail empty. An error in a word before
    // --help is still reported; one after it is not seen.
    if (out.showHelp) return true;
  }
  // The fields are tested, not the options, so a --keys with an empty text passes.
  if (!out.headless && (!out.keys.empty() || !out.wavFile.empty())) {
    error = "--keys, --keys-file and --wav work only with --headless";
    return false;
  }
  if (!out.replayFile.empty() && !out.keys.empty()) {
    error = "--replay takes its keys from the recording, not from --keys";
    return false;
  }
  // A mistake in the timeline is reported before anything starts. MakeHeadlessBackend goes through
  // it again, there to learn the time of the last event.
  if (!CheckTimeline(out.keys, error)) return false;
  out.commandTail = FormCommandTail(words);
  return true;
}

std::string StartFolderPath(const HostOptions& options, const std::string& file) {
  // An empty name has to stay empty, as it means that no file was asked for; with the folder in
  // front it would look like one. Absolute names are kept as they are.
  if (options.startFolder.empty() || file.empty() || file[0] == '/') return file;
  return options.startFolder + "/" + file;
}

// Call it once, after parsing and with startFolder set: with a relative folder "run", a second
// call would turn "run/a.wav" into "run/run/a.wav". The files of {SHOT} and {STATE} are not here,
// as the headless backend places them when it writes them.
void TakeFilesFromStartFolder(HostOptions& options) {
  for (std::string* file :
       {&options.wavFile, &options.recordFile, &options.replayFile, &options.stateAtExit}) {
    *file = StartFolderPath(options, *file);
  }
}

std::string FormCommandTail(const std::vector<std::string>& words) {
  std::string tail;
  for (const std::string& w : words) {
    // Empty words at the front add nothing, but one further on leaves two spaces in a row.
    if (!tail.empty()) tail += ' ';
    tail += w;
  }
  std::size_t first = tail.find_first_not_of(' ');
  // The test is needed because substr throws when given npos, which is what a tail that is empty
  // or all spaces yields.
  tail = first == std::string::npos ? "" : tail.substr(first);
  for (char& c : tail) {
    // Only a to z are changed, whatever the locale, and other bytes stay as they are. The words
    // "/l05" and "/a" become "/L05 /A".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail;
}

}  // namespace qtod
