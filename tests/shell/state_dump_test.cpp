// The state dump: well-formed JSON holding every variable under its own name, the
// boards and the text screen as rows, and any byte of a text escaped.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/sound.h"
#include "shell/shell.h"
#include "support/quiet_host.h"

namespace qtod {
namespace {

// A small JSON reader for the test: values are numbers, texts, true/false/null,
// arrays and objects. Any syntax fault fails the test.
struct Json {
  std::variant<std::nullptr_t, bool, double, std::string, std::vector<Json>,
               std::map<std::string, Json>>
      v;
  const Json& operator[](const std::string& key) const {
    const auto& object = std::get<std::map<std::string, Json>>(v);
    auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error("no member " + key);
    return it->second;
  }
  const Json& operator[](std::size_t i) const { return std::get<std::vector<Json>>(v).at(i); }
  std::size_t size() const {
    if (auto* a = std::get_if<std::vector<Json>>(&v)) return a->size();
    return std::get<std::map<std::string, Json>>(v).size();
  }
  double num() const { return std::get<double>(v); }
  const std::string& str() const { return std::get<std::string>(v); }
  bool has(const std::string& key) const {
    return std::get<std::map<std::string, Json>>(v).count(key) != 0;
  }
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& s) : s_(s) {}
  Json Document() {
    Json j = Value();
    Blank();
    if (i_ != s_.size()) Fail("text after the document");
    return j;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why + " at " + std::to_string(i_));
  }
  void Blank() {
    while (i_ < s_.size() &&
           (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) {
      ++i_;
    }
  }
  char Peek() {
    Blank();
    if (i_ >= s_.size()) Fail("unexpected end");
    return s_[i_];
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected ") + c);
    ++i_;
  }
  Json Value() {
    char c = Peek();
    if (c == '{') {
      ++i_;
      std::map<std::string, Json> object;
      if (Peek() == '}') return ++i_, Json{object};
      for (;;) {
        std::string key = Text();
        Expect(':');
        if (!object.emplace(key, Value()).second) Fail("repeated member " + key);
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect('}');
        return Json{object};
      }
    }
    if (c == '[') {
      ++i_;
      std::vector<Json> array;
      if (Peek() == ']') return ++i_, Json{array};
      for (;;) {
        array.push_back(Value());
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect(']');
        return Json{array};
      }
    }
    if (c == '"') return Json{Text()};
    for (const char* word : {"true", "false", "null"}) {
      if (s_.compare(i_, std::strlen(word), word) == 0) {
        i_ += std::strlen(word);
        if (word[0] == 'n') return Json{nullptr};
        return Json{word[0] == 't'};
      }
    }
    std::size_t used = 0;
    double d = std::stod(s_.substr(i_), &used);
    if (used == 0) Fail("bad value");
    i_ += used;
    return Json{d};
  }
  std::string Text() {
    Expect('"');
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) Fail("open text");
      char c = s_[i_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        Fail("raw control or high byte in a text");
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      char e = s_[i_++];
      if (e == '"' || e == '\\' || e == '/') {
        out += e;
      } else if (e == 'u') {
        unsigned code = std::stoul(s_.substr(i_, 4), nullptr, 16);
        if (code > 0xFF) Fail("code point beyond a byte");
        out += static_cast<char>(code);
        i_ += 4;
      } else {
        Fail("unknown escape");
      }
    }
  }
  const std::string& s_;
  std::size_t i_ = 0;
};

Json Dump(const Program& p) {
  std::string text = DumpProgramState(p);
  return JsonReader(text).Document();
}

TEST(DumpProgramState, HasTheSevenGroupsAndEveryVariableByName) {
  auto p = std::make_unique<Program>();
  Json j = Dump(*p);
  EXPECT_EQ(j.size(), 7u);
  const std::map<std::string, std::vector<std::string>> names = {
      {"shell",
       {"SavedInsert", "SavedCapsLock", "SavedNumLock", "SavedScrollLock", "PageTop", "CommandLine",
        "TitleColour", "MaxLevel", "QuitFlag"}},
      {"display",
       {"TileSprites", "LevelDonePanel", "GameOverPanel", "OptionsPanel", "GameStatusStrip",
        "EditorStatusStrip", "WallWalkFlagOff", "WallWalkFlagOn", "DrawModeOff", "DrawModeOn",
        "SoundOn", "CurrentPage", "ViewTop", "ViewLeft"}},
      {"level",
       {"Board", "TerrainBoard", "TeleporterCol", "TeleporterRow", "NoWallWalk", "EnemyTable",
        "EnemyCount"}},
      {"game", {"PlayerRow",         "PlayerCol",   "PrevRow",
                "PrevCol",           "PlayerDir",   "GoldLeft",
                "RespawnRow",        "ExitShown",   "LevelWon",
                "PlayerDied",        "Lives",       "Score",
                "NextLifeScore",     "WallWalks",   "LevelsCompleted",
                "GameOver",          "LevelNumber", "StartLevel",
                "StartLevelCounter", "GameDelay",   "EnemyHesitation",
                "MoveCol",           "MoveRow",     "MoveDir"}},
      {"editor",
       {"CursorCol", "CursorRow", "CurrentTile", "DrawMode", "PlayersPlaced", "EnemiesPlaced",
        "TeleporterCount", "EditorLevel", "XText", "YText", "FKeyTiles", "LegendSuppressed",
        "EditorFileName"}},
      {"hint", {"text", "keys", "hintsThisLevel", "hintsLastLevel", "proof"}},
      {"machine",
       {"mode", "activePage", "visiblePage", "palette", "cursorRow", "cursorCol", "textColour",
        "backgroundColour", "flagByte", "keyBuffer", "nowMs", "music", "queuedNotes",
        "textScreen"}},
  };
  for (const auto& [group, members] : names) {
    for (const std::string& name : members) EXPECT_TRUE(j[group].has(name)) << group << "." << name;
  }
}

TEST(DumpProgramState, GivesTheValuesOfThePlayVariables) {
  auto p = std::make_unique<Program>();
  p->game.PlayerRow = 17;
  p->game.PlayerCol = 3;
  p->game.PlayerDir = 'L';
  p->game.Score = 123456;
  p->game.LevelNumber = "07";
  p->shell.MaxLevel = 14;
  p->shell.QuitFlag = -1;
  p->display.SoundOn = -1;
  p->editor.CurrentTile = tile::kGold;
  Json j = Dump(*p);
  EXPECT_EQ(j["game"]["PlayerRow"].num(), 17);
  EXPECT_EQ(j["game"]["PlayerCol"].num(), 3);
  EXPECT_EQ(j["game"]["PlayerDir"].str(), "L");
  EXPECT_EQ(j["game"]["Score"].num(), 123456);
  EXPECT_EQ(j["game"]["LevelNumber"].str(), "07");
  EXPECT_EQ(j["shell"]["MaxLevel"].num(), 14);
  EXPECT_EQ(j["shell"]["QuitFlag"].num(), -1);
  EXPECT_EQ(j["shell"]["PageTop"].size(), 3u);
  EXPECT_EQ(j["shell"]["PageTop"][2].num(), 21);
  EXPECT_EQ(j["display"]["SoundOn"].num(), -1);
  EXPECT_EQ(j["display"]["TileSprites"].size(), 30u);
  EXPECT_EQ(j["display"]["OptionsPanel"]["words"].num(), kOptionsPanelWords);
  EXPECT_EQ(j["editor"]["CurrentTile"].str(), "^");
}

TEST(DumpProgramState, ImageBufferDigestsShowTheirContents) {
  auto p = std::make_unique<Program>();
  double empty = Dump(*p)["display"]["GameOverPanel"]["digest"].num();
  p->display.GameOverPanel[100] = 0x1234;
  EXPECT_NE(Dump(*p)["display"]["GameOverPanel"]["digest"].num(), empty);
}

TEST(DumpProgramState, BoardsAreFortyRowsOfFortyCellsFromRowAndColumnOne) {
  auto p = std::make_unique<Program>();
  for (auto& row : p->level.Board) row.fill(tile::kBlank);
  for (auto& row : p->level.TerrainBoard) row.fill(tile::kSolWall);
  p->level.Board[1][1] = tile::kPlayer;
  p->level.Board[1][40] = tile::kLadder;
  p->level.Board[40][1] = tile::kEnemy;
  p->level.Board[0][5] = 'Z';  // the frame is not part of the dump
  p->level.Board[41][5] = 'Z';
  p->level.Board[7][0] = 'Z';
  p->level.TerrainBoard[12][20] = tile::kExitLadder;
  Json j = Dump(*p);
  const Json& board = j["level"]["Board"];
  ASSERT_EQ(board.size(), 40u);
  for (std::size_t r = 0; r < 40; ++r) ASSERT_EQ(board[r].str().size(), 40u) << r;
  EXPECT_EQ(board[0].str(), "*......................................#");
  EXPECT_EQ(board[39].str()[0], tile::kEnemy);
  EXPECT_EQ(board[6].str(), std::string(40, tile::kBlank));
  EXPECT_EQ(j["level"]["TerrainBoard"][11].str()[19], tile::kExitLadder);
}

TEST(DumpProgramState, AnyByteInACellOrTextSurvivesEscaped) {
  auto p = std::make_unique<Program>();
  for (int c = 1; c <= 40; ++c) p->level.Board[2][c] = static_cast<char>(c * 6 + 7);
  p->level.Board[3][1] = '"';
  p->level.Board[3][2] = '\\';
  p->level.Board[3][3] = '\0';
  p->level.Board[3][4] = '\x7F';
  p->level.Board[3][5] = '\xFF';
  p->shell.CommandLine = "/L12\n\t\"x\"";
  std::string text = DumpProgramState(*p);
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << int(byte);
  }
  Json j = JsonReader(text).Document();
  EXPECT_EQ(j["level"]["Board"][1].str(), std::string(p->level.Board[2].data() + 1, 40));
  EXPECT_EQ(j["level"]["Board"][2].str().substr(0, 5), std::string("\"\\\0\x7F\xFF", 5));
  EXPECT_EQ(j["shell"]["CommandLine"].str(), p->shell.CommandLine);
}

TEST(DumpProgramState, TablesGiveTheirTwentyAndSixSlots) {
  auto p = std::make_unique<Program>();
  p->level.TeleporterCol[1] = 12;
  p->level.TeleporterRow[1] = 7;
  p->level.TeleporterCol[20] = 40;
  p->level.TeleporterRow[20] = 39;
  p->level.EnemyTable[6] = EnemyRecord{5, 6, 4, 6, 'R', 'N', 25};
  p->level.EnemyCount = 6;
  Json j = Dump(*p);
  const Json& cols = j["level"]["TeleporterCol"];
  ASSERT_EQ(cols.size(), 20u);
  EXPECT_EQ(cols[0].num(), 12);
  EXPECT_EQ(cols[19].num(), 40);
  EXPECT_EQ(j["level"]["TeleporterRow"][0].num(), 7);
  EXPECT_EQ(j["level"]["TeleporterRow"][19].num(), 39);
  const Json& enemies = j["level"]["EnemyTable"];
  ASSERT_EQ(enemies.size(), 6u);
  const Json& last = enemies[5];
  EXPECT_EQ(last.size(), 7u);
  EXPECT_EQ(last["Col"].num(), 5);
  EXPECT_EQ(last["Row"].num(), 6);
  EXPECT_EQ(last["PrevCol"].num(), 4);
  EXPECT_EQ(last["PrevRow"].num(), 6);
  EXPECT_EQ(last["Dir"].str(), "R");
  EXPECT_EQ(last["Alive"].str(), "N");
  EXPECT_EQ(last["RespawnTimer"].num(), 25);
  EXPECT_EQ(j["level"]["EnemyCount"].num(), 6);
}

TEST(DumpProgramState, TheMachineGivesItsScreenKeysAndMusic) {
  auto p = std::make_unique<Program>();
  Machine& m = p->machine;
  m.host = &testing::SharedQuietBackend();
  m.mode = ScreenMode::Graphics;
  m.activePage = 3;
  m.visiblePage = 1;
  m.palette.fill(0);
  m.flagByte = kFlagNumLock;
  m.nowMs = 1234.5;
  const char* line = "Quarrytod";
  for (int k = 0; line[k] != 0; ++k) m.textScreen[kTextColumns + k].ch = line[k];
  PushKeyStroke(m, KeyStroke{'p', 0x19});
  PushKeyStroke(m, KeyStroke{0, scan::kF1});
  PlayMusicString(m, "MB t160 l16 o3 a >d+");
  Json j = Dump(*p);
  const Json& mj = j["machine"];
  EXPECT_EQ(mj["mode"].str(), "graphics");
  EXPECT_EQ(mj["activePage"].num(), 3);
  EXPECT_EQ(mj["visiblePage"].num(), 1);
  EXPECT_EQ(mj["palette"].size(), 16u);
  EXPECT_EQ(mj["palette"][15].num(), 0);
  EXPECT_EQ(mj["flagByte"].num(), kFlagNumLock);
  EXPECT_EQ(mj["nowMs"].num(), 1234.5);
  ASSERT_EQ(mj["keyBuffer"].size(), 2u);
  EXPECT_EQ(mj["keyBuffer"][0]["ch"].num(), 'p');
  EXPECT_EQ(mj["keyBuffer"][1]["scan"].num(), scan::kF1);
  EXPECT_EQ(mj["queuedNotes"].num(), 2);
  EXPECT_EQ(mj["music"]["octave"].num(), 4);
  EXPECT_EQ(mj["music"]["tempo"].num(), 160);
  EXPECT_TRUE(std::get<bool>(mj["music"]["background"].v));
  const Json& screen = mj["textScreen"];
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen[1].str(), "Quarrytod" + std::string(71, ' '));
  EXPECT_EQ(screen[24].str().size(), 80u);
}

TEST(DumpProgramState, SameStateSameText) {
  auto a = std::make_unique<Program>();
  auto b = std::make_unique<Program>(*a);
  EXPECT_EQ(DumpProgramState(*a), DumpProgramState(*b));
  b->game.Lives = 2;
  EXPECT_NE(DumpProgramState(*a), DumpProgramState(*b));
}

}  // namespace
}  // namespace qtod
