// The flood that tells which gold no way reaches: a table of small boards, each
// with the gold cells it must leave unreached.
#include "level/level_reach.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/level_test_support.h"
#include "level/tiles.h"

namespace qtod {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// A floor of solid wall along row 40 with the player at its left end.
leveltest::LevelText Floor() {
  leveltest::LevelText t;
  t.Row(40, std::string(40, tile::kSolWall));
  t.Set(39, 1, tile::kPlayer);
  return t;
}

LevelFileData DataOf(const leveltest::LevelText& t) {
  LevelFileData d;
  for (int r = 1; r <= 40; ++r) d.rows[r] = t.rows[r];
  for (int k = 1; k <= 20; ++k) {
    d.teleporterCol[k] = static_cast<int16_t>(t.slots[k].first);
    d.teleporterRow[k] = static_cast<int16_t>(t.slots[k].second);
  }
  return d;
}

TEST(UnreachedGold, TellsTheGoldNoWayReaches) {
  struct Case {
    const char* what;
    leveltest::LevelText board;
    Cells unreached;
  };
  std::vector<Case> cases;
  {
    leveltest::LevelText t = Floor();
    t.Set(39, 20, tile::kGold);
    cases.push_back({"gold along the floor", t, {}});
  }
  {
    leveltest::LevelText t = Floor();
    t.Set(39, 20, tile::kGold).Set(39, 19, tile::kSolWall).Set(39, 21, tile::kSolWall);
    t.Set(38, 20, tile::kSolWall);
    cases.push_back({"gold sealed in solid wall", t, {{20, 39}}});
  }
  {
    leveltest::LevelText t = Floor();
    t.Set(20, 5, tile::kGold);
    cases.push_back({"gold in the air above the start", t, {{5, 20}}});
  }
  {
    leveltest::LevelText t = Floor();
    for (int r = 20; r <= 39; ++r) t.Set(r, 5, tile::kLadder);
    t.Set(20, 6, tile::kSolWall).Set(19, 6, tile::kGold);
    cases.push_back({"gold reached by a ladder", t, {}});
  }
  {
    // Brick underfoot: dig beside and drop a row, then walk on under the wall.
    leveltest::LevelText u = Floor();
    for (int c = 1; c <= 40; ++c) u.Set(38, c, tile::kDigWall);
    u.Set(37, 1, tile::kPlayer).Set(39, 1, tile::kBlank).Set(39, 30, tile::kGold);
    cases.push_back({"gold under the brick, dug to", u, {}});
  }
  {
    leveltest::LevelText t = Floor();
    t.Set(39, 4, tile::kTeleporter).Set(10, 30, tile::kTeleporter).Set(11, 30, tile::kSolWall);
    t.Set(10, 31, tile::kGold);
    t.slots[1] = {4, 39};
    t.slots[2] = {30, 10};
    cases.push_back({"gold past a teleporter", t, {}});
  }
  {
    leveltest::LevelText t = Floor();
    t.Set(39, 10, tile::kDeath).Set(39, 11, tile::kGold);
    cases.push_back({"gold behind death", t, {{11, 39}}});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(UnreachedGold(DataOf(c.board)), c.unreached) << c.what;
  }
}

}  // namespace
}  // namespace qtod
