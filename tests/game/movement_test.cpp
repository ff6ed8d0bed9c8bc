// The one movement step of every figure, as a table over the tile classes and
// the direction letters, with falls, catwalk catches, holes and invisible walls.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "level/tiles.h"
#include "rules_board.h"
#include "rules_screen.h"

namespace qtod {
namespace {

using test::MakePlay;
using test::SetBoards;

// A cell expected to hold a new tile on both boards after the step.
struct CellChange {
  // Counted within the picture. In the cases at row 40, where the picture is moved down, the test
  // adds the shift.
  int row;
  // Already a board column, even when leftCol moves the picture: the case at the right edge names
  // column 40, not 3.
  int col;
  char tile;
};

// One step from a given place and letter, with the full result. The start and the wanted position
// are board coordinates, while the picture is placed by leftCol and, for row 40, by the test.
struct StepCase {
  const char* name;
  std::vector<std::string> rows;  // terrain, laid in from row 1, column leftCol
  int row, col;
  char dir;
  // 0 while the exit ladders are hidden, -1 once they are shown; it decides whether such a ladder
  // can be climbed.
  int16_t exitShown;
  int wantRow, wantCol;
  char wantDir;
  std::vector<CellChange> changes;  // every other cell stays as it was
  // With 38, a picture three columns wide covers columns 38 to 40, which puts its last column at
  // the right edge.
  int leftCol = 1;
};

// The figure stands at row 2, column 2 of each picture unless stated otherwise.
const std::vector<StepCase>& StepCases() {
  // Built on the first call, so the list is ready whenever the instantiation below asks for it. In
  // WalkRightOnBrick the figure at row 2, column 2 has brick under it in row 3, so 'R' takes it to
  // column 3 and the letter stays. Without support the step changes only the letter, to 'D'. A
  // wall ahead turns the letter to 'S', but at column 1 or 40 a sideways letter is kept although
  // the figure cannot move.
  static const std::vector<StepCase> cases = {
      // Walking.
      {"WalkRightOnBrick", {"...", "...", "!!!"}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkLeftOnSolidWall", {"...", "...", "@@@"}, 2, 2, 'L', 0, 2, 1, 'L', {}},
      {"WalkWithoutSupportTurnsDown", {"...", "...", "..."}, 2, 2, 'R', 0, 2, 2, 'D', {}},
      {"WalkInCatwalkOverOpenSpace", {"...", "%%%", "..."}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkInLadderOverOpenSpace", {"...", ".#.", "..."}, 2, 2, 'L', 0, 2, 1, 'L', {}},
      {"WalkInHiddenExitLadder", {"...", ".$.", "..."}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkOnLadderTop", {"...", "...", ".#."}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkOnHiddenExitLadderTop", {"...", "...", ".$."}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkOverFakeWallTurnsDown", {"...", "...", ".A."}, 2, 2, 'R', 0, 2, 2, 'D', {}},
      {"WalkOverGoldTurnsDown", {"...", "...", ".^."}, 2, 2, 'L', 0, 2, 2, 'D', {}},
      {"WalkOverCatwalkTurnsDown", {"...", "...", ".%."}, 2, 2, 'R', 0, 2, 2, 'D', {}},
      {"WalkOverHoleTurnsDown", {"...", "...", ".X."}, 2, 2, 'R', 0, 2, 2, 'D', {}},
      {"WalkInTeleporterWithoutFloorTurnsDown", {"...", ".F.", "..."}, 2, 2, 'R', 0, 2, 2, 'D', {}},
      {"WalkOverInvisibleWallUncoversIt",
       {"...", "...", ".I."},
       2,
       2,
       'R',
       0,
       2,
       3,
       'R',
       {{3, 2, tile::kSolWall}}},
      {"WalkIntoBrickStops", {"...", "..!", "!!!"}, 2, 2, 'R', 0, 2, 2, 'S', {}},
      {"WalkIntoSolidWallStops", {"...", "@..", "!!!"}, 2, 2, 'L', 0, 2, 2, 'S', {}},
      {"WalkIntoInvisibleWallStopsAndUncoversIt",
       {"...", "..I", "!!!"},
       2,
       2,
       'R',
       0,
       2,
       2,
       'S',
       {{2, 3, tile::kSolWall}}},
      // Two cells changed by one step: the wall below, then the one beside.
      {"WalkOnInvisibleWallIntoAnotherUncoversBoth",
       {"...", "..I", ".I."},
       2,
       2,
       'R',
       0,
       2,
       2,
       'S',
       {{3, 2, tile::kSolWall}, {2, 3, tile::kSolWall}}},
      {"WalkIntoFakeWall", {"...", "..A", "!!!"}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkIntoHoleLeavesItOpen", {"...", "..X", "!!!"}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkIntoDeath", {"...", "&..", "!!!"}, 2, 2, 'L', 0, 2, 1, 'L', {}},
      {"WalkIntoTeleporter", {"...", "..F", "!!!"}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkIntoImmediateExit", {"...", "..R", "!!!"}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkIntoLadder", {"...", "..#", "!!!"}, 2, 2, 'R', 0, 2, 3, 'R', {}},
      {"WalkRightAtColumn40KeepsLetter", {"...", "...", "!!!"}, 2, 40, 'R', 0, 2, 40, 'R', {}, 38},
      {"WalkLeftAtColumn1KeepsLetter", {"...", "...", "!!!"}, 2, 1, 'L', 0, 2, 1, 'L', {}},
      {"WalkAtColumn40StillUncoversTheFloor",
       {"...", "...", "..I"},
       2,
       40,
       'R',
       0,
       2,
       40,
       'R',
       {{3, 40, tile::kSolWall}},
       38},
      // Climbing.
      {"ClimbLadder", {"...", ".#.", ".#."}, 2, 2, 'U', 0, 1, 2, 'U', {}},
      {"ClimbIntoFakeWall", {".A.", ".#.", ".#."}, 2, 2, 'U', 0, 1, 2, 'U', {}},
      {"ClimbUnderBrickStops", {".!.", ".#.", ".#."}, 2, 2, 'U', 0, 2, 2, 'S', {}},
      {"ClimbUnderInvisibleWallStopsAndUncoversIt",
       {".I.", ".#.", ".#."},
       2,
       2,
       'U',
       0,
       2,
       2,
       'S',
       {{1, 2, tile::kSolWall}}},
      {"ClimbInBlankStops", {"...", "...", "!!!"}, 2, 2, 'U', 0, 2, 2, 'S', {}},
      {"ClimbInCatwalkStops", {"...", "%%%", "..."}, 2, 2, 'U', 0, 2, 2, 'S', {}},
      {"ClimbInBlankUncoversInvisibleWallAbove",
       {".I.", "...", "!!!"},
       2,
       2,
       'U',
       0,
       2,
       2,
       'S',
       {{1, 2, tile::kSolWall}}},
      {"ClimbHiddenExitLadderStops", {"...", ".$.", ".$."}, 2, 2, 'U', 0, 2, 2, 'S', {}},
      {"ClimbShownExitLadder", {"...", ".$.", ".$."}, 2, 2, 'U', -1, 1, 2, 'U', {}},
      {"ClimbFromRow1MeetsTheFrame", {".#.", ".#.", "..."}, 1, 2, 'U', 0, 1, 2, 'S', {}},
      // Going down and falling.
      {"FallThroughBlank", {"...", "...", "..."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"DownOntoBrickStops", {"...", "...", "!!!"}, 2, 2, 'D', 0, 2, 2, 'S', {}},
      {"DownOntoInvisibleWallStopsAndUncoversIt",
       {"...", "...", ".I."},
       2,
       2,
       'D',
       0,
       2,
       2,
       'S',
       {{3, 2, tile::kSolWall}}},
      {"DownOntoInvisibleWallUnderAHoleUncoversItAndClosesTheHole",
       {".X.", "...", ".I."},
       2,
       2,
       'D',
       0,
       2,
       2,
       'S',
       {{3, 2, tile::kSolWall}, {1, 2, tile::kDigWall}}},
      {"DownInTeleporterDoesNothing", {"...", ".F.", "..."}, 2, 2, 'D', 0, 2, 2, 'D', {}},
      {"DownInsideBrickDoesNothing", {"...", ".!.", "..."}, 2, 2, 'D', 0, 2, 2, 'D', {}},
      {"DownInsideSpaceDoesNothing", {"...", ". .", "..."}, 2, 2, 'D', 0, 2, 2, 'D', {}},
      {"FallFromBlankCaughtByCatwalk", {"...", "...", ".%."}, 2, 2, 'D', 0, 3, 2, 'S', {}},
      {"FallFromHoleCaughtByCatwalkAndHoleCloses",
       {"...", ".X.", ".%."},
       2,
       2,
       'D',
       0,
       3,
       2,
       'S',
       {{2, 2, tile::kDigWall}}},
      {"DownLadderIntoCatwalkNotCaught", {"...", ".#.", ".%."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"DownCatwalkIntoCatwalkNotCaught", {"...", ".%.", ".%."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallFromGoldIntoCatwalkNotCaught", {"...", ".^.", ".%."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallFromFakeWallIntoCatwalkNotCaught", {"...", ".A.", ".%."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"DropOutOfCatwalk", {"...", ".%.", "..."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallThroughGold", {"...", ".^.", "..."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallThroughDeath", {"...", ".&.", "..."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallThroughFakeWall", {"...", ".A.", ".A."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallThroughBonus", {"...", ".+.", "..."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallThroughToken", {"...", ".T.", "..."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallThroughImmediateExit", {"...", ".R.", "..."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"DownLadder", {"...", ".#.", ".#."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"DownHiddenExitLadder", {"...", ".$.", "..."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallOntoLadderGoesOn", {"...", "...", ".#."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallIntoTeleporter", {"...", "...", ".F."}, 2, 2, 'D', 0, 3, 2, 'D', {}},
      {"FallOutOfHoleClosesIt",
       {"...", ".X.", "..."},
       2,
       2,
       'D',
       0,
       3,
       2,
       'D',
       {{2, 2, tile::kDigWall}}},
      {"StandInHoleWithBrickFloorKeepsItOpen", {"...", ".X.", ".!."}, 2, 2, 'D', 0, 2, 2, 'S', {}},
      {"BlockedUnderHoleClosesIt",
       {".X.", "...", ".!."},
       2,
       2,
       'D',
       0,
       2,
       2,
       'S',
       {{1, 2, tile::kDigWall}}},
      {"DownAtRow40MeetsTheFrame", {"...", "..."}, 40, 2, 'D', 0, 40, 2, 'S', {}},
      // Standing.
      {"StandOnBrick", {"...", "...", "!!!"}, 2, 2, 'S', 0, 2, 2, 'S', {}},
      {"StandOnInvisibleWallUncoversIt",
       {"...", "...", ".I."},
       2,
       2,
       'S',
       0,
       2,
       2,
       'S',
       {{3, 2, tile::kSolWall}}},
      {"StandInBlankTurnsDown", {"...", "...", "..."}, 2, 2, 'S', 0, 2, 2, 'D', {}},
      {"StandOverFakeWallTurnsDown", {"...", "...", ".A."}, 2, 2, 'S', 0, 2, 2, 'D', {}},
      {"StandInFakeWallTurnsDown", {"...", ".A.", "..."}, 2, 2, 'S', 0, 2, 2, 'D', {}},
      {"HangInCatwalk", {"...", ".%.", "..."}, 2, 2, 'S', 0, 2, 2, 'S', {}},
      {"ClingToLadder", {"...", ".#.", "..."}, 2, 2, 'S', 0, 2, 2, 'S', {}},
      {"ClingToHiddenExitLadder", {"...", ".$.", "..."}, 2, 2, 'S', 0, 2, 2, 'S', {}},
      {"StandOnHiddenExitLadderTop", {"...", "...", ".$."}, 2, 2, 'S', 0, 2, 2, 'S', {}},
      {"StandOnLadderTop", {"...", "...", ".#."}, 2, 2, 'S', 0, 2, 2, 'S', {}},
      {"StandOverGoldTurnsDown", {"...", "...", ".^."}, 2, 2, 'S', 0, 2, 2, 'D', {}},
      {"StandOnRow40", {"...", "..."}, 40, 2, 'S', 0, 40, 2, 'S', {}},
      // Any other letter.
      {"UnknownLetterDoesNothing", {"...", "...", "..."}, 2, 2, 'Q', 0, 2, 2, 'Q', {}},
  };
  // Holes close on downward steps: one the figure drops out of, or one right above a figure whose
  // way down is blocked. A hole the figure stands in over a brick stays open. A catwalk catches a
  // fall from a Blank or a hole and gives 'S'; from a ladder, gold or another catwalk the figure
  // enters it with 'D' kept.
  return cases;
}

class MoveOneStepTable : public ::testing::TestWithParam<StepCase> {};

// The wanted boards are copies taken after the setup, with the listed changes put in. Comparing
// whole grids also finds a change in a cell the case does not mention.
TEST_P(MoveOneStepTable, MovesAndChangesCellsAsTheRulesSay) {
  const StepCase& c = GetParam();
  auto p = MakePlay();
  // Cases at row 40 lay their picture so that its last row is row 40.
  const int top = c.row == 40 ? 41 - static_cast<int>(c.rows.size()) : 1;
  SetBoards(*p, c.rows, top, c.leftCol);
  const int shift = top - 1;
  p->game.ExitShown = c.exitShown;
  p->game.MoveRow = static_cast<int16_t>(c.row);
  p->game.MoveCol = static_cast<int16_t>(c.col);
  // Built from the raw character, which lets a case pass a letter such as 'Q' that is no named
  // direction.
  p->game.MoveDir = Direction{c.dir};

  // Must be taken before the step; afterwards the copies would already hold its changes.
  BoardGrid wantBoard = p->level.Board;
  BoardGrid wantTerrain = p->level.TerrainBoard;
  for (const CellChange& ch : c.changes) {
    const int r = ch.row + (c.row == 40 ? shift : 0);
    const int col = ch.col;
    wantBoard[r][col] = ch.tile;
    // An uncovered wall or a closed hole is no longer hidden, so both boards get the same tile.
    wantTerrain[r][col] = ch.tile;
  }

  MoveOneStep(*p);

  EXPECT_EQ(p->game.MoveRow, c.wantRow);
  EXPECT_EQ(p->game.MoveCol, c.wantCol);
  EXPECT_EQ(p->game.MoveDir, Direction{c.wantDir});
  EXPECT_EQ(p->level.Board, wantBoard);
  EXPECT_EQ(p->level.TerrainBoard, wantTerrain);
}

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MoveOneStepTable, ::testing::ValuesIn(StepCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs steps until the letter is no longer "D" or the figure stops moving.
void StepUntilRest(PlayPart& p, int limit) {
  // The limit keeps a step that goes on falling from looping for good.
  for (int i = 0; i < limit; ++i) {
    const int16_t row = p.game.MoveRow;
    MoveOneStep(p);
    // Comparing rows is needed for the teleporter, where the letter stays 'D' but the figure no
    // longer moves.
    if (p.game.MoveDir != Direction::kDown || p.game.MoveRow == row) return;
  }
}

TEST(MoveOneStep, FallBeginsOneStepAfterSupportIsLost) {
  auto p = MakePlay();
  // Only column 1 has brick below. Support is judged at the cell the figure leaves, so the first
  // step still walks out to column 2.
  SetBoards(*p, {"...", "...", "!.."});
  p->game.MoveRow = 2;
  p->game.MoveCol = 1;
  p->game.MoveDir = Direction::kRight;
  MoveOneStep(*p);  // walks off the brick into open space
  EXPECT_EQ(p->game.MoveCol, 2);
  EXPECT_EQ(p->game.MoveDir, Direction::kRight);
  MoveOneStep(*p);  // no support: only the letter turns
  EXPECT_EQ(p->game.MoveCol, 2);
  EXPECT_EQ(p->game.MoveRow, 2);
  EXPECT_EQ(p->game.MoveDir, Direction::kDown);
  MoveOneStep(*p);  // now the fall moves
  EXPECT_EQ(p->game.MoveRow, 3);
}

TEST(MoveOneStep, FallGoesDownALadderToItsFoot) {
  auto p = MakePlay();
  // The ladder fills rows 3 to 5 over brick in row 6. Four steps take the figure from row 1 to row
  // 5, and the fifth is blocked and turns the letter to 'S'. A ladder does not catch a fall as a
  // catwalk does.
  SetBoards(*p, {".", ".", "#", "#", "#", "!"});
  p->game.MoveRow = 1;
  p->game.MoveCol = 1;
  p->game.MoveDir = Direction::kDown;
  StepUntilRest(*p, 20);
  EXPECT_EQ(p->game.MoveRow, 5);
  EXPECT_EQ(p->game.MoveDir, Direction::kStand);
}

TEST(MoveOneStep, FallStopsInATeleporterWithTheLetterKept) {
  auto p = MakePlay();
  SetBoards(*p, {".", "^", "&", "F", "."});
  p->game.MoveRow = 1;
  p->game.MoveCol = 1;
  p->game.MoveDir = Direction::kDown;
  // Three steps reach the teleporter in row 4, through gold and a death tile that do not stop the
  // fall. The other three show that further steps change nothing, although row 5 below is open.
  for (int i = 0; i < 6; ++i) MoveOneStep(*p);
  EXPECT_EQ(p->game.MoveRow, 4);
  EXPECT_EQ(p->game.MoveDir, Direction::kDown);
}

TEST(MoveOneStep, CaughtByCatwalkThenDropsOutOfIt) {
  auto p = MakePlay();
  // The figure falls from row 1 to row 2 and is caught in the catwalk at row 3.
  SetBoards(*p, {".", ".", "%", ".", "!"});
  p->game.MoveRow = 1;
  p->game.MoveCol = 1;
  p->game.MoveDir = Direction::kDown;
  StepUntilRest(*p, 10);
  EXPECT_EQ(p->game.MoveRow, 3);
  EXPECT_EQ(p->game.MoveDir, Direction::kStand);
  // The catch left 'S', which would hang in the catwalk, so a new 'D' is needed to let go. The
  // figure then drops to row 4 and is stopped by the brick in row 5.
  p->game.MoveDir = Direction::kDown;
  StepUntilRest(*p, 10);
  EXPECT_EQ(p->game.MoveRow, 4);
  EXPECT_EQ(p->game.MoveDir, Direction::kStand);
}

TEST(MoveOneStep, ClimbsAboveLadderTopThenStandsOnIt) {
  auto p = MakePlay();
  // The ladder fills rows 2 and 3 of column 2, so two steps up bring the figure from row 3 to the
  // Blank in row 1.
  SetBoards(*p, {"..", ".#", ".#", "!!"});
  p->game.MoveRow = 3;
  p->game.MoveCol = 2;
  p->game.MoveDir = Direction::kUp;
  MoveOneStep(*p);
  MoveOneStep(*p);
  EXPECT_EQ(p->game.MoveRow, 1);
  EXPECT_EQ(p->game.MoveDir, Direction::kUp);
  MoveOneStep(*p);  // in the Blank above the top: no more climbing
  EXPECT_EQ(p->game.MoveRow, 1);
  EXPECT_EQ(p->game.MoveDir, Direction::kStand);
  MoveOneStep(*p);  // standing on the ladder top
  EXPECT_EQ(p->game.MoveRow, 1);
  EXPECT_EQ(p->game.MoveDir, Direction::kStand);
}

TEST(MoveOneStep, HiddenExitLadderClimbsOnceShown) {
  auto p = MakePlay();
  // The exit ladder fills rows 2 and 3, and the brick in row 4 holds the figure up.
  SetBoards(*p, {".", "$", "$", "!"});
  p->game.MoveRow = 3;
  p->game.MoveCol = 1;
  p->game.MoveDir = Direction::kUp;
  MoveOneStep(*p);
  EXPECT_EQ(p->game.MoveRow, 3);
  EXPECT_EQ(p->game.MoveDir, Direction::kStand);
  // Setting the flag is enough: the step goes by the terrain tile and this flag, and the shown
  // board is not touched here.
  p->game.ExitShown = -1;
  // The refused climb turned the letter to 'S', so it has to be given again.
  p->game.MoveDir = Direction::kUp;
  MoveOneStep(*p);
  EXPECT_EQ(p->game.MoveRow, 2);
}

TEST(MoveOneStep, InvisibleWallOnceUncoveredStaysSolid) {
  auto p = MakePlay();
  SetBoards(*p, {"...", "..I", "!!!"});
  p->game.MoveRow = 2;
  p->game.MoveCol = 2;
  p->game.MoveDir = Direction::kRight;
  MoveOneStep(*p);
  EXPECT_EQ(p->level.Board[2][3], tile::kSolWall);
  EXPECT_EQ(p->level.TerrainBoard[2][3], tile::kSolWall);
  // The first step already turned the letter to 'S'. Pressing right once more must meet the wall
  // that is now solid on both boards.
  p->game.MoveDir = Direction::kRight;
  MoveOneStep(*p);
  EXPECT_EQ(p->game.MoveCol, 2);
  EXPECT_EQ(p->game.MoveDir, Direction::kStand);
}

TEST(RevealInvisibleWall, LeavesOtherTilesAlone) {
  auto p = MakePlay();
  SetBoards(*p, {"!A.X$"});
  const BoardGrid board = p->level.Board;
  const BoardGrid terrain = p->level.TerrainBoard;
  // Columns 1 to 5 hold the five tiles; 0 is the frame and 6 lies just past the picture. The
  // column comes before the row in this call, the reverse of how the boards are indexed.
  for (int c = 0; c <= 6; ++c) RevealInvisibleWall(*p, c, 1);
  // Rows 0 and 41 are the frame above and below the level, where a call must be harmless too.
  RevealInvisibleWall(*p, 1, 0);
  RevealInvisibleWall(*p, 1, 41);
  EXPECT_EQ(p->level.Board, board);
  EXPECT_EQ(p->level.TerrainBoard, terrain);
}

TEST(RevealInvisibleWall, TurnsInvisibleWallSolidOnBothBoards) {
  auto p = MakePlay();
  // Laid in from row 15, so the invisible wall is at row 16, column 2. Row and column differ, so a
  // call that mixed them up would be noticed.
  SetBoards(*p, {"..", ".I"}, 15);
  RevealInvisibleWall(*p, 2, 16);
  EXPECT_EQ(p->level.Board[16][2], tile::kSolWall);
  EXPECT_EQ(p->level.TerrainBoard[16][2], tile::kSolWall);
}

// Many figures stepping about random boards: nobody ever leaves rows and columns
// 1 to 40, the shown board differs from the terrain only where a hidden tile is
// still hidden, and every cell the steps changed is drawn on each page showing it.
TEST(MoveOneStep, RandomBoardsKeepFiguresOnTheLevelAndPagesUpToDate) {
  // The fixed seed and the plain remainders give the same boards and letters on each run and with
  // any standard library, so a failure can be repeated. The library's distributions would not
  // promise that.
  std::mt19937 random(20261220);
  // Blank appears four times and brick twice among the 19 characters, which makes open space and
  // floors more common than the other tiles.
  const std::string tiles = "....!!@#$%^&IAXFRT+";
  const std::string letters = "LRUDS";
  for (int board = 0; board < 20; ++board) {
    auto p = MakePlay();
    // The drawn cells are checked at the end, so the sprites must be in place before the first
    // step draws one.
    test::LoadTestSprites(*p);
    std::vector<std::string> rows(40, std::string(40, tile::kBlank));
    for (auto& row : rows) {
      for (char& c : row) c = tiles[random() % tiles.size()];
    }
    SetBoards(*p, rows);
    // The shown board before any step; comparing with it later tells which cells the steps
    // changed.
    const BoardGrid start = p->level.Board;
    // Even boards keep the exit ladders hidden and odd ones let them be climbed. The flag alone
    // changes, so an exit ladder may still show as Blank on the odd boards.
    p->game.ExitShown = static_cast<int16_t>(board % 2 == 0 ? 0 : -1);
    struct Figure {
      int16_t row, col;
      Direction dir;
    };
    std::vector<Figure> figures;
    // The twelve figures share one board, so a wall uncovered or a hole closed by one is met by
    // the others. They may start in any tile, walls included.
    for (int i = 0; i < 12; ++i) {
      figures.push_back({static_cast<int16_t>(random() % 40 + 1),
                         static_cast<int16_t>(random() % 40 + 1), Direction::kStand});
    }
    for (int step = 0; step < 400; ++step) {
      for (Figure& f : figures) {
        // About one step in five brings a new letter; in between a figure goes on with the letter
        // its last step left, so falls and walks can run their course.
        if (random() % 5 == 0) f.dir = Direction{letters[random() % letters.size()]};
        // MoveOneStep works on a single set of fields, so each figure is copied in before its step
        // and copied back after it. Without the copy back, the next figure's values would replace
        // the result.
        p->game.MoveRow = f.row;
        p->game.MoveCol = f.col;
        p->game.MoveDir = f.dir;
        MoveOneStep(*p);
        f.row = p->game.MoveRow;
        f.col = p->game.MoveCol;
        f.dir = p->game.MoveDir;
        // Checked after each single step, so a figure that leaves the level is caught before it
        // can step again from outside.
        ASSERT_GE(f.row, 1);
        ASSERT_LE(f.row, 40);
        ASSERT_GE(f.col, 1);
        ASSERT_LE(f.col, 40);
      }
    }
    // Rows and columns 0 and 41 are included, so a change made to the frame on one board alone
    // would also be found.
    for (int r = 0; r <= 41; ++r) {
      for (int c = 0; c <= 41; ++c) {
        const char shown = p->level.Board[r][c];
        const char real = p->level.TerrainBoard[r][c];
        if (shown != real) {
          // The three allowed differences are an exit ladder or an invisible wall showing as Blank
          // and a fake wall showing as solid wall. Any other pair means that a step changed one
          // board and left the other behind.
          const bool hidden = (real == tile::kExitLadder && shown == tile::kBlank) ||
                              (real == tile::kInvisWall && shown == tile::kBlank) ||
                              (real == tile::kFakeWall && shown == tile::kSolWall);
          ASSERT_TRUE(hidden) << "row " << r << " col " << c << ": " << shown << " / " << real;
        }
        // This test draws no whole page itself, so a cell that no step changed has no picture to
        // compare.
        if (r >= 1 && r <= 40 && shown != start[r][c]) {
          // An open hole has no picture of its own and is expected to look like a Blank.
          const char drawn = shown == tile::kHole ? tile::kBlank : shown;
          for (int page = 1; page <= 3; ++page) {
            const int top = p->shell.PageTop[page];
            // A page shows the twenty rows from its top. With tops at 1, 11 and 21, a change in
            // row 15 must be found on pages 1 and 2, while one in row 5 is looked for on page 1
            // alone.
            if (r < top || r > top + 19) continue;
            ASSERT_EQ(test::CellShownOnPage(*p, page, r, c), drawn)
                << "page " << page << " row " << r << " col " << c;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qtod
