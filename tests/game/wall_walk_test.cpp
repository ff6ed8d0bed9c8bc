// The wall walk: up to 99 steps through anything, the stop keys, the steps bar,
// the paging and the edges, death on shown walls, and the "T" key's refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/timing.h"
#include "rules_board.h"
#include "rules_screen.h"

namespace qtod {
namespace {

using test::MakePlay;
using test::SetBoards;

void Type(PlayPart& p, const std::string& keys) {
  for (char c : keys) PushKeyStroke(p.machine, KeyStroke{static_cast<uint8_t>(c), 0});
}

// A wall walk whose steps are watched: every step ends in its wait, which the
// host sees; the player's cell is recorded there.
struct WatchedWalk {
  std::unique_ptr<PlayPart> p = MakePlay();
  test::WatchingHost host;
  std::vector<std::pair<int, int>> cells;  // (row, col) at each step's wait
  std::vector<int> pages;

  WatchedWalk() {
    p->machine.host = &host;
    host.onSleep = [this](Machine&) {
      cells.emplace_back(p->game.PlayerRow, p->game.PlayerCol);
      pages.push_back(p->display.CurrentPage);
    };
  }
  ~WatchedWalk() { p->machine.host = nullptr; }
  void Start(int row, int col) {
    p->game.PlayerRow = static_cast<int16_t>(row);
    p->game.PlayerCol = static_cast<int16_t>(col);
    ShowPlayerPage(*p);
    p->game.PrevRow = p->game.PlayerRow;
    p->game.PrevCol = p->game.PlayerCol;
  }
};

TEST(WallWalk, MakesNinetyNineStepsWithoutAStopKey) {
  WatchedWalk w;
  w.Start(5, 5);
  w.p->game.GameDelay = 3;
  const double start = w.p->machine.nowMs;
  WallWalk(*w.p);
  EXPECT_EQ(w.host.sleeps, 99);
  EXPECT_DOUBLE_EQ(w.p->machine.nowMs - start, 99 * (3 + 50) * kPassMs);
  EXPECT_EQ(w.p->game.WallWalks, 0);
  EXPECT_EQ(w.p->game.PlayerDied, 0);
}

TEST(WallWalk, StartsStandingAndMovesThroughAnything) {
  WatchedWalk w;
  SetBoards(*w.p, {"..!@IA&F%#$....."}, 5, 1);
  w.Start(5, 1);
  w.p->game.PlayerDir = Direction::kLeft;
  Type(*w.p, "6");
  WallWalk(*w.p);
  ASSERT_GE(w.cells.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(w.cells[i], std::make_pair(5, 2 + i)) << i;
}

TEST(WallWalk, StopKeysEndItAtOnceAfterThatStep) {
  for (char stop : {'X', 'x', 'Z', 'z'}) {
    WatchedWalk w;
    w.Start(5, 5);
    Type(*w.p, std::string("66") + stop + "6");
    WallWalk(*w.p);
    EXPECT_EQ(w.host.sleeps, 3) << stop;
    EXPECT_EQ(w.p->game.PlayerCol, 7) << stop;  // the stop key's step stands still
    EXPECT_EQ(w.p->game.PlayerDir, Direction::kStand) << stop;
    EXPECT_EQ(w.p->machine.keyCount, 1) << stop;  // the key after it is left for play
    EXPECT_EQ(w.p->game.WallWalks, 0) << stop;
  }
}

TEST(WallWalk, FiveOnlyStopsTheMovement) {
  WatchedWalk w;
  w.Start(5, 5);
  Type(*w.p, "65");
  WallWalk(*w.p);
  EXPECT_EQ(w.host.sleeps, 99);
  EXPECT_EQ(w.p->game.PlayerCol, 6);
  EXPECT_EQ(w.p->game.PlayerDir, Direction::kStand);
}

TEST(WallWalk, SteersWithTheKeypadDigits) {
  WatchedWalk w;
  w.Start(5, 5);
  Type(*w.p, "8462qx");
  WallWalk(*w.p);
  const std::vector<std::pair<int, int>> want = {{4, 5}, {4, 4}, {4, 5}, {5, 5}, {6, 5}, {6, 5}};
  EXPECT_EQ(w.cells, want);
}

struct EndCase {
  const char* name;
  char terrain;  // the tile the walk ends in
  bool dies;
};

TEST(WallWalk, EndingOnAShownWallOrDeathKills) {
  const std::vector<EndCase> cases = {
      {"DigWall", tile::kDigWall, true},
      {"SolidWall", tile::kSolWall, true},
      {"Death", tile::kDeath, true},
      {"FakeWallShownSolid", tile::kFakeWall, true},
      {"InvisibleWallShownBlank", tile::kInvisWall, false},
      {"Blank", tile::kBlank, false},
      {"Ladder", tile::kLadder, false},
      {"HiddenExitLadder", tile::kExitLadder, false},
      {"Gold", tile::kGold, false},
      {"Teleporter", tile::kTeleporter, false},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedWalk w;
    test::SoundOnInBackground(*w.p);
    SetBoards(*w.p, {std::string("..") + c.terrain}, 5, 4);
    w.Start(5, 5);
    Type(*w.p, "6x");
    WallWalk(*w.p);
    EXPECT_EQ(w.p->game.PlayerCol, 6);
    EXPECT_EQ(w.p->game.PlayerDied, c.dies ? -1 : 0);
    EXPECT_EQ(test::QueuedFrequencies(w.p->machine),
              c.dies ? test::TuneFrequencies({Tune::kDeath}) : std::vector<int>{});
    EXPECT_EQ(w.p->game.WallWalks, 0);
    // The walk changes no board cell.
    EXPECT_EQ(w.p->level.TerrainBoard[5][6], c.terrain);
  }
}

TEST(WallWalk, PagesFollowTheWalkDownAndRowsStayOnTheBoard) {
  WatchedWalk w;
  w.Start(2, 7);
  Type(*w.p, "2");
  WallWalk(*w.p);
  ASSERT_EQ(w.cells.size(), 99u);
  for (size_t i = 0; i < w.cells.size(); ++i) {
    const int row = w.cells[i].first;
    EXPECT_GE(row, 1);
    EXPECT_LE(row, 40);
    const int wantPage = row <= 15 ? 1 : row <= 25 ? 2 : 3;
    EXPECT_EQ(w.pages[i], wantPage) << "row " << row;
  }
  EXPECT_EQ(w.p->game.PlayerRow, 40);
  EXPECT_EQ(w.p->display.CurrentPage, 3);
  EXPECT_EQ(w.p->display.ViewTop, 21);
}

TEST(WallWalk, HeldAtTheTopAndTheSides) {
  WatchedWalk up;
  up.Start(39, 7);
  Type(*up.p, "8");
  WallWalk(*up.p);
  EXPECT_EQ(up.p->game.PlayerRow, 1);
  EXPECT_EQ(up.p->display.CurrentPage, 1);
  for (const auto& cell : up.cells) EXPECT_GE(cell.first, 1);

  WatchedWalk right;
  right.Start(5, 38);
  Type(*right.p, "6");
  WallWalk(*right.p);
  EXPECT_EQ(right.p->game.PlayerCol, 40);
  for (const auto& cell : right.cells) EXPECT_LE(cell.second, 40);

  WatchedWalk left;
  left.Start(5, 3);
  Type(*left.p, "4");
  WallWalk(*left.p);
  EXPECT_EQ(left.p->game.PlayerCol, 1);
  for (const auto& cell : left.cells) EXPECT_GE(cell.second, 1);
}

// The bar in pixel row 163 of the shown page, x 161..213, as colours.
std::vector<int> BarRow(const PlayPart& p) {
  std::vector<int> out;
  for (int x = 161; x <= 213; ++x) out.push_back(GetPixel(p.machine, p.machine.activePage, x, 163));
  return out;
}

// A bar of colour 12 over x = 161..lastLit, colour 0 from there to 213.
std::vector<int> Bar(int lastLit) {
  std::vector<int> out;
  for (int x = 161; x <= 213; ++x) out.push_back(x <= lastLit ? 12 : 0);
  return out;
}

TEST(WallWalk, BarShowsTheStepsLeftAndIsClearedAtTheEnd) {
  WatchedWalk w;
  w.Start(5, 5);
  std::vector<std::vector<int>> bars;
  w.host.onSleep = [&](Machine&) { bars.push_back(BarRow(*w.p)); };
  Type(*w.p, "55555x");
  WallWalk(*w.p);
  ASSERT_EQ(bars.size(), 6u);
  EXPECT_EQ(bars[0], Bar(210));  // 99 left: box to 161 + 49, x 212 cleared
  EXPECT_EQ(bars[1], Bar(210));  // 98: box to 210, x 211 cleared
  EXPECT_EQ(bars[2], Bar(209));  // 97: box to 209, x 210 cleared
  EXPECT_EQ(bars[3], Bar(209));  // 96: box to 209, x 210 cleared
  EXPECT_EQ(bars[4], Bar(209));  // 95: box to 208, x 210 cleared, 209 still lit
  EXPECT_EQ(bars[5], Bar(208));  // 94: box to 208, x 209 cleared
  EXPECT_EQ(BarRow(*w.p), Bar(0));
  for (int y = 162; y <= 164; ++y) {
    for (int x = 161; x <= 212; ++x) ASSERT_EQ(GetPixel(w.p->machine, 1, x, y), 0);
  }
}

TEST(WallWalk, DrawsThePlayerOnEveryPageShowingTheRow) {
  WatchedWalk w;
  test::LoadTestSprites(*w.p);
  w.Start(15, 5);
  for (int r = 1; r <= 40; ++r) {
    for (int c = 1; c <= 40; ++c) DrawBoardCell(*w.p, c, r, w.p->level.Board[r][c]);
  }
  // What pages 1 and 2 show at the old and the new cell during each step's wait.
  std::vector<std::string> shown;
  w.host.onSleep = [&](Machine&) {
    shown.push_back({test::CellShownOnPage(*w.p, 1, 15, 5), test::CellShownOnPage(*w.p, 2, 15, 5),
                     test::CellShownOnPage(*w.p, 1, 15, 6), test::CellShownOnPage(*w.p, 2, 15, 6)});
  };
  Type(*w.p, "6x");
  WallWalk(*w.p);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "..**");
  EXPECT_EQ(shown[1], "..**");
  // Once the walk is over the player is drawn on the shown page only, as in every
  // tick (page 2 for row 15), so that page 1 keeps no picture of him when he
  // walks on.
  ASSERT_EQ(w.p->display.CurrentPage, 2);
  EXPECT_EQ(test::CellShownOnPage(*w.p, 1, 15, 6), tile::kBlank);
  EXPECT_EQ(test::CellShownOnPage(*w.p, 2, 15, 6), tile::kPlayer);
}

TEST(WallWalkKey, RefusedLevelOnlyPlaysTheRefusal) {
  for (int16_t charges : {0, 1, 3}) {
    auto p = MakePlay();
    test::SoundOnInBackground(*p);
    p->level.NoWallWalk = -1;
    p->game.WallWalks = charges;
    p->game.PlayerRow = 5;
    p->game.PlayerCol = 5;
    Type(*p, "T6");
    const double start = p->machine.nowMs;
    ReadPlayerKey(*p);
    EXPECT_EQ(p->game.WallWalks, charges);
    EXPECT_EQ(p->game.PlayerDied, 0);
    EXPECT_EQ(p->game.PlayerCol, 5);
    EXPECT_EQ(p->machine.nowMs, start);
    EXPECT_EQ(p->machine.keyCount, 1);  // the walk never read the next key
    EXPECT_EQ(test::QueuedFrequencies(p->machine), test::TuneFrequencies({Tune::kWallWalkRefused}));
  }
}

TEST(WallWalkKey, NoChargesKillsWithoutATune) {
  for (char key : {'T', 't'}) {
    auto p = MakePlay();
    test::SoundOnInBackground(*p);
    p->game.WallWalks = 0;
    Type(*p, std::string(1, key));
    ReadPlayerKey(*p);
    EXPECT_EQ(p->game.PlayerDied, -1);
    EXPECT_EQ(p->game.WallWalks, 0);
    EXPECT_TRUE(p->machine.noteQueue.empty());
  }
}

TEST(WallWalkKey, WithAChargeRunsTheWalk) {
  auto p = MakePlay();
  p->game.WallWalks = 2;
  p->game.PlayerRow = 5;
  p->game.PlayerCol = 5;
  Type(*p, "t66x");
  ReadPlayerKey(*p);
  EXPECT_EQ(p->game.PlayerCol, 7);
  EXPECT_EQ(p->game.WallWalks, 1);
  EXPECT_EQ(p->game.PlayerDied, 0);
}

}  // namespace
}  // namespace qtod
