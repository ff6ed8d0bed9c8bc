// Reading and writing the settings file, and the settings' names and ranges, which
// the command line's options share.
#include "host/config_file.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "host/host_paths.h"
#include "machine/files.h"

namespace qtod {
namespace {

// Settings arrive here as name and value text and end as fields of HostOptions. LoadHostSettings
// picks a path, writes a default file there or reads the one it finds, and hands the text to
// ApplySettingsText, which cuts it into lines and passes each name and value to ApplySetting. The
// small parsers above ApplySetting write their target only after the value has passed, so a
// refused line leaves the earlier value standing. ParseHostOptions has to run first: it resets the
// options and collects the command line's settings, which LoadHostSettings applies once more after
// the file.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Measured on the raw line, before blanks are trimmed, so trailing spaces and a carriage return
// count too.
constexpr std::size_t kMaxLineBytes = 256;
constexpr int kMaxWarnings = 20;
constexpr int kMinPace = 50, kMaxPace = 200;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return goes as well, because lines are split at the newline alone and a file with
  // CRLF endings leaves one on each line.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed: std::tolower is undefined for a negative char other than
  // EOF, and bytes above 0x7F are negative where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<bool> YesNo(std::string_view value) {
  const std::string v = Lower(value);
  if (v == "yes" || v == "true" || v == "on" || v == "1") return true;
  if (v == "no" || v == "false" || v == "off" || v == "0") return false;
  return std::nullopt;
}

// A whole number from lo to hi, written as digits alone.
std::optional<int> WholeNumber(std::string_view value, int lo, int hi) {
  // Six digits at most keep n at 999999 or below, so the sum cannot overflow an int. Leading zeros
  // count: "000100" gives 100, but "0000100" is refused.
  if (value.empty() || value.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : value) {
    // Signs and blanks inside the value fail here too, so "+5" and "-5" are both refused.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < lo || n > hi) return std::nullopt;
  return n;
}

// Checks only the form of the name, 1 to 24 letters, digits or underscores. Whether such a driver
// exists is not looked up here.
bool RendererName(std::string_view value) {
  if (value.empty() || value.size() > 24) return false;
  for (char c : value) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

bool SetYesNo(bool& out, std::string_view name, std::string_view value, std::string& error) {
  std::optional<bool> v = YesNo(value);
  if (!v) {
    error = std::string(name) + " needs yes or no, not '" + std::string(value) + "'";
    return false;
  }
  // Reached only with a good value; on failure out keeps what it held.
  out = *v;
  return true;
}

bool SetNumber(int& out, std::string_view name, std::string_view value, int lo, int hi,
               std::string& error) {
  std::optional<int> v = WholeNumber(value, lo, hi);
  if (!v) {
    error = std::string(name) + " needs a whole number from " + std::to_string(lo) + " to " +
            std::to_string(hi) + ", not '" + std::string(value) + "'";
    return false;
  }
  out = *v;
  return true;
}

// A value as a warning shows it: bytes that are not printable as \xNN.
std::string Shown(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Only the first 40 bytes are shown, so a long value cannot flood the warning. An escaped byte
  // takes four characters: 0x1B has the high half 1 and the low half 11, and comes out as \x1B.
  for (char c : s.substr(0, 40)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= ' ' && b <= '~') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  if (s.size() > 40) out += "...";
  return out;
}

// Reads at most kMaxFileBytes of the file; false when it cannot be opened.
bool ReadStart(const std::string& path, std::string& text, bool& cut) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // One byte more than the limit is asked for, which tells a file of exactly 65536 bytes (not cut)
  // from a longer one (cut).
  text.assign(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the stream's fail and end flags, which is normal here.
  // gcount says how many bytes really came, and the padding after them is dropped.
  text.resize(static_cast<std::size_t>(in.gcount()));
  cut = text.size() > kMaxFileBytes;
  if (cut) text.resize(kMaxFileBytes);
  // bad() reports a real read error only; testing the stream itself would refuse each file shorter
  // than the buffer.
  return !in.bad();
}

// Only a plain file is read: a folder, a device or a pipe is not a settings file.
bool IsPlainFile(const std::string& path) {
  std::error_code ec;
  // The overload with an error code returns false instead of throwing when the path is missing or
  // cannot be examined. Symbolic links are followed, so a link to a plain file passes.
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Setting names are tried first, in any case, and what is left is looked up as a physical key. On
// failure the options stay unchanged and error holds the message; on success error is not touched.
bool ApplySetting(HostOptions& o, std::string_view name, std::string_view value,
                  std::string& error) {
  const std::string n = Lower(name);
  if (n == "scale") return SetNumber(o.scale, name, value, 0, 10, error);
  if (n == "volume") return SetNumber(o.volume, name, value, 0, 100, error);
  if (n == "pace") return SetNumber(o.pacePercent, name, value, kMinPace, kMaxPace, error);
  if (n == "aspect") return SetYesNo(o.aspect, name, value, error);
  if (n == "fullscreen") return SetYesNo(o.fullscreen, name, value, error);
  if (n == "pause_on_focus_loss") return SetYesNo(o.pauseOnFocusLoss, name, value, error);
  if (n == "arrows") {
    const std::string v = Lower(value);
    if (v != "keypad" && v != "pc") {
      error = "arrows needs keypad or pc, not '" + Shown(value) + "'";
      return false;
    }
    o.keyMap.arrows = v == "pc" ? ArrowMode::Pc : ArrowMode::Keypad;
    return true;
  }
  if (n == "renderer") {
    if (!RendererName(value)) {
      error = "renderer needs auto, software, gpu or a render driver's name, not '" + Shown(value) +
              "'";
      return false;
    }
    // Stored in lower case, so "GPU" and "gpu" give the same setting.
    o.renderer = Lower(value);
    return true;
  }
  std::optional<PhysicalKey> key = FindPhysicalKey(name);
  if (!key) {
    error = "no setting or key is called '" + Shown(name) + "'";
    return false;
  }
  std::optional<KeyAction> action = ParseKeyAction(value);
  if (!action) {
    error = PhysicalKeyName(*key) + " cannot type '" + Shown(value) + "'";
    return false;
  }
  // The array is indexed by the key's enum value. A second binding for the same key replaces the
  // first.
  o.keyMap.bindings[static_cast<int>(*key)] = *action;
  return true;
}

void ApplySettingsText(HostOptions& options, std::string_view text, const std::string& fileName,
                       std::vector<std::string>& warnings) {
  int faults = 0;
  int lineNumber = 0;
  auto warn = [&](const std::string& message) {
    // Faults are counted past the limit though no longer listed, so that the closing line can give
    // the remainder: 25 faults make 20 warnings and "5 more lines".
    if (++faults <= kMaxWarnings) {
      warnings.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + message);
    }
  };
  // A byte-order mark, which some editors put before the first line, is no part of it.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // The rest of the text is taken before the line is examined, so each continue below still
    // moves on. A last line without a newline leaves an empty view and ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (raw.size() > kMaxLineBytes) {
      warn("the line is too long");
      continue;
    }
    std::string_view line = Trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[') {
      const std::string section = Lower(line);
      // Headings are checked for spelling but select nothing: a binding under [settings] or a
      // scale under [keys] works just the same.
      if (section != "[settings]" && section != "[keys]") {
        warn("unknown section " + Shown(line));
      }
      continue;
    }
    // The first equals sign divides the line, so "W = =" binds W to the equals character. A #
    // further along is part of the value, which lets "W = #" work but rules out comments after a
    // value.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      warn("not a line of the form name = value: " + Shown(line));
      continue;
    }
    std::string error;
    if (!ApplySetting(options, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), error)) {
      warn(error);
    }
  }
  if (faults > kMaxWarnings) {
    warnings.push_back(fileName + ": " + std::to_string(faults - kMaxWarnings) +
                       " more lines could not be read");
  }
}

// The values in this text are literals, not taken from HostOptions, so a changed default has to be
// changed in both places.
std::string DefaultSettingsText() {
  std::string t =
      "# Quarrytod settings. Each line is \"name = value\"; a line that starts with # or ;\n"
      "# is a comment. Delete a line to get its default back. Options given on the\n"
      "# command line (--scale, --fullscreen, --pace, ...) win over this file.\n"
      "\n"
      "[settings]\n"
      "# The window's size: a whole scale factor 1 to 10, or 0 for the largest that fits.\n"
      "scale = 0\n"
      "# Stretch the picture to 4:3, as a monitor showed it: yes or no.\n"
      "aspect = no\n"
      "# Start full screen: yes or no (Alt+Enter switches while playing).\n"
      "fullscreen = no\n"
      "# How the picture is drawn: auto (in software, only what changed, the graphics\n"
      "# card scaling a 4:3 picture), software, gpu (the graphics card always), or the\n"
      "# name of a render driver.\n"
      "renderer = auto\n"
      "# The loudness of the game's sounds, 0 (silent) to 100.\n"
      "volume = 100\n"
      "# What the arrow keys, Home, End, PageUp and PageDown type: keypad (the keypad\n"
      "# key in the same place: Up 8, Down 2, Left 4, Right 6, Home 7, End 1, PageUp 9,\n"
      "# PageDown 3), or pc (the plain cursor keys, which the game does not read).\n"
      "arrows = keypad\n"
      "# The speed of play in per cent, 50 to 200. At 100 and the delay setting 1 the\n"
      "# figure crosses about 9.4 cells a second, at the slowest delay about 3.\n"
      "pace = 100\n"
      "# Pause when the window loses the focus: yes or no. The Pause key always\n"
      "# pauses; any key or gamepad button goes on.\n"
      "pause_on_focus_loss = yes\n"
      "\n"
      "[keys]\n"
      "# What a key or a gamepad control types: \"key = keystroke\". A keystroke is one\n"
      "# character (z, Z, 5, #), keypad0 to keypad9, escape, enter, space, tab,\n"
      "# backspace, up, down, left, right, home, end, pageup, pagedown, insert,\n"
      "# delete, f1 to f12, pause, or none. The keys: A to Z, 0 to 9, Keypad0 to\n"
      "# Keypad9, F1 to F12, Up, Down, Left, Right, Home, End, PageUp, PageDown,\n"
      "# Insert, Delete, Escape, Enter, Space, Tab, Backspace, Pause. For example:\n"
      "# W = keypad8\n"
      "# Right = keypad6\n"
      "#\n"
      "# The gamepad: the d-pad and the left stick steer; StickCentre is what letting\n"
      "# the stick go types (keypad5 would stop the figure).\n";
  const HostOptions defaults;
  // The gamepad lines come from the default key map itself. The loop relies on the enum's order:
  // everything from DpadUp to the end is listed.
  for (int k = static_cast<int>(PhysicalKey::DpadUp); k < kPhysicalKeyCount; ++k) {
    const auto key = static_cast<PhysicalKey>(k);
    t += PhysicalKeyName(key) + " = " + KeyActionName(ResolveKey(defaults.keyMap, key)) + "\n";
  }
  return t;
}

std::string UserSettingsPath() {
  const std::string home = XdgConfigHome();
  // An empty result tells LoadHostSettings that there is no file to read or to make.
  return home.empty() ? "" : home + "/quarrytod/quarrytod.ini";
}

void LoadHostSettings(HostOptions& options, std::vector<std::string>& warnings) {
  std::string path = options.configFile;
  const bool ownFile = path.empty();
  // A headless run reads a settings file only when one is named, so its outcome does not depend on
  // the player's own settings.
  if (ownFile && !options.headless) path = UserSettingsPath();
  if (!path.empty()) {
    std::error_code ec;
    // Only the player's own file is ever created; a missing file named with --config gets a
    // warning. If the look-up itself fails, ec is set and the reading branch reports it.
    if (ownFile && !std::filesystem::exists(path, ec) && !ec) {
      // The first window run leaves the defaults where the player can change them.
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
      std::string error;
      if (!WriteOutputFile(path, DefaultSettingsText(), error)) {
        warnings.push_back("the settings file is not made: " + error);
      }
    } else {
      std::string text;
      bool cut = false;
      if (!IsPlainFile(path) || !ReadStart(path, text, cut)) {
        warnings.push_back("cannot read the settings file " + path);
      } else {
        ApplySettingsText(options, text, path, warnings);
        if (cut) warnings.push_back(path + ": only the first 64 KiB are read");
      }
    }
  }
  // The file has just overwritten what the command line set. With pace = 80 in the file and --pace
  // 120, the pace goes 120, 80 and here back to 120. Repeated options keep their order, so the
  // last one wins.
  for (const auto& [name, value] : options.commandLineSettings) {
    std::string error;
    ApplySetting(options, name, value, error);  // checked when the command line was read
  }
}

}  // namespace qtod
