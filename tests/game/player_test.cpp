// The player's movement step: the early fall, the immediate exit and the
// teleporters, with their pairs, the lower slot winning and cells that lead nowhere.
#include <gtest/gtest.h>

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

struct EarlyFallCase {
  char own;
  char below;
  bool fallsAtOnce;
};

// The player stands in `own` with `below` under it, letter "S", and open space
// around. Falling at once means the step already moves him one row down.
const std::vector<EarlyFallCase> kEarlyFallCases = {
    // The pairs that push the player down at once.
    {tile::kBlank, tile::kCatwalk, true},
    {tile::kBlank, tile::kBlank, true},
    {tile::kBlank, tile::kWallWalkToken, true},
    {tile::kBlank, tile::kDeath, true},
    {tile::kFakeWall, tile::kLadder, true},
    {tile::kFakeWall, tile::kBlank, true},
    {tile::kFakeWall, tile::kBonus, true},
    {tile::kFakeWall, tile::kDeath, true},
    // A few that do not: the fall, if any, is left to the movement rules.
    {tile::kBlank, tile::kGold, false},
    {tile::kBlank, tile::kBonus, false},
    {tile::kBlank, tile::kLadder, false},
    {tile::kBlank, tile::kFakeWall, false},
    {tile::kBlank, tile::kHole, false},
    {tile::kFakeWall, tile::kCatwalk, false},
    {tile::kFakeWall, tile::kGold, false},
    {tile::kFakeWall, tile::kWallWalkToken, false},
    {tile::kFakeWall, tile::kFakeWall, false},
    {tile::kDeath, tile::kBlank, false},
    {tile::kGold, tile::kBlank, false},
    {tile::kHole, tile::kBlank, false},
    {tile::kCatwalk, tile::kBlank, false},
};

TEST(PlayerStep, EarlyFallTable) {
  for (const EarlyFallCase& c : kEarlyFallCases) {
    SCOPED_TRACE(std::string("own ") + c.own + " below " + c.below);
    auto p = MakePlay();
    SetBoards(*p, {"...", std::string(".") + c.own + ".", std::string(".") + c.below + "."}, 5);
    p->game.PlayerRow = 6;
    p->game.PlayerCol = 2;
    p->game.PlayerDir = Direction::kStand;
    PlayerStep(*p);
    EXPECT_EQ(p->game.PlayerCol, 2);
    EXPECT_EQ(p->game.PlayerRow, c.fallsAtOnce ? 7 : 6);
  }
}

TEST(PlayerStep, EarlyFallOverridesTheKeyedLetter) {
  auto p = MakePlay();
  SetBoards(*p, {"...", "...", "..."}, 5);
  p->game.PlayerRow = 6;
  p->game.PlayerCol = 2;
  p->game.PlayerDir = Direction::kRight;
  PlayerStep(*p);
  EXPECT_EQ(p->game.PlayerRow, 7);
  EXPECT_EQ(p->game.PlayerCol, 2);
  EXPECT_EQ(p->game.PlayerDir, Direction::kDown);
}

TEST(PlayerStep, OverGoldTheFallStartsOneStepLater) {
  auto p = MakePlay();
  SetBoards(*p, {"...", "...", ".^.", "!!!"}, 5);
  p->game.PlayerRow = 6;
  p->game.PlayerCol = 2;
  p->game.PlayerDir = Direction::kStand;
  PlayerStep(*p);
  EXPECT_EQ(p->game.PlayerRow, 6);
  EXPECT_EQ(p->game.PlayerDir, Direction::kDown);
  PlayerStep(*p);
  EXPECT_EQ(p->game.PlayerRow, 7);
}

TEST(PlayerStep, ImmediateExitWinsOnEnteringIt) {
  auto p = MakePlay();
  SetBoards(*p, {"*R", "!!"}, 5);
  p->game.PlayerDir = Direction::kRight;
  PlayerStep(*p);
  EXPECT_EQ(p->game.PlayerCol, 2);
  EXPECT_EQ(p->game.LevelWon, -1);
}

TEST(PlayerStep, ImmediateExitWinsWhenFallenInto) {
  auto p = MakePlay();
  SetBoards(*p, {"*", "R", "!"}, 5);
  p->game.PlayerDir = Direction::kDown;
  PlayerStep(*p);
  EXPECT_EQ(p->game.PlayerRow, 6);
  EXPECT_EQ(p->game.LevelWon, -1);
}

TEST(PlayerStep, OrdinaryCellLeavesLevelWonAlone) {
  auto p = MakePlay();
  SetBoards(*p, {"*.", "!!"}, 5);
  p->game.PlayerDir = Direction::kRight;
  PlayerStep(*p);
  EXPECT_EQ(p->game.LevelWon, 0);
}

// A level with teleporters on floors of brick at the given cells (row, col).
void PutTeleporter(PlayPart& p, int slot, int row, int col) {
  p.level.Board[row][col] = tile::kTeleporter;
  p.level.TerrainBoard[row][col] = tile::kTeleporter;
  p.level.Board[row + 1][col] = tile::kDigWall;
  p.level.TerrainBoard[row + 1][col] = tile::kDigWall;
  p.level.TeleporterCol[slot] = static_cast<int16_t>(col);
  p.level.TeleporterRow[slot] = static_cast<int16_t>(row);
}

// Walks the player from the cell left of (row, col) into the teleporter there.
void WalkInto(PlayPart& p, int row, int col) {
  p.game.PlayerRow = static_cast<int16_t>(row);
  p.game.PlayerCol = static_cast<int16_t>(col - 1);
  p.level.Board[row + 1][col - 1] = tile::kDigWall;
  p.level.TerrainBoard[row + 1][col - 1] = tile::kDigWall;
  p.game.PlayerDir = Direction::kRight;
  p.game.PrevRow = p.game.PlayerRow;
  p.game.PrevCol = p.game.PlayerCol;
  PlayerStep(p);
}

TEST(Teleport, PairWorksBothWays) {
  auto p = MakePlay();
  PutTeleporter(*p, 3, 5, 10);
  PutTeleporter(*p, 4, 35, 30);
  WalkInto(*p, 5, 10);
  EXPECT_EQ(p->game.PlayerRow, 35);
  EXPECT_EQ(p->game.PlayerCol, 30);
  EXPECT_EQ(p->display.CurrentPage, 3);
  EXPECT_EQ(p->display.ViewTop, 21);

  WalkInto(*p, 35, 30);
  EXPECT_EQ(p->game.PlayerRow, 5);
  EXPECT_EQ(p->game.PlayerCol, 10);
  EXPECT_EQ(p->display.CurrentPage, 1);
  EXPECT_EQ(p->display.ViewTop, 1);
}

TEST(Teleport, LowerSlotWins) {
  auto p = MakePlay();
  PutTeleporter(*p, 1, 5, 10);
  PutTeleporter(*p, 2, 8, 20);
  PutTeleporter(*p, 5, 5, 10);  // the same cell again, paired with slot 6
  PutTeleporter(*p, 6, 12, 30);
  WalkInto(*p, 5, 10);
  EXPECT_EQ(p->game.PlayerRow, 8);
  EXPECT_EQ(p->game.PlayerCol, 20);
}

TEST(Teleport, EvenSlotLeadsToTheSlotBefore) {
  auto p = MakePlay();
  PutTeleporter(*p, 19, 3, 4);
  PutTeleporter(*p, 20, 25, 6);
  WalkInto(*p, 25, 6);
  EXPECT_EQ(p->game.PlayerRow, 3);
  EXPECT_EQ(p->game.PlayerCol, 4);
}

TEST(Teleport, BlockedArrivalIsSentBackNextTick) {
  auto p = MakePlay();
  PutTeleporter(*p, 1, 5, 10);
  PutTeleporter(*p, 2, 5, 30);
  p->level.Board[5][31] = tile::kSolWall;  // the way on from teleporter 2 is blocked
  p->level.TerrainBoard[5][31] = tile::kSolWall;
  WalkInto(*p, 5, 10);
  EXPECT_EQ(p->game.PlayerCol, 30);
  PlayerStep(*p);  // "R" is blocked: the letter turns "S" on teleporter 2
  EXPECT_EQ(p->game.PlayerDir, Direction::kStand);
  EXPECT_EQ(p->game.PlayerCol, 10);
}

TEST(Teleport, PlaysTheTeleportTuneAndRestoresThePalette) {
  auto p = MakePlay();
  test::SoundOnInBackground(*p);
  PutTeleporter(*p, 1, 5, 10);
  PutTeleporter(*p, 2, 6, 30);
  WalkInto(*p, 5, 10);
  EXPECT_EQ(test::QueuedFrequencies(p->machine), test::TuneFrequencies({Tune::kTeleport}));
  auto fresh = std::make_unique<PlayPart>();
  PaletteDefault(fresh->machine);
  EXPECT_EQ(p->machine.palette, fresh->machine.palette);
}

TEST(Teleport, DrawsThePlayerAndTheShownEnemiesOnTheNewPage) {
  auto p = MakePlay();
  test::LoadTestSprites(*p);
  PutTeleporter(*p, 1, 5, 10);
  PutTeleporter(*p, 2, 30, 20);
  p->level.EnemyCount = 2;
  p->level.EnemyTable[1].Row = 33;
  p->level.EnemyTable[1].Col = 3;
  p->level.EnemyTable[2].Row = 4;  // on page 1 only
  p->level.EnemyTable[2].Col = 3;
  WalkInto(*p, 5, 10);
  ASSERT_EQ(p->display.CurrentPage, 3);
  EXPECT_EQ(p->machine.visiblePage, 3);
  EXPECT_EQ(test::CellShownOnPage(*p, 3, 30, 20), tile::kPlayer);
  EXPECT_EQ(test::CellShownOnPage(*p, 3, 33, 3), tile::kEnemy);
  EXPECT_EQ(test::CellShownOnPage(*p, 1, 5, 10),
            tile::kTeleporter);  // the player left teleporter 1
}

struct NowhereCase {
  const char* name;
  int partnerCol, partnerRow;  // slot 2; the player enters slot 1 at (5, 10)
  bool slotHoldsCell;          // slot 1 holds the player's cell
};

TEST(Teleport, CellWithoutAUsableDestinationKeepsThePlayer) {
  const std::vector<NowhereCase> cases = {
      {"PartnerSlotEmpty", 0, 0, true},    {"PartnerColumnOutside", 41, 20, true},
      {"PartnerRowOutside", 20, 41, true}, {"PartnerRowZero", 20, 0, true},
      {"PartnerNegative", -3, 5, true},    {"NoSlotHoldsTheCell", 20, 20, false},
  };
  for (const NowhereCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = MakePlay();
    PutTeleporter(*p, 1, 5, 10);
    if (!c.slotHoldsCell) p->level.TeleporterRow[1] = 6;
    p->level.TeleporterCol[2] = static_cast<int16_t>(c.partnerCol);
    p->level.TeleporterRow[2] = static_cast<int16_t>(c.partnerRow);
    WalkInto(*p, 5, 10);
    EXPECT_EQ(p->game.PlayerRow, 5);
    EXPECT_EQ(p->game.PlayerCol, 10);
    EXPECT_EQ(p->display.CurrentPage, 1);
    // Standing there, he is not sent anywhere on the following ticks.
    p->game.PlayerDir = Direction::kStand;
    PlayerStep(*p);
    PlayerStep(*p);
    EXPECT_EQ(p->game.PlayerRow, 5);
    EXPECT_EQ(p->game.PlayerCol, 10);
  }
}

TEST(Teleport, FirstMatchingSlotDecidesEvenWhenItsPartnerIsEmpty) {
  auto p = MakePlay();
  PutTeleporter(*p, 1, 5, 10);  // slot 2 stays empty
  PutTeleporter(*p, 3, 5, 10);
  PutTeleporter(*p, 4, 8, 20);
  WalkInto(*p, 5, 10);
  EXPECT_EQ(p->game.PlayerRow, 5);
  EXPECT_EQ(p->game.PlayerCol, 10);
}

}  // namespace
}  // namespace qtod
