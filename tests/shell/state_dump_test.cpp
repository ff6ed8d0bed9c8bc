// The state dump: well-formed JSON holding every variable under its own name, every
// field of each state struct and read back by the tests' reader, the boards and the
// text screen as rows, and any byte of a text escaped.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/sound.h"
#include "shell/shell.h"
#include "support/json.h"
#include "support/quiet_host.h"
#include "support/state_reader.h"

namespace qtod {
namespace {

using testing::Json;

// Each call dumps and parses afresh, so a test that holds references into the result first keeps
// the Json in a local of its own.
Json Dump(const Program& p) {
  return testing::ParseJson(DumpProgramState(p));
}

// The number of fields of a plain struct: the most initialisers it takes.
struct AnyField {
  // Declared but not defined: it is used only inside a requires expression, which checks that a
  // conversion compiles without running it.
  template <class T>
  operator T() const;  // NOLINT(google-explicit-constructor)
};
// Tries one more initialiser at each step. For a struct of two fields, one and two initialisers
// compile and three do not, so the recursion ends with 2. T must be an aggregate, as a
// constructor's parameters would be counted instead of the fields.
template <class T, class... Fields>
constexpr std::size_t FieldCount() {
  // An initialisation that does not compile makes the requires expression false instead of
  // stopping the build, and that ends the recursion.
  if constexpr (requires { T{Fields{}..., AnyField{}}; }) {
    return FieldCount<T, Fields..., AnyField>();
  } else {
    return sizeof...(Fields);
  }
}

template <class T>
std::size_t VisitedFields() {
  T state{};
  std::size_t n = 0;
  VisitFields(state, [&](std::string_view, const auto&) { ++n; });
  return n;
}

// A field added to a state struct but not to its visitor would be missing from the
// dump and from the tests' reader.
TEST(DumpProgramState, EveryStateStructsVisitorGivesAllItsFields) {
  EXPECT_EQ(VisitedFields<ShellState>(), FieldCount<ShellState>());
  EXPECT_EQ(VisitedFields<DisplayState>(), FieldCount<DisplayState>());
  EXPECT_EQ(VisitedFields<LevelState>(), FieldCount<LevelState>());
  // EnemyRecord needs a check of its own, because LevelState's count takes the whole EnemyTable as
  // one field.
  EXPECT_EQ(VisitedFields<EnemyRecord>(), FieldCount<EnemyRecord>());
  EXPECT_EQ(VisitedFields<GameState>(), FieldCount<GameState>());
  EXPECT_EQ(VisitedFields<EditorState>(), FieldCount<EditorState>());
  EXPECT_EQ(VisitedFields<HintState>(), FieldCount<HintState>());
  EXPECT_EQ(VisitedFields<HintProof>(), FieldCount<HintProof>());
}

// Gives every field a value of its own, unlike its default; image buffers stay,
// as the dump gives only their digest.
struct Filler {
  int next = 1;
  template <class T>
  void operator()(std::string_view, T& field) {
    const int n = next++;
    // The order of the branches matters: bool and char are integral types too, so they must be
    // picked out before the is_integral_v branch would give them a negative number.
    if constexpr (std::is_same_v<T, bool>) {
      field = true;
    } else if constexpr (std::is_same_v<T, char> || std::is_enum_v<T>) {
      // Gives a letter from A to Z, n = 27 giving 'B'. An enum may so hold a value that none of
      // its enumerators has, and the round trip must still keep it.
      field = static_cast<T>('A' + n % 26);
    } else if constexpr (std::is_integral_v<T>) {
      field = static_cast<T>(-n);
    } else if constexpr (std::is_same_v<T, std::string>) {
      field = "v" + std::to_string(n);
    } else if constexpr (std::is_same_v<T, std::vector<BoardCell>>) {
      // Two cells, so that the reader has to bring back a list with more than one entry, and in
      // order.
      field = {{static_cast<int16_t>(n), static_cast<int16_t>(n + 1)}, {3, 4}};
    } else if constexpr (std::is_same_v<T, HintProof>) {
      VisitFields(field, *this);
    } else if constexpr (std::is_same_v<T, BoardGrid>) {
      // Adds 0 to 94 to a space, which keeps the cells in printable ASCII, quote and backslash
      // included. Each cell uses up a number, so neighbours differ, and the frame is filled as
      // well.
      for (auto& row : field)
        for (char& cell : row) cell = static_cast<char>(' ' + (n + next++) % 95);
    } else if constexpr (std::is_same_v<T, std::array<int16_t, std::tuple_size_v<T>>>) {
      // The condition takes the length from T itself, so an int16_t table of any length comes
      // here. Slot 0 gets a number like the others.
      for (int16_t& slot : field) slot = static_cast<int16_t>(next++);
    } else if constexpr (std::is_same_v<T, decltype(LevelState::EnemyTable)>) {
      // There is no else after this: a field whose type matches no branch keeps its value, though
      // it has used up a number.
      for (EnemyRecord& record : field) VisitFields(record, *this);
    }
  }
};

TEST(DumpProgramState, TheTestsReaderGetsBackEveryFieldOfTheGroups) {
  auto p = std::make_unique<Program>();
  Filler fill;
  VisitFields(p->shell, fill);
  VisitFields(p->display, fill);
  VisitFields(p->level, fill);
  VisitFields(p->game, fill);
  VisitFields(p->editor, fill);
  VisitFields(p->hint, fill);
  p->shell.PageTop[0] = 0;  // slot 0 of a table is no slot and is not dumped
  p->level.TeleporterCol[0] = p->level.TeleporterRow[0] = 0;
  p->level.EnemyTable[0] = EnemyRecord{};
  // The list holds pointers because a braced list of the boards themselves would hold const
  // copies. One pass of i clears all four sides of the frame, which has no place in the dump, so
  // the reader could not give it back.
  for (auto& row : {&p->level.Board, &p->level.TerrainBoard}) {
    for (int i = 0; i <= kBoardFrame; ++i) {
      (*row)[0][i] = (*row)[kBoardFrame][i] = (*row)[i][0] = (*row)[i][kBoardFrame] = '\0';
    }
  }
  const std::string text = DumpProgramState(*p);
  auto back = testing::ReadStateDump<Program>(text);
  // Only the six groups are on trial here. Copying the machine over lets the two whole texts be
  // compared without depending on how the reader treats it.
  back->machine = p->machine;
  EXPECT_EQ(DumpProgramState(*back), text);
  // Equal texts would not reveal a value missing from both dumps, so a few fields are also
  // compared directly.
  EXPECT_EQ(back->game.Score, p->game.Score);
  EXPECT_EQ(back->editor.FKeyTiles, p->editor.FKeyTiles);
  EXPECT_EQ(back->level.EnemyTable[6].Dir, p->level.EnemyTable[6].Dir);
}

TEST(DumpProgramState, HasTheSevenGroupsAndTheMachinesVariablesByName) {
  auto p = std::make_unique<Program>();
  Json j = Dump(*p);
  // The six groups below and the machine make seven, so an extra group fails here.
  EXPECT_EQ(j.size(), 7u);
  for (const char* group : {"shell", "display", "level", "game", "editor", "hint"}) {
    EXPECT_TRUE(j.has(group)) << group;
  }
  for (const char* name : {"mode", "activePage", "visiblePage", "palette", "cursorRow", "cursorCol",
                           "textColour", "backgroundColour", "flagByte", "keyBuffer", "nowMs",
                           "music", "queuedNotes", "textScreen"}) {
    EXPECT_TRUE(j["machine"].has(name)) << name;
  }
}

TEST(DumpProgramState, GivesTheValuesOfThePlayVariables) {
  auto p = std::make_unique<Program>();
  p->game.PlayerRow = 17;
  p->game.PlayerCol = 3;
  p->game.PlayerDir = Direction::kLeft;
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
  // Slot 0 is left out of the dump, so index 2 in the JSON is PageTop[3].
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
  // The player, 38 blanks and the ladder make 40 cells. Row and column 1 of the board are index 0
  // in the JSON.
  EXPECT_EQ(board[0].str(), "*......................................#");
  EXPECT_EQ(board[39].str()[0], tile::kEnemy);
  // Had column 0 been dumped, the 'Z' put at Board[7][0] would stand at the start of this row.
  EXPECT_EQ(board[6].str(), std::string(40, tile::kBlank));
  EXPECT_EQ(j["level"]["TerrainBoard"][11].str()[19], tile::kExitLadder);
}

TEST(DumpProgramState, AnyByteInACellOrTextSurvivesEscaped) {
  auto p = std::make_unique<Program>();
  // Runs from 13 to 247 in steps of 6, through control characters, 127 and the high bytes. The
  // steps miss the quote (34) and the backslash (92), so row 3 sets those by hand.
  for (int c = 1; c <= 40; ++c) p->level.Board[2][c] = static_cast<char>(c * 6 + 7);
  p->level.Board[3][1] = '"';
  p->level.Board[3][2] = '\\';
  p->level.Board[3][3] = '\0';
  p->level.Board[3][4] = '\x7F';
  p->level.Board[3][5] = '\xFF';
  p->shell.CommandLine = "/L12\n\t\"x\"";
  std::string text = DumpProgramState(*p);
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative, so the range is checked on the
    // unsigned value.
    auto byte = static_cast<unsigned char>(c);
    ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << int(byte);
  }
  Json j = testing::ParseJson(text);
  EXPECT_EQ(j["level"]["Board"][1].str(), std::string(p->level.Board[2].data() + 1, 40));
  // The length 5 is given because the string would otherwise end at its zero byte, after two
  // characters.
  EXPECT_EQ(j["level"]["Board"][2].str().substr(0, 5), std::string("\"\\\0\x7F\xFF", 5));
  EXPECT_EQ(j["shell"]["CommandLine"].str(), p->shell.CommandLine);
}

TEST(DumpProgramState, TablesGiveTheirTwentyAndSixSlots) {
  auto p = std::make_unique<Program>();
  p->level.TeleporterCol[1] = 12;
  p->level.TeleporterRow[1] = 7;
  // The first and last slots are set, so a table that started or stopped one slot off would show.
  p->level.TeleporterCol[20] = 40;
  p->level.TeleporterRow[20] = 39;
  p->level.EnemyTable[6] = EnemyRecord{5, 6, 4, 6, Direction::kRight, 'N', 25};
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
  // The text screen is one flat run of cells, row after row, so starting at kTextColumns writes
  // the second row, index 1 in the dump.
  for (int k = 0; line[k] != 0; ++k) m.textScreen[kTextColumns + k].ch = line[k];
  PushKeyStroke(m, KeyStroke{'p', 0x19});
  PushKeyStroke(m, KeyStroke{0, scan::kF1});
  // The two notes, a and d+, are the two queued below. The octave starts at 3 and > raises it to
  // the 4 expected there, and MB asks for background play.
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
  EXPECT_TRUE(mj["music"]["background"].flag());
  const Json& screen = mj["textScreen"];
  ASSERT_EQ(screen.size(), 25u);
  // Nine letters and 71 spaces fill the 80 columns: cells not written to come out as spaces.
  EXPECT_EQ(screen[1].str(), "Quarrytod" + std::string(71, ' '));
  EXPECT_EQ(screen[24].str().size(), 80u);
}

TEST(DumpProgramState, SameStateSameText) {
  auto a = std::make_unique<Program>();
  // The copy lies at another address, so a dump that let its object's own address into the text
  // would fail the first comparison.
  auto b = std::make_unique<Program>(*a);
  EXPECT_EQ(DumpProgramState(*a), DumpProgramState(*b));
  b->game.Lives = 2;
  EXPECT_NE(DumpProgramState(*a), DumpProgramState(*b));
}

}  // namespace
}  // namespace qtod
