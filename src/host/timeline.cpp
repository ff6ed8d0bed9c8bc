// Reader of the headless key timeline, one event at a time from its text, and the
// scan codes of typed characters.
#include "host/timeline.h"

#include <cctype>
#include <cstring>

#include "machine/keyboard.h"

namespace qtod {
namespace {

// The timeline's names of physical keys; {KP0}..{KP9} and {F1}..{F12} have their own rule.
struct NamedKey {
  const char* name;
  PhysicalKey key;
};

// The names stand in upper case because NextTimelineEvent passes each word through Upper before it
// compares: {esc} and {Esc} find ESC too, while a lower-case entry here would never match.
constexpr NamedKey kNamedKeys[] = {
    {"ESC", PhysicalKey::Escape},    {"ENTER", PhysicalKey::Enter},  {"SPACE", PhysicalKey::Space},
    {"TAB", PhysicalKey::Tab},       {"BS", PhysicalKey::Backspace}, {"UP", PhysicalKey::Up},
    {"DOWN", PhysicalKey::Down},     {"LEFT", PhysicalKey::Left},    {"RIGHT", PhysicalKey::Right},
    {"HOME", PhysicalKey::Home},     {"END", PhysicalKey::End},      {"PGUP", PhysicalKey::PageUp},
    {"PGDN", PhysicalKey::PageDown}, {"INS", PhysicalKey::Insert},   {"DEL", PhysicalKey::Delete},
    {"PAUSE", PhysicalKey::Pause},
};

// The cast to unsigned char is needed: std::toupper is undefined for a negative char, which a byte
// above 127 can be.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// An empty text counts as no number, so a caller can hand what passes to std::stoi or std::stod
// without their exception for missing digits. The length is not bounded here; each caller limits
// it itself.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

KeyStroke KeyStrokeForChar(uint8_t c) {
  // Scan codes of the main keyboard block, unshifted and shifted characters alike.
  static constexpr const char* kRows[] = {
      "1234567890-=",  // 0x02..0x0D
      "qwertyuiop[]",  // 0x10..0x1B
      "asdfghjkl;'`",  // 0x1E..0x29
      "\\zxcvbnm,./",  // 0x2B..0x35
  };
  // Each row matches kRows position for position, since both take their scan codes from the same
  // kRowStart entry.
  static constexpr const char* kShiftedRows[] = {
      "!@#$%^&*()_+",
      "QWERTYUIOP{}",
      "ASDFGHJKL:\"~",
      "|ZXCVBNM<>?",
  };
  static constexpr uint8_t kRowStart[] = {0x02, 0x10, 0x1E, 0x2B};
  switch (c) {
    case 27:
      return {27, scan::kEscape};
    case 13:
      return {13, scan::kEnter};
    case 8:
      return {8, scan::kBackspace};
    case 9:
      return {9, scan::kTab};
    case ' ':
      return {' ', scan::kSpace};
    default:
      break;
  }
  for (int r = 0; r < 4; ++r) {
    for (const char* row : {kRows[r], kShiftedRows[r]}) {
      // std::strchr also finds the terminating zero, so without the test character 0 would match
      // at offset 12 of the first row and get scan code 0x0E.
      const char* hit = c != 0 ? std::strchr(row, c) : nullptr;
      // The offset in the row is added to the row's first code: 'D' stands at offset 2 of the
      // third shifted row, so it gives 0x1E + 2 = 0x20, the same as 'd'.
      if (hit != nullptr) return {c, static_cast<uint8_t>(kRowStart[r] + (hit - row))};
    }
  }
  // The character stays the control code and only the scan code is borrowed from the letter: 3
  // becomes 'c', whose scan code is 0x2E. The inner call finds the letter in a row, so it goes no
  // deeper.
  if (c >= 1 && c <= 26) {  // Ctrl and a letter
    return {c, KeyStrokeForChar(static_cast<uint8_t>('a' + c - 1)).scan};
  }
  return {c, 0};
}

// The loop passes over line breaks and waits and returns at the first event, with the reader just
// behind it. After a fault the reader still stands at the faulty item, so another call reports the
// same fault again.
TimelineStep NextTimelineEvent(std::string_view text, TimelineReader& reader, TimelineEvent& ev,
                               std::string& error) {
  std::size_t& i = reader.pos;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') continue;  // line breaks only lay out a long timeline
    // The caller may hand in the same object each time, even one it has moved from; the reset
    // keeps a file name or kind of the previous event out of this one.
    ev = TimelineEvent{};
    ev.atMs = reader.nowMs;
    if (c != '{') {
      ev.key = KeyStrokeForChar(static_cast<uint8_t>(c));
      ++i;
      return TimelineStep::Event;
    }
    // A doubled brace types one '{'. This has to be tested before the search for '}', which would
    // take the second brace as part of a name.
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ev.key = KeyStrokeForChar('{');
      i += 2;
      return TimelineStep::Event;
    }
    // The first '}' ends the item, so a file name given to SHOT or STATE cannot contain one.
    std::size_t close = text.find('}', i + 1);
    if (close == std::string_view::npos) {
      error = "key timeline: unclosed '{' at position " + std::to_string(i + 1);
      return TimelineStep::Fault;
    }
    std::string_view inside = text.substr(i + 1, close - i - 1);
    std::size_t blank = inside.find(' ');
    // Only the word is raised to upper case; the argument keeps its case and any blanks inside it.
    // "{shot My File}" gives SHOT and "My File".
    std::string word = Upper(inside.substr(0, blank));
    std::string arg = blank == std::string_view::npos ? "" : std::string(inside.substr(blank + 1));
    while (!arg.empty() && arg.front() == ' ') arg.erase(0, 1);
    while (!arg.empty() && arg.back() == ' ') arg.pop_back();
    const auto where = [&] {
      return " in {" + std::string(inside) + "} at position " + std::to_string(i + 1);
    };
    bool needsArg = word == "WAIT" || word == "SHOT" || word == "STATE";
    if (needsArg && arg.empty()) {
      error = "key timeline: missing argument" + where();
      return TimelineStep::Fault;
    }
    // Even a blank with nothing after it is refused here, so "{F1 }" is a fault.
    if (!needsArg && blank != std::string_view::npos) {
      error = "key timeline: unknown key name" + where();
      return TimelineStep::Fault;
    }
    bool known = true;
    if (word == "WAIT") {
      // Nine digits at most, so a single wait is no longer than 999999999 ms and std::stod has no
      // range error to throw.
      if (!AllDigits(arg) || arg.size() > 9) {
        error = "key timeline: WAIT needs a whole number of milliseconds" + where();
        return TimelineStep::Fault;
      }
      reader.nowMs += std::stod(arg);
      // The loop's own increment then steps over the '}'. A wait gives no event; it only sets the
      // time stamped on those that follow.
      i = close;
      continue;
    } else if (word == "SHOT" || word == "STATE") {
      ev.kind = word == "SHOT" ? TimelineEvent::Kind::Shot : TimelineEvent::Kind::State;
      ev.file = arg;
    } else if (word == "CLOSE") {
      ev.kind = TimelineEvent::Kind::Close;
    } else if (word.size() == 3 && word.compare(0, 2, "KP") == 0 &&
               std::isdigit(static_cast<unsigned char>(word[2]))) {
      ev.kind = TimelineEvent::Kind::Physical;
      ev.physical = KeypadKey(word[2] - '0');
    } else if (word.size() >= 2 && word.size() <= 3 && word[0] == 'F' &&
               AllDigits(word.substr(1)) && std::stoi(word.substr(1)) >= 1 &&
               std::stoi(word.substr(1)) <= 12 && word[1] != '0') {
      ev.kind = TimelineEvent::Kind::Physical;
      ev.physical = FunctionKey(std::stoi(word.substr(1)));
    } else {
      known = false;
      for (const NamedKey& k : kNamedKeys) {
        if (word == k.name) {
          ev.kind = TimelineEvent::Kind::Physical;
          ev.physical = k.key;
          known = true;
        }
      }
    }
    if (!known) {
      error = "key timeline: unknown key name" + where();
      return TimelineStep::Fault;
    }
    i = close + 1;
    return TimelineStep::Event;
  }
  return TimelineStep::End;
}

// It reads with the same NextTimelineEvent that playing uses, so a text that passes here gives no
// fault when read again from its start. lastEventMs is left untouched on a fault.
bool CheckTimeline(std::string_view text, std::string& error, double* lastEventMs) {
  TimelineReader reader;
  TimelineEvent ev;
  // Kept apart from ev, which a closing {WAIT} also resets and stamps: "a{WAIT 500}" has its last
  // event at 0, not 500.
  double last = 0;
  for (;;) {
    switch (NextTimelineEvent(text, reader, ev, error)) {
      case TimelineStep::Event:
        last = ev.atMs;
        break;
      case TimelineStep::End:
        if (lastEventMs != nullptr) *lastEventMs = last;
        return true;
      case TimelineStep::Fault:
        return false;
    }
  }
}

// After a fault, events still holds what was read before it.
bool ParseTimeline(std::string_view text, std::vector<TimelineEvent>& events, std::string& error) {
  events.clear();
  TimelineReader reader;
  TimelineEvent ev;
  for (;;) {
    switch (NextTimelineEvent(text, reader, ev, error)) {
      case TimelineStep::Event:
        events.push_back(std::move(ev));
        break;
      case TimelineStep::End:
        return true;
      case TimelineStep::Fault:
        return false;
    }
  }
}

}  // namespace qtod
