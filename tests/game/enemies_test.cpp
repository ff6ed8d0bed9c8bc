// The enemies: the chase rule on the shown tiles, the step with the capture of
// the player, and the burial in a hole with its points and its return timer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "level/tiles.h"
#include "machine/numbers.h"
#include "rules_board.h"
#include "rules_screen.h"

namespace qtod {
namespace {

using test::MakePlay;
using test::SetBoards;

struct ChaseCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  char own;    // the enemy's cell at (20, 20), as laid in the terrain
  char below;  // the cell under it
  // A positive dx puts the player to the left and a positive dy puts him higher up. With 5 and 2
  // he stands at column 15, row 18.
  int dx, dy;  // enemy minus player
  // The direction letter before and after the choice: S, L, R, U or D. The starting letter matters
  // where the rule keeps it, as when the player is straight above.
  char before, after;
};

// One row for each branch of the chase rule. For "WalksLeftTowardsPlayer" the distances are 5
// sideways and 2 up, so sideways wins and the positive dx gives L. Equal distances, as 4 and 4,
// belong to the up or down branch.
const std::vector<ChaseCase>& ChaseCases() {
  static const std::vector<ChaseCase> cases = {
      // Falling comes first, wherever the player is.
      {"FallsOverBlank", tile::kBlank, tile::kBlank, 0, 0, 'S', 'D'},
      {"FallsOverGold", tile::kBlank, tile::kGold, -5, 1, 'L', 'D'},
      {"FallsOverDeath", tile::kBlank, tile::kDeath, 3, 0, 'S', 'D'},
      {"FallsOverCatwalk", tile::kBlank, tile::kCatwalk, 3, 8, 'U', 'D'},
      {"FallsOverHole", tile::kBlank, tile::kHole, 0, 2, 'S', 'D'},
      {"FallsOverInvisibleWallShownBlank", tile::kBlank, tile::kInvisWall, 5, 0, 'S', 'D'},
      {"DoesNotFallInCatwalk", tile::kCatwalk, tile::kBlank, 5, 0, 'S', 'L'},
      // Farther sideways than up or down.
      {"WalksLeftTowardsPlayer", tile::kBlank, tile::kDigWall, 5, 2, 'S', 'L'},
      {"WalksRightTowardsPlayer", tile::kBlank, tile::kDigWall, -5, -2, 'S', 'R'},
      {"ClimbsLadderWhenPlayerIsHigher", tile::kLadder, tile::kLadder, 5, 2, 'S', 'U'},
      {"LeavesLadderSidewaysWhenPlayerIsLower", tile::kLadder, tile::kLadder, -5, -2, 'U', 'R'},
      {"LeavesLadderSidewaysOnSameRow", tile::kLadder, tile::kLadder, 5, 0, 'U', 'L'},
      {"GoesDownLadderBelowWhenPlayerIsLower", tile::kBlank, tile::kLadder, 5, -2, 'S', 'D'},
      {"IgnoresLadderBelowWhenPlayerIsHigher", tile::kBlank, tile::kLadder, 5, 2, 'S', 'L'},
      {"ShownExitLadderIsNoLadderToClimb", tile::kExitLadder, tile::kDigWall, 5, 2, 'S', 'L'},
      {"ShownExitLadderBelowIsNoLadderDown", tile::kBlank, tile::kExitLadder, -5, -2, 'S', 'R'},
      // As far or farther up or down, the player higher up.
      {"ClimbsLadderTowardsPlayerAbove", tile::kLadder, tile::kDigWall, 2, 5, 'S', 'U'},
      {"TurnsLeftWhenPlayerAboveAndLeft", tile::kBlank, tile::kDigWall, 2, 5, 'S', 'L'},
      {"TurnsRightWhenPlayerAboveAndRight", tile::kBlank, tile::kDigWall, -2, 5, 'S', 'R'},
      {"KeepsLetterWhenPlayerStraightAbove", tile::kBlank, tile::kDigWall, 0, 5, 'R', 'R'},
      {"DiagonalCountsAsUpOrDown", tile::kBlank, tile::kDigWall, 4, 4, 'S', 'L'},
      // The player lower down.
      {"OnBrickAboveAndRightOfPlayerTurnsLeft", tile::kBlank, tile::kDigWall, 3, -5, 'S', 'L'},
      {"OnSolidWallAboveAndLeftOfPlayerTurnsRight", tile::kBlank, tile::kSolWall, -3, -5, 'S', 'R'},
      {"OnBrickStraightAbovePlayerKeepsLetter", tile::kBlank, tile::kDigWall, 0, -5, 'L', 'L'},
      {"OnFakeWallShownSolidTurnsSideways", tile::kBlank, tile::kFakeWall, 3, -5, 'S', 'L'},
      {"OverLadderGoesDown", tile::kBlank, tile::kLadder, 3, -5, 'S', 'D'},
      {"OnLadderOverOpenSpaceGoesDown", tile::kLadder, tile::kBlank, 3, -5, 'S', 'D'},
      {"InCatwalkGoesDown", tile::kCatwalk, tile::kBlank, 0, -5, 'S', 'D'},
      {"OverShownExitLadderGoesDown", tile::kBlank, tile::kExitLadder, 3, -5, 'S', 'D'},
      // On the player's cell.
      {"OnPlayersCellKeepsLetter", tile::kLadder, tile::kDigWall, 0, 0, 'R', 'R'},
  };
  return cases;
}

class ChaseTable : public ::testing::TestWithParam<ChaseCase> {};

TEST_P(ChaseTable, TurnsTheEnemyAsTheShownTilesSay) {
  const ChaseCase& c = GetParam();
  auto p = MakePlay();
  // The two one-character rows start at row 20, column 20, so the second lands at (21, 20), under
  // the enemy.
  SetBoards(*p, {std::string(1, c.own), std::string(1, c.below)}, 20, 20);
  // Exit ladders in these cases have been shown.
  if (c.below == tile::kExitLadder) p->level.Board[21][20] = tile::kExitLadder;
  // Changes the shown board, which is what the choice looks at; the terrain keeps what was laid
  // above.
  if (c.own == tile::kExitLadder) p->level.Board[20][20] = tile::kExitLadder;
  // The enemy is entered by hand because its cell holds the terrain tile under test and not an
  // enemy character for SetBoards to find.
  p->level.EnemyCount = 1;
  EnemyRecord& e = p->level.EnemyTable[1];
  e.Row = 20;
  e.Col = 20;
  e.Dir = Direction{c.before};
  p->game.PlayerCol = static_cast<int16_t>(20 - c.dx);
  p->game.PlayerRow = static_cast<int16_t>(20 - c.dy);
  ChooseEnemyDirection(*p, 1);
  EXPECT_EQ(e.Dir, Direction{c.after});
  // Choosing a direction must not move the enemy; moving is left to EnemyStep.
  EXPECT_EQ(e.Row, 20);
  EXPECT_EQ(e.Col, 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChaseTable, ::testing::ValuesIn(ChaseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Enemies stand at columns 10 and 14 with the player between them at 12. Choosing for number 2
// turns it left, while number 1 keeps standing although the player is just as near.
TEST(ChooseEnemyDirection, WorksOnTheEnemyItIsGiven) {
  auto p = MakePlay();
  SetBoards(*p, {"(...(", "!!!!!"}, 10, 10);
  p->game.PlayerRow = 10;
  p->game.PlayerCol = 12;
  ChooseEnemyDirection(*p, 2);
  EXPECT_EQ(p->level.EnemyTable[1].Dir, Direction::kStand);
  EXPECT_EQ(p->level.EnemyTable[2].Dir, Direction::kLeft);
}

TEST(EnemyStep, CatchesThePlayerWhenItsStepEndsOnHim) {
  auto p = MakePlay();
  // The tune has to be queued for the comparison at the end to find its frequencies.
  test::SoundOnInBackground(*p);
  SetBoards(*p, {"(*", "!!"}, 10);
  p->level.EnemyTable[1].Dir = Direction::kRight;
  EnemyStep(*p, 1);
  EXPECT_EQ(p->level.EnemyTable[1].Col, 2);
  // The flag is -1 for true and 0 for false.
  EXPECT_EQ(p->game.PlayerDied, -1);
  EXPECT_EQ(test::QueuedFrequencies(p->machine), test::TuneFrequencies({Tune::kDeath}));
}

// Both start on column 1 and the enemy leaves for column 2. The capture looks at the cell where
// the step ends, not where it began.
TEST(EnemyStep, NoCaptureWhenTheEnemyWalksAwayFromThePlayersCell) {
  auto p = MakePlay();
  SetBoards(*p, {"(.", "!!"}, 10);
  p->game.PlayerRow = 10;
  p->game.PlayerCol = 1;  // the player walked into the enemy
  p->level.EnemyTable[1].Dir = Direction::kRight;
  EnemyStep(*p, 1);
  EXPECT_EQ(p->level.EnemyTable[1].Col, 2);
  EXPECT_EQ(p->game.PlayerDied, 0);
}

// The wall at column 2 turns the letter to standing and keeps the enemy at column 1, so being two
// cells from the player in his direction is not enough for a capture.
TEST(EnemyStep, NoCaptureWhenTheEnemyStopsBesideThePlayer) {
  auto p = MakePlay();
  SetBoards(*p, {"(@*", "!!!"}, 10);
  p->level.EnemyTable[1].Dir = Direction::kRight;
  EnemyStep(*p, 1);
  EXPECT_EQ(p->level.EnemyTable[1].Dir, Direction::kStand);
  EXPECT_EQ(p->game.PlayerDied, 0);
}

// The choice of direction goes by the shown tiles, but the step itself goes by what a tile really
// is. The enemy walks into column 2, where the chase rule would see a solid wall.
TEST(EnemyStep, EnemyMovesByTheRulesNotByWhatItSees) {
  auto p = MakePlay();
  SetBoards(*p, {"(A.", "!!!"}, 10);  // the fake wall looks solid but is none
  p->level.EnemyTable[1].Dir = Direction::kRight;
  EnemyStep(*p, 1);
  EXPECT_EQ(p->level.EnemyTable[1].Col, 2);
}

// An enemy above a hole at (11, 2) with brick around and under it.
std::unique_ptr<PlayPart> EnemyOverHole() {
  auto p = MakePlay();
  test::SoundOnInBackground(*p);
  SetBoards(*p, {".(.", "!X!", "!!!"}, 10);
  // The step acts on the letter already set, so it must be down for the enemy to drop.
  p->level.EnemyTable[1].Dir = Direction::kDown;
  // Far from the hole, so the burial tests see no capture unless they move him.
  p->game.PlayerRow = 30;
  p->game.PlayerCol = 30;
  return p;
}

// The enemy drops from row 10 to row 11 and is buried there for 250 points. The hole must close in
// both boards: left open in one, the shown tile and the terrain would disagree.
TEST(EnemyStep, DroppingIntoAHoleBuriesTheEnemy) {
  auto p = EnemyOverHole();
  p->game.Score = 1000;
  EnemyStep(*p, 1);
  const EnemyRecord& e = p->level.EnemyTable[1];
  EXPECT_EQ(e.Row, 11);
  EXPECT_EQ(e.Col, 2);
  EXPECT_EQ(e.Alive, 'N');
  EXPECT_EQ(e.Dir, Direction::kDown);
  EXPECT_EQ(p->game.Score, 1250);
  EXPECT_EQ(p->level.Board[11][2], tile::kDigWall);
  EXPECT_EQ(p->level.TerrainBoard[11][2], tile::kDigWall);
  EXPECT_GE(e.RespawnTimer, 5);
  EXPECT_LE(e.RespawnTimer, 50);
  EXPECT_EQ(e.RespawnTimer % 5, 0);
  EXPECT_EQ(test::QueuedFrequencies(p->machine), test::TuneFrequencies({Tune::kEnemyBuried}));
}

// The ten values are the multiples of 5 from 5 to 50. With 400 seeds and even draws, the chance of
// missing one is negligible. Each seed gets a fresh board, because a burial closes the hole.
TEST(EnemyStep, BurialTimerTakesEachOfTenValues) {
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    auto p = EnemyOverHole();
    SeedRandom(p->machine, seed * 7919u);
    EnemyStep(*p, 1);
    const int t = p->level.EnemyTable[1].RespawnTimer;
    ASSERT_TRUE(t >= 5 && t <= 50 && t % 5 == 0) << t;
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST(EnemyStep, StandingInAHoleWithoutFooting) {
  auto p = MakePlay();
  SetBoards(*p, {"!(!", "..."}, 10);
  // One character cannot stand for both an enemy and a hole, so the hole is put under the enemy
  // afterwards, in both boards.
  p->level.Board[10][2] = tile::kHole;
  p->level.TerrainBoard[10][2] = tile::kHole;
  p->level.EnemyTable[1].Dir = Direction::kStand;  // no support: the letter turns "D" in place
  // The enemy does not change its row in this step, yet it is buried: what counts is a down letter
  // in a hole when the step ends, not having fallen into it.
  EnemyStep(*p, 1);
  EXPECT_EQ(p->level.EnemyTable[1].Row, 10);
  EXPECT_EQ(p->level.EnemyTable[1].Alive, 'N');
  EXPECT_EQ(p->level.TerrainBoard[10][2], tile::kDigWall);
}

// The brick under the hole gives footing, so the letter stays right and the enemy crosses columns
// 2 and 3 in two steps. The hole stays open behind it.
TEST(EnemyStep, WalkingThroughAHoleWithFootingIsNoBurial) {
  auto p = MakePlay();
  SetBoards(*p, {"(X.", "!!!"}, 10);
  p->level.EnemyTable[1].Dir = Direction::kRight;
  EnemyStep(*p, 1);
  EXPECT_EQ(p->level.EnemyTable[1].Col, 2);
  EXPECT_EQ(p->level.EnemyTable[1].Alive, 'Y');
  EXPECT_EQ(p->level.TerrainBoard[10][2], tile::kHole);
  EnemyStep(*p, 1);  // and on out of it
  EXPECT_EQ(p->level.EnemyTable[1].Col, 3);
  EXPECT_EQ(p->level.EnemyTable[1].Alive, 'Y');
}

// The counterpart to standing without footing: the letter starts as down, but the brick below
// turns it to standing before the burial is decided, so the enemy lives and the hole stays open.
TEST(EnemyStep, StandingInAHoleOnBrickIsNoBurial) {
  auto p = MakePlay();
  SetBoards(*p, {"!X!", "!!!"}, 10);
  p->level.EnemyCount = 1;
  EnemyRecord& e = p->level.EnemyTable[1];
  e.Row = 10;
  e.Col = 2;
  e.Dir = Direction::kDown;
  EnemyStep(*p, 1);
  EXPECT_EQ(e.Dir, Direction::kStand);
  EXPECT_EQ(e.Alive, 'Y');
  EXPECT_EQ(p->level.TerrainBoard[10][2], tile::kHole);
}

// One step does both, and neither result hides the other. The order of the tunes shows that the
// capture comes before the burial.
TEST(EnemyStep, DroppingIntoThePlayersHoleCatchesAndBuries) {
  auto p = EnemyOverHole();
  p->game.PlayerRow = 11;
  p->game.PlayerCol = 2;
  EnemyStep(*p, 1);
  EXPECT_EQ(p->game.PlayerDied, -1);
  EXPECT_EQ(p->level.EnemyTable[1].Alive, 'N');
  EXPECT_EQ(p->game.Score, 250);
  EXPECT_EQ(test::QueuedFrequencies(p->machine),
            test::TuneFrequencies({Tune::kDeath, Tune::kEnemyBuried}));
}

TEST(EnemyStep, ClosedHoleIsDrawnOnEveryPageShowingIt) {
  auto p = MakePlay();
  // The pages are compared as drawn pictures, so the tiles need sprites to be told apart.
  test::LoadTestSprites(*p);
  SetBoards(*p, {".(.", "!X!", "!!!"}, 24);  // the hole in row 25: pages 2 and 3
  p->level.EnemyTable[1].Dir = Direction::kDown;
  EnemyStep(*p, 1);
  // Rows 21 to 30 appear on both pages, so a closed hole drawn on one alone would still look open
  // after a change of page.
  EXPECT_EQ(test::CellShownOnPage(*p, 2, 25, 2), tile::kDigWall);
  EXPECT_EQ(test::CellShownOnPage(*p, 3, 25, 2), tile::kDigWall);
}

}  // namespace
}  // namespace qtod
