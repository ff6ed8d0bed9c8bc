// The play variables: the player, the score and lives, the level numbers and the
// session's settings, and the movement registers.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "display/display_state.h"
#include "game/hints.h"
#include "game/kept_proof.h"
#include "level/level_state.h"

namespace qtod {

struct GameState {
  int16_t PlayerRow = 0;
  int16_t PlayerCol = 0;
  int16_t PrevRow = 0;
  int16_t PrevCol = 0;
  Direction PlayerDir = Direction::kStand;
  int16_t GoldLeft = 0;
  int16_t RespawnRow = 0;
  int16_t ExitShown = 0;
  int16_t LevelWon = 0;
  int16_t PlayerDied = 0;
  int16_t Lives = 0;
  int32_t Score = 0;
  int32_t NextLifeScore = 0;
  int16_t WallWalks = 0;
  int16_t LevelsCompleted = 0;
  int16_t GameOver = 0;
  std::string LevelNumber = "00";
  std::string StartLevel = "00";
  int16_t StartLevelCounter = 0;  // the options screen's chosen start level as a number
  int16_t GameDelay = 0;
  int16_t EnemyHesitation = 0;
  // Host additions the original game has not: whether a play session has begun in
  // this run (the editor's test-play then takes its delay and hesitation), and the
  // test-play of the editor's board (-1 while it runs; Escape sets testPlayLeft).
  bool sessionStarted = false;
  int16_t testPlay = 0;
  int16_t testPlayLeft = 0;
  // Movement registers of the one movement step.
  int16_t MoveCol = 0;
  int16_t MoveRow = 0;
  Direction MoveDir = Direction::kStand;
};

// Every field of a GameState under its own name, in order, for the state dump and
// the tests' reader of it: f(name, field) for each. A field added to the struct
// gets its line here (a test holds the count of lines to the struct's fields).
template <class S, class F>
requires std::is_same_v<std::remove_const_t<S>, GameState>
void VisitFields(S& g, F&& f) {
  f("PlayerRow", g.PlayerRow);
  f("PlayerCol", g.PlayerCol);
  f("PrevRow", g.PrevRow);
  f("PrevCol", g.PrevCol);
  f("PlayerDir", g.PlayerDir);
  f("GoldLeft", g.GoldLeft);
  f("RespawnRow", g.RespawnRow);
  f("ExitShown", g.ExitShown);
  f("LevelWon", g.LevelWon);
  f("PlayerDied", g.PlayerDied);
  f("Lives", g.Lives);
  f("Score", g.Score);
  f("NextLifeScore", g.NextLifeScore);
  f("WallWalks", g.WallWalks);
  f("LevelsCompleted", g.LevelsCompleted);
  f("GameOver", g.GameOver);
  f("LevelNumber", g.LevelNumber);
  f("StartLevel", g.StartLevel);
  f("StartLevelCounter", g.StartLevelCounter);
  f("GameDelay", g.GameDelay);
  f("EnemyHesitation", g.EnemyHesitation);
  f("sessionStarted", g.sessionStarted);
  f("testPlay", g.testPlay);
  f("testPlayLeft", g.testPlayLeft);
  f("MoveCol", g.MoveCol);
  f("MoveRow", g.MoveRow);
  f("MoveDir", g.MoveDir);
}

// What play works on: the display's state below, the level and the play variables.
struct PlayPart : DisplayPart {
  LevelState level;
  GameState game;
  HintState hint;
  HintSearch* hintSearch = nullptr;    // set by the shell; none in tools and tests
  ProofKeeper* proofKeeper = nullptr;  // set by the shell: the editor keeps its proofs
};

}  // namespace qtod
