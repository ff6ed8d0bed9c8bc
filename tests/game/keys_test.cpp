// The player's key of each tick: steering, the commands of play, and digging,
// refused or allowed by the shown tiles beside and below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "rules_board.h"
#include "rules_screen.h"

namespace qtod {
namespace {

using test::MakePlay;
using test::SetBoards;

// Queues key strokes on a fresh play state, lets ReadPlayerKey take them and checks what changed:
// direction, lives, sound, boards, queued notes or pages. Type sends a plain character with scan
// code 0, so it is not an extended key. A stroke has to be queued before the read that is meant to
// see it. Digging runs from a table of small boards, one test for each entry; the tests after it
// cover the outer columns, the drawing on the pages and, with PlayerStep, a hole being entered and
// closed.
void Type(PlayPart& p, char c) {
  PushKeyStroke(p.machine, KeyStroke{static_cast<uint8_t>(c), 0});
}

TEST(ReadPlayerKey, KeypadDigitsSteer) {
  const std::vector<std::pair<char, char>> keys = {
      {'8', 'U'}, {'6', 'R'}, {'4', 'L'}, {'2', 'D'}, {'5', 'S'}};
  for (const auto& [key, dir] : keys) {
    auto p = MakePlay();
    // The start value matches none of the five expected letters, so a key that left PlayerDir
    // alone would fail whichever direction it stands for.
    p->game.PlayerDir = Direction{'Q'};  // no direction at all
    Type(*p, key);
    ReadPlayerKey(*p);
    EXPECT_EQ(p->game.PlayerDir, Direction{dir}) << key;
  }
}

TEST(ReadPlayerKey, KeypadWithNumLockGivesTheDigits) {
  auto p = MakePlay();
  // With this flag set, keypad key 8 arrives as the character '8', which steers; the bare extended
  // cursor keys do not.
  p->machine.flagByte = kFlagNumLock;
  PushKeypadKey(p->machine, 8);
  ReadPlayerKey(*p);
  EXPECT_EQ(p->game.PlayerDir, Direction::kUp);
}

TEST(ReadPlayerKey, ExtendedKeysAndOtherKeysDoNothing) {
  auto p = MakePlay();
  SetBoards(*p, {"...", ".*.", "!!!"}, 10);
  p->game.PlayerDir = Direction::kLeft;
  // Copied after the boards are set, so the comparisons below show only what the keys did.
  auto before = std::make_unique<PlayPart>(*p);
  for (uint8_t s : {scan::kUp, scan::kDown, scan::kLeft, scan::kRight, scan::kF1}) {
    PushKeyStroke(p->machine, KeyStroke{0, s});
  }
  for (char c : std::string("qQ7 w")) Type(*p, c);
  // Five extended keys and five characters take ten reads; the last two run on an empty queue and
  // must change nothing either.
  for (int i = 0; i < 12; ++i) ReadPlayerKey(*p);  // the last reads find no key at all
  EXPECT_EQ(p->game.PlayerDir, Direction::kLeft);
  EXPECT_EQ(p->game.PlayerDied, 0);
  EXPECT_EQ(p->level.Board, before->level.Board);
  EXPECT_EQ(p->display.SoundOn, before->display.SoundOn);
}

// SoundOn holds -1 for on and 0 for off; either case of the letter flips whatever is set.
TEST(ReadPlayerKey, SoundSwitchesBetweenOnAndOff) {
  auto p = MakePlay();
  p->display.SoundOn = -1;
  Type(*p, 'N');
  ReadPlayerKey(*p);
  EXPECT_EQ(p->display.SoundOn, 0);
  Type(*p, 'n');
  ReadPlayerKey(*p);
  EXPECT_EQ(p->display.SoundOn, -1);
}

// The key also marks the player dead, so Lives goes from 4 to 1, not to 0: the death that follows
// takes the last one.
TEST(ReadPlayerKey, EndTheGameLeavesOneLifeToLose) {
  for (char key : {'E', 'e'}) {
    auto p = MakePlay();
    p->game.Lives = 4;
    Type(*p, key);
    ReadPlayerKey(*p);
    EXPECT_EQ(p->game.Lives, 1);
    EXPECT_EQ(p->game.PlayerDied, -1);
  }
}

// Only the death is flagged here. Lives keeps its starting 3, because the key itself does not
// subtract the life.
TEST(ReadPlayerKey, GiveUpThisLife) {
  for (char key : {'D', 'd'}) {
    auto p = MakePlay();
    Type(*p, key);
    ReadPlayerKey(*p);
    EXPECT_EQ(p->game.Lives, 3);
    EXPECT_EQ(p->game.PlayerDied, -1);
  }
}

TEST(ReadPlayerKey, OneKeyPerTick) {
  auto p = MakePlay();
  Type(*p, '8');
  Type(*p, '2');
  ReadPlayerKey(*p);
  EXPECT_EQ(p->game.PlayerDir, Direction::kUp);
  ReadPlayerKey(*p);
  EXPECT_EQ(p->game.PlayerDir, Direction::kDown);
}

// The viewer runs inside the one ReadPlayerKey call, so its keys, ending with Escape, must already
// be queued. That single call therefore uses up three strokes.
TEST(ReadPlayerKey, ViewerKeysOpenTheViewerUntilEscape) {
  for (char key : {'H', 'h', 'V', 'v'}) {
    auto p = MakePlay();
    Type(*p, key);
    Type(*p, '2');
    PushKeyStroke(p->machine, KeyStroke{27, scan::kEscape});
    ReadPlayerKey(*p);
    EXPECT_EQ(p->machine.keyCount, 0) << key;  // the viewer took its keys
    EXPECT_EQ(p->machine.visiblePage, 1) << key;
  }
}

// Digging. The player stands at row 10, column 5; side s looks at column 5 + s.
struct DigCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::vector<std::string> rows;  // rows 9..11, columns 3..7; the player is the '*'
  char key;
  // False means both boards stay as they were and no tune is queued.
  bool digs;
};

// The tile beside the player must be open and the one below that must be brick; what he stands in
// or on does not matter. In BelowIsSolidWall the row "!!!@!" starts at column 3, which puts '@' at
// column 6, right under the tile beside him, and the dig is refused.
const std::vector<DigCase>& DigCases() {
  static const std::vector<DigCase> cases = {
      {"RightBesideBlankOverBrick", {".....", "..*..", "!!!!!"}, 'X', true},
      {"RightLowerCase", {".....", "..*..", "!!!!!"}, 'x', true},
      {"LeftBesideBlankOverBrick", {".....", "..*..", "!!!!!"}, 'Z', true},
      {"LeftLowerCase", {".....", "..*..", "!!!!!"}, 'z', true},
      {"InMidAir", {".....", "..*..", ".!.!."}, 'X', true},
      {"OnALadder", {".....", "..#..", "!!!!!"}, 'X', true},
      {"InACatwalk", {".....", "..%..", "..!!."}, 'X', true},
      {"BesideGold", {".....", "..*^.", "!!!!!"}, 'X', true},
      {"BesideDeath", {".....", "..*&.", "!!!!!"}, 'X', true},
      {"BesideInvisibleWall", {".....", "..*I.", "!!!!!"}, 'X', true},
      {"BesideHiddenExitLadder", {".....", ".$*..", "!!!!!"}, 'Z', true},
      {"BesideOpenHole", {".....", "..*X.", "!!!!!"}, 'X', true},
      {"BesideBrick", {".....", "..*!.", "!!!!!"}, 'X', false},
      {"BesideSolidWall", {".....", ".@*..", "!!!!!"}, 'Z', false},
      {"BesideFakeWall", {".....", "..*A.", "!!!!!"}, 'X', false},
      {"BesideLadder", {".....", "..*#.", "!!!!!"}, 'X', false},
      {"BesideCatwalk", {".....", ".%*..", "!!!!!"}, 'Z', false},
      {"BelowIsSolidWall", {".....", "..*..", "!!!@!"}, 'X', false},
      {"BelowIsOpenHole", {".....", "..*..", "!!!X!"}, 'X', false},
      {"BelowIsBlank", {".....", "..*..", "!!!.!"}, 'X', false},
      {"BelowIsFakeWall", {".....", "..*..", "!!!A!"}, 'X', false},
      {"BelowIsLadder", {".....", "..*..", "!#!!!"}, 'Z', false},
  };
  return cases;
}

class DigTable : public ::testing::TestWithParam<DigCase> {};

TEST_P(DigTable, DigsOnlyWhereTheShownTilesAllow) {
  const DigCase& c = GetParam();
  auto p = MakePlay();
  test::SoundOnInBackground(*p);
  std::vector<std::string> rows = c.rows;
  SetBoards(*p, rows, 9, 3);
  // Set by hand because the ladder and catwalk boards have no '*' to give his place.
  p->game.PlayerRow = 10;
  p->game.PlayerCol = 5;
  // Neither standing nor a sideways direction, so the check for kStand proves that even a refused
  // dig stops him.
  p->game.PlayerDir = Direction::kDown;
  // The expected grids are copied before the key and compared whole, so a change to any other cell
  // fails too.
  BoardGrid wantBoard = p->level.Board;
  BoardGrid wantTerrain = p->level.TerrainBoard;
  // From column 5, X digs at column 6 and Z at column 4, one row below the player.
  const int side = (c.key == 'X' || c.key == 'x') ? 6 : 4;
  if (c.digs) {
    wantBoard[11][side] = tile::kHole;
    wantTerrain[11][side] = tile::kHole;
  }
  Type(*p, c.key);
  ReadPlayerKey(*p);
  EXPECT_EQ(p->game.PlayerDir, Direction::kStand);
  EXPECT_EQ(p->level.Board, wantBoard);
  EXPECT_EQ(p->level.TerrainBoard, wantTerrain);
  EXPECT_EQ(test::QueuedFrequencies(p->machine),
            c.digs ? test::TuneFrequencies({Tune::kDig}) : std::vector<int>{});
}

// The generator names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Cases, DigTable, ::testing::ValuesIn(DigCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dig, RefusedAtTheEdgeColumns) {
  auto p = MakePlay();
  // The row fills columns 1 to 40 and is brick below, so only the edge can be the reason for a
  // refusal: Z at column 1 would reach column 0, and X at column 40 would reach 41.
  SetBoards(*p, {"*......................................*", std::string(40, tile::kDigWall)}, 10);
  const BoardGrid board = p->level.Board;
  p->game.PlayerCol = 1;
  Type(*p, 'Z');
  ReadPlayerKey(*p);
  EXPECT_EQ(p->game.PlayerDir, Direction::kStand);
  p->game.PlayerCol = 40;
  // The first refusal left kStand here; without a new direction the next check would pass even if
  // the key did nothing.
  p->game.PlayerDir = Direction::kRight;
  Type(*p, 'x');
  ReadPlayerKey(*p);
  EXPECT_EQ(p->game.PlayerDir, Direction::kStand);
  EXPECT_EQ(p->level.Board, board);
  // From column 2 and 39 the outer columns can be dug.
  p->game.PlayerCol = 2;
  Type(*p, 'z');
  ReadPlayerKey(*p);
  p->game.PlayerCol = 39;
  Type(*p, 'X');
  ReadPlayerKey(*p);
  EXPECT_EQ(p->level.TerrainBoard[11][1], tile::kHole);
  EXPECT_EQ(p->level.TerrainBoard[11][40], tile::kHole);
}

TEST(Dig, HoleIsDrawnAsBlankOnEveryPageShowingTheRow) {
  auto p = MakePlay();
  test::LoadTestSprites(*p);
  SetBoards(*p, {"..*..", "!!!!!"}, 14, 3);  // the hole goes to row 15, on pages 1 and 2
  // Puts brick on the screen first, so the blank found later must come from the dig.
  DrawBoardCell(*p, 6, 15, tile::kDigWall);
  ASSERT_EQ(test::CellShownOnPage(*p, 1, 15, 6), tile::kDigWall);
  ASSERT_EQ(test::CellShownOnPage(*p, 2, 15, 6), tile::kDigWall);
  Type(*p, 'X');
  ReadPlayerKey(*p);
  EXPECT_EQ(test::CellShownOnPage(*p, 1, 15, 6), tile::kBlank);
  EXPECT_EQ(test::CellShownOnPage(*p, 2, 15, 6), tile::kBlank);
  // The hole is drawn on two pages, yet the active page must end as 1 again.
  EXPECT_EQ(p->machine.activePage, 1);
  EXPECT_EQ(p->machine.visiblePage, 1);
}

TEST(Dig, WalkingOverAFreshHoleDropsThePlayerInAndLeavingItClosesIt) {
  auto p = MakePlay();
  SetBoards(*p, {"*..", "!!!", "..."}, 10);
  Type(*p, 'X');
  ReadPlayerKey(*p);
  ASSERT_EQ(p->level.TerrainBoard[11][2], tile::kHole);
  // Digging left the player standing, so he needs a direction again before PlayerStep can move
  // him.
  p->game.PlayerDir = Direction::kRight;
  PlayerStep(*p);  // onto the hole's top
  EXPECT_EQ(p->game.PlayerCol, 2);
  PlayerStep(*p);  // no footing over a hole: the letter turns
  EXPECT_EQ(p->game.PlayerDir, Direction::kDown);
  PlayerStep(*p);  // into the hole
  EXPECT_EQ(p->game.PlayerRow, 11);
  PlayerStep(*p);  // out of it, downward
  EXPECT_EQ(p->game.PlayerRow, 12);
  // Leaving the hole restores the brick in both boards, not just the shown one.
  EXPECT_EQ(p->level.Board[11][2], tile::kDigWall);
  EXPECT_EQ(p->level.TerrainBoard[11][2], tile::kDigWall);
}

}  // namespace
}  // namespace qtod
