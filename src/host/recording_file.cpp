// The text form of a recording: writing it, and reading it back with a message that
// names the line of any damage.
#include "host/recording_file.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "machine/number_text.h"

namespace qtod {
namespace {

// Splits off the first blank-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
  std::size_t start = rest.find_first_not_of(' ');
  // Nothing but blanks counts as no word at all: both the result and the rest come back empty,
  // which the number readers then refuse.
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  std::size_t end = rest.find(' ');
  std::string_view word = rest.substr(0, end);
  // Only the one blank after the word goes. Further blanks stay in the rest, so a value or a file
  // name read from it keeps its own leading blanks.
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return word;
}

// What follows the line's first word and its one blank, kept whole (it may hold blanks).
std::string_view AfterWord(std::string_view line, std::string_view word) {
  // The size test keeps substr from starting past the end: "tail" alone has 4 characters and gives
  // an empty text, where substr(5) would throw.
  return line.size() > word.size() ? line.substr(word.size() + 1) : std::string_view{};
}

// The whole word has to be the number: "12x" stops at the x and is refused, as are a value too
// large for T and a minus sign when T is unsigned.
template <typename T>
bool ParseNumber(std::string_view word, T& out, int base = 10) {
  if (word.empty()) return false;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out, base);
  return ec == std::errc{} && ptr == word.data() + word.size();
}

// For a double this plain function wins over the template, so callers use one name for both.
bool ParseNumber(std::string_view word, double& out) {
  return ReadDoubleText(word, out);
}

// The bytes of a kept file as hexadecimal digits after an "x" ("x" alone for none).
std::string HexText(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "x";
  // As unsigned char a byte above 127 stays positive, so both halves index the digits: 0xa7 gives
  // "a7".
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

bool ReadHex(std::string_view text, std::string& bytes) {
  // The "x" and two digits for each byte make an odd length: "x4f" has 3 characters. An even
  // length means that a digit is missing or extra.
  if (text.empty() || text.front() != 'x' || text.size() % 2 == 0) return false;
  text.remove_prefix(1);
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    if (!ParseNumber(text.substr(i, 2), value, 16)) return false;
    // Two hexadecimal digits reach 255 at most, so the cast loses nothing.
    bytes += static_cast<char>(value);
  }
  return true;
}

std::string LineError(int line, const std::string& what) {
  return "recording line " + std::to_string(line) + ": " + what;
}

// What a header line of each kind holds. `line` is the whole line, `rest` what
// follows its first word.
struct HeaderReading {
  // The readers fill the caller's recording directly, so after a refused line it still holds what
  // was read before.
  Recording& rec;
  bool haveSeed = false;
  bool inEvents = false;
};
struct HeaderLine {
  std::string_view word;
  // False means a damaged line. The table's lambdas capture nothing, which lets them serve as
  // plain function pointers; whatever they share goes through the reading.
  bool (*read)(std::string_view line, std::string_view rest, HeaderReading& reading);
};
constexpr HeaderLine kHeaderLines[] = {
    {"program",
     [](std::string_view line, std::string_view, HeaderReading& r) {
       r.rec.programVersion = std::string(AfterWord(line, "program"));
       return true;
     }},
    {"seed",
     [](std::string_view, std::string_view rest, HeaderReading& r) {
       // The operands run from left to right: the word is taken off first, then nothing may be
       // left over. The seconds of one day run from 0 to 86399.
       r.haveSeed = ParseNumber(NextWord(rest), r.rec.seedSeconds) && rest.empty() &&
                    r.rec.seedSeconds >= 0 && r.rec.seedSeconds < 86400;
       return r.haveSeed;
     }},
    {"tail",
     [](std::string_view line, std::string_view, HeaderReading& r) {
       r.rec.commandTail = std::string(AfterWord(line, "tail"));
       return true;
     }},
    {"flags",
     [](std::string_view, std::string_view rest, HeaderReading& r) {
       unsigned value = 0;
       // Read into a wider type first, so that 256 is refused and not wrapped to 0.
       bool ok = ParseNumber(NextWord(rest), value) && rest.empty() && value < 256;
       r.rec.startFlags = static_cast<uint8_t>(value);
       return ok;
     }},
    {"setting",
     [](std::string_view, std::string_view rest, HeaderReading& r) {
       RecordedSetting s;
       s.name = std::string(NextWord(rest));
       // The value is the whole remainder and may be empty or hold blanks; only the name is
       // required.
       s.value = std::string(rest);
       bool ok = !s.name.empty();
       r.rec.settings.push_back(std::move(s));
       return ok;
     }},
    {"file",
     [](std::string_view, std::string_view rest, HeaderReading& r) {
       RecordedFile f;
       // The name stands last on the line because it may hold blanks, and what remains after the
       // two numbers is taken whole.
       bool ok = ParseNumber(NextWord(rest), f.digest, 16) && ParseNumber(NextWord(rest), f.size) &&
                 !rest.empty();
       f.name = std::string(rest);
       r.rec.files.push_back(std::move(f));
       return ok;
     }},
    {"absent",
     [](std::string_view line, std::string_view, HeaderReading& r) {
       RecordedFile f;
       f.present = false;
       f.name = std::string(AfterWord(line, "absent"));
       bool ok = !f.name.empty();
       r.rec.files.push_back(std::move(f));
       return ok;
     }},
    {"saved",
     [](std::string_view, std::string_view rest, HeaderReading& r) {
       SavedFile f;
       bool ok = ParseNumber(NextWord(rest), f.digest, 16) && ParseNumber(NextWord(rest), f.size);
       const std::string_view original = NextWord(rest);
       // A "-" says that the original was not kept, while "x" alone says that it was kept and was
       // empty. The replay's folder can only get back an original that was kept.
       f.originalKept = original != "-";
       ok = ok && !rest.empty() && (!f.originalKept || ReadHex(original, f.original));
       f.name = std::string(rest);
       r.rec.saves.push_back(std::move(f));
       return ok;
     }},
    {"events",
     [](std::string_view, std::string_view rest, HeaderReading& r) {
       r.inEvents = true;
       // The seed is the one header line that must have come before the events; the others may be
       // missing and leave their fields at the defaults.
       return rest.empty() && r.haveSeed;
     }},
};

// Each kind of event: its word, and how the words after it are written and read.
struct EventLine {
  RecordedEvent::Kind kind;
  std::string_view word;
  // Adds its values to the line, each with a blank before it; the call number and the kind's word
  // are already there.
  void (*write)(const RecordedEvent& e, std::string& out);
  // Takes only its own words off the rest. The caller then checks that nothing is left, which is
  // how a close line with extra words is refused.
  bool (*read)(std::string_view& rest, RecordedEvent& e);
};
constexpr EventLine kEventLines[] = {
    {RecordedEvent::Kind::Key, "key",
     [](const RecordedEvent& e, std::string& out) {
       out += " " + std::to_string(e.ch) + " " + std::to_string(e.scan);
     },
     [](std::string_view& rest, RecordedEvent& e) {
       unsigned ch = 0, scan = 0;
       bool ok = ParseNumber(NextWord(rest), ch) && ParseNumber(NextWord(rest), scan) && ch < 256 &&
                 scan < 256;
       e.ch = static_cast<uint8_t>(ch);
       e.scan = static_cast<uint8_t>(scan);
       return ok;
     }},
    {RecordedEvent::Kind::Flags, "flags",
     [](const RecordedEvent& e, std::string& out) { out += " " + std::to_string(e.scan); },
     [](std::string_view& rest, RecordedEvent& e) {
       // The flag byte travels in the event's scan field, in writing as in reading.
       unsigned value = 0;
       bool ok = ParseNumber(NextWord(rest), value) && value < 256;
       e.scan = static_cast<uint8_t>(value);
       return ok;
     }},
    {RecordedEvent::Kind::Clock, "clock",
     [](const RecordedEvent& e, std::string& out) {
       // Seventeen digits give the very same double back.
       char buf[32];
       // The longest such text has 24 characters, so with the blank and the terminator it fits in
       // the buffer.
       std::snprintf(buf, sizeof buf, " %.17g", e.ms);
       out += buf;
     },
     [](std::string_view& rest, RecordedEvent& e) {
       // The comparison also refuses a NaN, for which it is false.
       return ParseNumber(NextWord(rest), e.ms) && e.ms >= 0;
     }},
    {RecordedEvent::Kind::Close, "close", [](const RecordedEvent&, std::string&) {},
     [](std::string_view&, RecordedEvent&) { return true; }},
    {RecordedEvent::Kind::Again, "again", [](const RecordedEvent&, std::string&) {},
     [](std::string_view&, RecordedEvent&) { return true; }},
};

const EventLine& EventLineOf(RecordedEvent::Kind kind) {
  for (const EventLine& line : kEventLines) {
    if (line.kind == kind) return line;
  }
  // A kind without a row would be written as a key line, so a new kind needs its own row in the
  // table.
  return kEventLines[0];
}

// The call of the last event read so far; 0, the start of the run, before the first.
uint64_t LastEventCall(const Recording& rec) {
  return rec.events.empty() ? 0 : rec.events.back().call;
}

}  // namespace

// Unsigned arithmetic wraps, so the result is the same everywhere. Recordings store these digests
// and compare them with files later: any change here makes existing recordings disagree with
// unchanged files.
uint64_t DigestBytes(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The order matters to ParseRecording: the magic and version come first, the seed before the
// events line, and the end line last.
std::string FormatRecording(const Recording& rec) {
  std::string out;
  // Holds only the word and the two numbers, at most 44 characters and the terminator. Names and
  // kept bytes have no such limit and are added as strings.
  char buf[96];
  out += std::string(kRecordingMagic) + " " + std::to_string(kRecordingFormatVersion) + "\n";
  out += "program " + rec.programVersion + "\n";
  out += "seed " + std::to_string(rec.seedSeconds) + "\n";
  out += "tail " + rec.commandTail + "\n";
  out += "flags " + std::to_string(rec.startFlags) + "\n";
  for (const RecordedSetting& s : rec.settings) out += "setting " + s.name + " " + s.value + "\n";
  for (const RecordedFile& f : rec.files) {
    if (!f.present) {
      out += "absent " + f.name + "\n";
      continue;
    }
    std::snprintf(buf, sizeof buf, "file %016" PRIx64 " %" PRIu64 " ", f.digest, f.size);
    out += buf + f.name + "\n";
  }
  for (const SavedFile& f : rec.saves) {
    std::snprintf(buf, sizeof buf, "saved %016" PRIx64 " %" PRIu64 " ", f.digest, f.size);
    out += buf + (f.originalKept ? HexText(f.original) : std::string("-")) + " " + f.name + "\n";
  }
  out += "events\n";
  for (const RecordedEvent& e : rec.events) {
    const EventLine& kind = EventLineOf(e.kind);
    out += std::to_string(e.call) + " ";
    out += kind.word;
    kind.write(e, out);
    out += "\n";
  }
  // The closing count shows the reader that nothing was cut off, and tells the replay after which
  // call the run is used up.
  out += "end " + std::to_string(rec.totalCalls) + "\n";
  return out;
}

// Goes line by line through three stages: the magic line, header lines until "events", then events
// until "end". On false, rec holds only what was read up to the damage.
bool ParseRecording(std::string_view text, Recording& rec, std::string& error) {
  rec = Recording{};
  int lineNo = 0;
  bool ended = false;
  HeaderReading reading{rec};
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    // Even the last line needs its line end, so a file cut in the middle of a number is noticed.
    // The line is not counted yet, hence the 1 added.
    if (nl == std::string_view::npos) {
      error = LineError(lineNo + 1, "cut short (no line end)");
      return false;
    }
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl + 1);
    ++lineNo;
    // A recording that went through a system with CR LF line ends reads the same,
    // also after more than one such trip: no line of ours ends in a CR.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Even an empty line after the end is refused.
    if (ended) {
      error = LineError(lineNo, "text after the end line");
      return false;
    }
    std::string_view rest = line;
    std::string_view word = NextWord(rest);
    if (lineNo == 1) {
      int version = 0;
      if (word != kRecordingMagic || !ParseNumber(NextWord(rest), version)) {
        error = LineError(1, "not a Quarrytod recording");
        return false;
      }
      if (version != kRecordingFormatVersion) {
        error = LineError(1, "format version " + std::to_string(version) + " is not known");
        return false;
      }
      continue;
    }
    if (word == "end") {
      // No event may lie after the end count. This also keeps the unsigned subtraction below from
      // wrapping around.
      if (!ParseNumber(NextWord(rest), rec.totalCalls) || !rest.empty() || !reading.inEvents ||
          (!rec.events.empty() && rec.events.back().call > rec.totalCalls)) {
        error = LineError(lineNo, "a damaged end line");
        return false;
      }
      // Without events the distance is counted from 0, so a damaged count cannot make a replay run
      // on almost without end.
      if (rec.totalCalls - LastEventCall(rec) > kMaxCallsBetweenEvents) {
        error = LineError(lineNo, "the end count " + std::to_string(rec.totalCalls) +
                                      " lies further after the last event than any run goes");
        return false;
      }
      ended = true;
      continue;
    }
    if (!reading.inEvents) {
      const HeaderLine* header = nullptr;
      for (const HeaderLine& h : kHeaderLines) {
        if (h.word == word) header = &h;
      }
      // An unknown word is damage too, not something to skip.
      if (header == nullptr || !header->read(line, rest, reading)) {
        error = LineError(lineNo, "a damaged header line");
        return false;
      }
      continue;
    }
    RecordedEvent e;
    // In "12 key 97 30" the word already taken is the call, 12, and this one is the kind; the
    // kind's own reader takes the 97 and the 30.
    std::string_view kindWord = NextWord(rest);
    const EventLine* kind = nullptr;
    for (const EventLine& k : kEventLines) {
      if (k.word == kindWord) kind = &k;
    }
    bool ok = ParseNumber(word, e.call) && kind != nullptr;
    if (ok) {
      e.kind = kind->kind;
      ok = kind->read(rest, e);
    }
    // Equal call numbers are fine, since one call can bring several events, but a smaller one is
    // not: the replay walks the events once, in order, and would stop at it for good.
    if (!ok || !rest.empty() || e.call < LastEventCall(rec)) {
      error = LineError(lineNo, "a damaged event line");
      return false;
    }
    if (e.call - LastEventCall(rec) > kMaxCallsBetweenEvents) {
      error = LineError(lineNo, "the call count " + std::to_string(e.call) +
                                    " lies further after the event before than any run goes");
      return false;
    }
    // Added only after the checks, which need the event before it as the last one.
    rec.events.push_back(e);
  }
  if (!ended) {
    error = LineError(lineNo + 1, "cut short (no end line)");
    return false;
  }
  return true;
}

}  // namespace qtod
