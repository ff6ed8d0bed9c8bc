// The whole program-wide state as JSON text, every variable under its own name,
// grouped by the part of the program that owns it, plus the machine below it. The
// headless backend writes it for {STATE FILE}; tests read it. The groups of the
// game's parts write the fields their structs' visitors give (VisitFields, beside
// each struct); the machine's group is written here, in the forms tests read.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "machine/number_text.h"
#include "shell/shell.h"

namespace qtod {

namespace {

// Writes JSON with one member per line, indented by nesting depth. Texts are
// escaped so that any byte survives: control characters, quote, backslash and
// bytes from 7Fh up as \u00XX (each byte is the code point of the same number).
class JsonWriter {
 public:
  std::string Finish() {
    out_ += '\n';
    return std::move(out_);
  }

  void BeginObject(std::string_view key = {}) { Open(key, '{', false); }
  // A small object written on one line.
  void BeginLineObject(std::string_view key = {}) { Open(key, '{', true); }
  void EndObject() { Close('}'); }
  void BeginArray(std::string_view key = {}) { Open(key, '[', false); }
  void EndArray() { Close(']'); }

  void Int(std::string_view key, long long value) {
    Key(key);
    out_ += std::to_string(value);
  }
  void Bool(std::string_view key, bool value) {
    Key(key);
    out_ += value ? "true" : "false";
  }
  void Number(std::string_view key, double value) {
    Key(key);
    if (!std::isfinite(value)) {
      out_ += "null";
      return;
    }
    out_ += ShortestText(value);
  }
  void Text(std::string_view key, std::string_view value) {
    Key(key);
    Quote(value);
  }
  void Char(std::string_view key, char value) { Text(key, std::string_view(&value, 1)); }

  // A short array of numbers on one line.
  template <class T>
  void IntArray(std::string_view key, std::span<const T> values) {
    Key(key);
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) out_ += ", ";
      out_ += std::to_string(static_cast<long long>(values[i]));
    }
    out_ += ']';
  }

 private:
  // Starts a member (inside an object) or an element (inside an array).
  void Key(std::string_view key) {
    if (!first_.empty()) {
      if (!first_.back()) out_ += ',';
      if (inline_.back()) {
        if (!first_.back()) out_ += ' ';
      } else {
        out_ += '\n';
        out_.append(2 * first_.size(), ' ');
      }
      first_.back() = false;
    }
    if (!key.empty()) {
      Quote(key);
      out_ += ": ";
    }
  }
  void Open(std::string_view key, char bracket, bool oneLine) {
    Key(key);
    out_ += bracket;
    inline_.push_back(oneLine || (!inline_.empty() && inline_.back()));
    first_.push_back(true);
  }
  void Close(char bracket) {
    bool empty = first_.back();
    bool oneLine = inline_.back();
    first_.pop_back();
    inline_.pop_back();
    if (!empty && !oneLine) {
      out_ += '\n';
      out_.append(2 * first_.size(), ' ');
    }
    out_ += bracket;
  }
  void Quote(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out_ += '"';
    for (char c : s) {
      auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (byte < 0x20 || byte >= 0x7F) {
        out_ += "\\u00";
        out_ += kHex[byte >> 4];
        out_ += kHex[byte & 15];
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  std::string out_;
  std::vector<bool> first_;   // per open object or array: no member written yet
  std::vector<bool> inline_;  // per open object or array: written on one line
};

// Slots 1..n of a table kept with an unused slot 0.
template <class T, std::size_t N>
std::span<const T> Slots(const std::array<T, N>& table) {
  return std::span<const T>(table.data() + 1, N - 1);
}

// An image buffer is given by its size and a digest of its words (FNV-1a), so a
// test can see that it was filled without the dump holding the picture.
template <std::size_t N>
void ImageBuffer(JsonWriter& w, std::string_view name, const std::array<uint16_t, N>& buffer) {
  uint32_t hash = 2166136261u;
  for (uint16_t word : buffer) {
    hash = (hash ^ (word & 0xFF)) * 16777619u;
    hash = (hash ^ (word >> 8)) * 16777619u;
  }
  w.BeginLineObject(name);
  w.Int("words", static_cast<long long>(N));
  w.Int("digest", hash);
  w.EndObject();
}

void DumpBoard(JsonWriter& w, std::string_view name, const BoardGrid& board) {
  w.BeginArray(name);
  for (int row = 1; row <= kBoardSize; ++row) {
    w.Text({}, std::string_view(board[row].data() + 1, kBoardSize));
  }
  w.EndArray();
}

// Writes each field a state struct's visitor gives, in the form of its type: a flag
// or count as a number, a character or text as a text, a board as its rows, a slot
// table from slot 1, an image buffer as its size and digest, a table of records as
// one line object each.
class FieldWriter {
 public:
  explicit FieldWriter(JsonWriter& w) : w_(w) {}

  template <class T>
  void operator()(std::string_view name, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      w_.Bool(name, value);
    } else if constexpr (std::is_same_v<T, char>) {
      w_.Char(name, value);
    } else if constexpr (std::is_enum_v<T>) {
      w_.Char(name, static_cast<char>(value));  // a direction, as its letter
    } else if constexpr (std::is_integral_v<T>) {
      w_.Int(name, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      w_.Text(name, value);
    } else if constexpr (std::is_same_v<T, BoardGrid>) {
      DumpBoard(w_, name, value);
    } else if constexpr (std::is_same_v<T, std::vector<BoardCell>>) {
      // Cells as [column, row] pairs.
      w_.BeginArray(name);
      for (const BoardCell& cell : value) {
        w_.IntArray({}, std::span<const int16_t>(std::array<int16_t, 2>{cell.first, cell.second}));
      }
      w_.EndArray();
    } else if constexpr (requires { VisitFields(value, *this); }) {
      w_.BeginObject(name);
      VisitFields(value, *this);
      w_.EndObject();
    } else {
      Table(name, value);
    }
  }

 private:
  template <std::size_t N>
  void Table(std::string_view name, const std::array<int16_t, N>& slots) {
    w_.IntArray(name, Slots(slots));
  }
  template <std::size_t N>
  void Table(std::string_view name, const std::array<uint16_t, N>& buffer) {
    ImageBuffer(w_, name, buffer);
  }
  template <std::size_t N, std::size_t M>
  void Table(std::string_view name, const std::array<std::array<uint16_t, M>, N>& buffers) {
    w_.BeginArray(name);
    for (const auto& buffer : buffers) ImageBuffer(w_, {}, buffer);
    w_.EndArray();
  }
  template <std::size_t N>
  void Table(std::string_view name, const std::array<EnemyRecord, N>& records) {
    w_.BeginArray(name);
    for (const EnemyRecord& record : Slots(records)) {
      w_.BeginLineObject();
      VisitFields(record, *this);
      w_.EndObject();
    }
    w_.EndArray();
  }

  JsonWriter& w_;
};

template <class State>
void DumpGroup(JsonWriter& w, std::string_view name, const State& state) {
  w.BeginObject(name);
  VisitFields(state, FieldWriter(w));
  w.EndObject();
}

void DumpMachine(JsonWriter& w, const Machine& m) {
  w.BeginObject("machine");
  w.Text("mode", m.mode == ScreenMode::Graphics ? "graphics" : "text");
  w.Int("activePage", m.activePage);
  w.Int("visiblePage", m.visiblePage);
  w.Int("planeMask", m.planeMask);
  w.IntArray("palette", std::span<const uint8_t>(m.palette));
  w.Int("cursorRow", m.cursorRow);
  w.Int("cursorCol", m.cursorCol);
  w.Int("textColour", m.textColour);
  w.Int("backgroundColour", m.backgroundColour);
  w.Int("flagByte", m.flagByte);
  // The keys waiting in the buffer, oldest first.
  w.BeginArray("keyBuffer");
  for (int i = 0; i < m.keyCount; ++i) {
    const KeyStroke& key = m.keyBuffer[(m.keyHead + i) % kKeyBufferSize];
    w.BeginLineObject();
    w.Int("ch", key.ch);
    w.Int("scan", key.scan);
    w.EndObject();
  }
  w.EndArray();
  w.Int("keysArrived", static_cast<long long>(m.keysArrived));
  w.BeginArray("functionKeyText");
  for (const std::string& text : m.functionKeyText) w.Text({}, text);
  w.EndArray();
  w.Text("pendingKeyText", m.pendingKeyText);
  w.Number("nowMs", m.nowMs);
  w.Int("startSecondsOfDay", m.startSecondsOfDay);
  w.Int("randomState", m.randomState);
  w.BeginLineObject("music");
  w.Int("tempo", m.music.tempo);
  w.Int("length", m.music.length);
  w.Int("octave", m.music.octave);
  w.Bool("background", m.music.background);
  w.EndObject();
  w.Int("queuedNotes", static_cast<long long>(m.noteQueue.size()));
  w.Number("musicEndMs", m.musicEndMs);
  w.Int("exitStatus", m.exitStatus);
  w.Int("pacePercent", m.pacePercent);
  w.Bool("paused", m.paused);
  w.Text("hostScreen", m.hostScreen == HostScreen::Editor ? "editor" : "game");
  w.BeginArray("textScreen");
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int col = 0; col < kTextColumns; ++col) {
      line += static_cast<char>(m.textScreen[row * kTextColumns + col].ch);
    }
    w.Text({}, line);
  }
  w.EndArray();
  w.EndObject();
}

}  // namespace

std::string DumpProgramState(const Program& p) {
  JsonWriter w;
  w.BeginObject();
  DumpGroup(w, "shell", p.shell);
  DumpGroup(w, "display", p.display);
  DumpGroup(w, "level", p.level);
  DumpGroup(w, "game", p.game);
  DumpGroup(w, "editor", p.editor);
  DumpGroup(w, "hint", p.hint);
  DumpMachine(w, p.machine);
  w.EndObject();
  return w.Finish();
}

}  // namespace qtod
