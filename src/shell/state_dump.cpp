// The whole program-wide state as JSON text, every variable under its own name,
// grouped by the part of the program that owns it, plus the machine below it. The
// headless backend writes it for {STATE FILE}; tests read it. Each group is one
// function below: a variable added to a state struct gets one line there.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

void DumpShell(JsonWriter& w, const ShellState& s) {
  w.BeginObject("shell");
  w.Int("SavedInsert", s.SavedInsert);
  w.Int("SavedCapsLock", s.SavedCapsLock);
  w.Int("SavedNumLock", s.SavedNumLock);
  w.Int("SavedScrollLock", s.SavedScrollLock);
  w.IntArray("PageTop", Slots(s.PageTop));
  w.Text("CommandLine", s.CommandLine);
  w.Int("TitleColour", s.TitleColour);
  w.Int("MaxLevel", s.MaxLevel);
  w.Int("QuitFlag", s.QuitFlag);
  w.EndObject();
}

void DumpDisplay(JsonWriter& w, const DisplayState& d) {
  w.BeginObject("display");
  w.BeginArray("TileSprites");
  for (const TileSprite& sprite : d.TileSprites) ImageBuffer(w, {}, sprite);
  w.EndArray();
  ImageBuffer(w, "LevelDonePanel", d.LevelDonePanel);
  ImageBuffer(w, "GameOverPanel", d.GameOverPanel);
  ImageBuffer(w, "OptionsPanel", d.OptionsPanel);
  ImageBuffer(w, "GameStatusStrip", d.GameStatusStrip);
  ImageBuffer(w, "EditorStatusStrip", d.EditorStatusStrip);
  ImageBuffer(w, "WallWalkFlagOff", d.WallWalkFlagOff);
  ImageBuffer(w, "WallWalkFlagOn", d.WallWalkFlagOn);
  ImageBuffer(w, "DrawModeOff", d.DrawModeOff);
  ImageBuffer(w, "DrawModeOn", d.DrawModeOn);
  w.Int("SoundOn", d.SoundOn);
  w.Int("CurrentPage", d.CurrentPage);
  w.Int("ViewTop", d.ViewTop);
  w.Int("ViewLeft", d.ViewLeft);
  w.EndObject();
}

void DumpLevel(JsonWriter& w, const LevelState& l) {
  w.BeginObject("level");
  DumpBoard(w, "Board", l.Board);
  DumpBoard(w, "TerrainBoard", l.TerrainBoard);
  w.IntArray("TeleporterCol", Slots(l.TeleporterCol));
  w.IntArray("TeleporterRow", Slots(l.TeleporterRow));
  w.Int("NoWallWalk", l.NoWallWalk);
  w.BeginArray("EnemyTable");
  for (const EnemyRecord& e : Slots(l.EnemyTable)) {
    w.BeginLineObject();
    w.Int("Col", e.Col);
    w.Int("Row", e.Row);
    w.Int("PrevCol", e.PrevCol);
    w.Int("PrevRow", e.PrevRow);
    w.Char("Dir", e.Dir);
    w.Char("Alive", e.Alive);
    w.Int("RespawnTimer", e.RespawnTimer);
    w.EndObject();
  }
  w.EndArray();
  w.Int("EnemyCount", l.EnemyCount);
  w.EndObject();
}

void DumpGame(JsonWriter& w, const GameState& g) {
  w.BeginObject("game");
  w.Int("PlayerRow", g.PlayerRow);
  w.Int("PlayerCol", g.PlayerCol);
  w.Int("PrevRow", g.PrevRow);
  w.Int("PrevCol", g.PrevCol);
  w.Char("PlayerDir", g.PlayerDir);
  w.Int("GoldLeft", g.GoldLeft);
  w.Int("RespawnRow", g.RespawnRow);
  w.Int("ExitShown", g.ExitShown);
  w.Int("LevelWon", g.LevelWon);
  w.Int("PlayerDied", g.PlayerDied);
  w.Int("Lives", g.Lives);
  w.Int("Score", g.Score);
  w.Int("NextLifeScore", g.NextLifeScore);
  w.Int("WallWalks", g.WallWalks);
  w.Int("LevelsCompleted", g.LevelsCompleted);
  w.Int("GameOver", g.GameOver);
  w.Text("LevelNumber", g.LevelNumber);
  w.Text("StartLevel", g.StartLevel);
  w.Int("StartLevelCounter", g.StartLevelCounter);
  w.Int("GameDelay", g.GameDelay);
  w.Int("EnemyHesitation", g.EnemyHesitation);
  w.Int("MoveCol", g.MoveCol);
  w.Int("MoveRow", g.MoveRow);
  w.Char("MoveDir", g.MoveDir);
  w.EndObject();
}

void DumpEditor(JsonWriter& w, const EditorState& e) {
  w.BeginObject("editor");
  w.Int("CursorCol", e.CursorCol);
  w.Int("CursorRow", e.CursorRow);
  w.Char("CurrentTile", e.CurrentTile);
  w.Int("DrawMode", e.DrawMode);
  w.Int("PlayersPlaced", e.PlayersPlaced);
  w.Int("EnemiesPlaced", e.EnemiesPlaced);
  w.Int("TeleporterCount", e.TeleporterCount);
  w.Text("EditorLevel", e.EditorLevel);
  w.Text("XText", e.XText);
  w.Text("YText", e.YText);
  w.Text("FKeyTiles", e.FKeyTiles);
  w.Int("LegendSuppressed", e.LegendSuppressed);
  w.Text("EditorFileName", e.EditorFileName);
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
  DumpShell(w, p.shell);
  DumpDisplay(w, p.display);
  DumpLevel(w, p.level);
  DumpGame(w, p.game);
  DumpEditor(w, p.editor);
  DumpMachine(w, p.machine);
  w.EndObject();
  return w.Finish();
}

}  // namespace qtod
