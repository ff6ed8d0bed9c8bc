// The solver's --without switch and the negative proofs of the level set. With
// keys withheld the solver looks over the whole board for every cell a player
// could reach, and a level whose gold or way out lies beyond them is proved
// unwinnable without those keys; the same small levels are won with them. Every
// line of negative_proofs.txt is such a proof for a level of the set.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level_test_support.h"
#include "support/program_run.h"

namespace qtod {
namespace {

using leveltest::LevelText;
using leveltest::WorkDir;
namespace fs = std::filesystem;

// The solver on level NN of dir, with a small bound on its search.
testing::RunResult Solve(const fs::path& dir, int level, const std::string& without) {
  std::string command = testing::Quote(QTOD_LEVELSOLVE) + " --dir " + testing::Quote(dir.string()) +
                        " --level " + std::to_string(level) + " --beam 6 --ticks 300 --out " +
                        testing::Quote((dir / "win.keys").string());
  if (!without.empty()) command += " --without " + testing::Quote(without);
  return testing::RunCommand(command);
}

// Small levels over a solid floor (row 39), each with one gold and an immediate
// exit that only one way reaches.
LevelText FloorLevel() {
  LevelText t;
  t.Row(39, std::string(40, '@'));
  t.Row(40, std::string(40, '@'));
  return t;
}

// Gold and exit in a pocket under a brick floor: dig a hole above it to drop in.
LevelText DigLevel() {
  LevelText t = FloorLevel();
  t.Row(38, std::string(40, '!'));
  t.Row(39, "@@^R" + std::string(36, '@'));
  t.Set(37, 2, '*');
  return t;
}

// Gold and exit in a closed box that a teleporter pair leads into.
LevelText TeleporterLevel() {
  LevelText t = FloorLevel();
  t.Row(36, std::string(19, '.') + "@@@@@");
  t.Row(37, std::string(19, '.') + "@F^R@");
  t.Row(38, "." + std::string(3, '.') + "F" + std::string(14, '.') + "@@@@@");
  t.Set(38, 2, '*');
  t.slots[1] = {5, 38};
  t.slots[2] = {21, 37};
  return t;
}

// Gold and exit in a closed box beside the player: a wall walk of two steps in.
LevelText WallWalkLevel() {
  LevelText t = FloorLevel();
  t.Row(37, std::string(19, '.') + "@@@@@");
  t.Row(38, std::string(16, '.') + "*..@^R.@");
  return t;
}

struct WithoutCase {
  const char* name;
  LevelText (*level)();
  const char* without;
  bool won;
};

TEST(SolverWithout, ProvesWhatALevelCannotBeWonWithout) {
  const WithoutCase cases[] = {
      {"dig", DigLevel, "", true},
      {"dig", DigLevel, "ZXT", false},
      // Either dig key alone opens the pocket, from one side or the other; the case
      // of the keys withheld does not matter.
      {"dig", DigLevel, "zt", true},
      {"dig", DigLevel, "XT", true},
      {"teleporter", TeleporterLevel, "", true},
      {"teleporter", TeleporterLevel, "FT", false},
      {"teleporter", TeleporterLevel, "T", true},
      {"wall walk", WallWalkLevel, "", true},
      {"wall walk", WallWalkLevel, "T", false},
  };
  for (const WithoutCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " without '" + c.without + "'");
    WorkDir dir;
    testing::CopyRunFiles(dir.path(), false);
    dir.Write("TOD00.SCR", c.level().Bytes());
    const testing::RunResult run = Solve(dir.path(), 0, c.without);
    if (c.won) {
      EXPECT_EQ(run.status, 0) << run.out;
      EXPECT_TRUE(fs::exists(dir.path() / "win.keys"));
    } else {
      EXPECT_EQ(run.status, 1) << run.out;
      EXPECT_NE(run.out.find("cannot be reached"), std::string::npos) << run.out;
      EXPECT_FALSE(fs::exists(dir.path() / "win.keys"));
    }
  }
}

// A level the whole-board search cannot rule out is left to the bounded search,
// and its failure within the bound is no proof.
TEST(SolverWithout, AWinWithinReachIsNoNegativeProof) {
  WorkDir dir;
  testing::CopyRunFiles(dir.path(), false);
  LevelText t = FloorLevel();
  t.Set(38, 2, '*').Set(38, 30, '^').Set(38, 39, 'R');
  dir.Write("TOD00.SCR", t.Bytes());
  const testing::RunResult run = Solve(dir.path(), 0, "ZXT");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("cannot be reached"), std::string::npos) << run.out;
}

struct NegativeProof {
  int level;
  std::string without;
};

std::vector<NegativeProof> ReadNegativeProofs() {
  std::vector<NegativeProof> proofs;
  std::ifstream in(fs::path(QTOD_SOURCE_DIR) / "tests/level/negative_proofs.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    NegativeProof p;
    if (fields >> p.level >> p.without) proofs.push_back(p);
  }
  return proofs;
}

class LevelNegativeProof : public ::testing::TestWithParam<NegativeProof> {};

TEST_P(LevelNegativeProof, TheLevelCannotBeWonWithoutTheKeys) {
  const NegativeProof& proof = GetParam();
  WorkDir dir;
  testing::CopyRunFiles(dir.path());
  const testing::RunResult run = Solve(dir.path(), proof.level, proof.without);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("no win without"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("cannot be reached"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Table, LevelNegativeProof, ::testing::ValuesIn(ReadNegativeProofs()),
                         [](const ::testing::TestParamInfo<NegativeProof>& info) {
                           char name[32];
                           std::snprintf(name, sizeof name, "TOD%02d_without_%s", info.param.level,
                                         info.param.without.c_str());
                           return std::string(name);
                         });

TEST(LevelNegativeProofTable, HoldsAProofForSomeLevel) {
  EXPECT_FALSE(ReadNegativeProofs().empty());
}

}  // namespace
}  // namespace qtod
