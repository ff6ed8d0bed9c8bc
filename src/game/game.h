// The game's routines: the play session, level start, the main loop, the options
// screen and page viewer, the movement rules, the player, the enemies and paging.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/program.h"

namespace qtod {

// Play session.
void PlaySession(Program& p);
void StartSession(Program& p);

// Level start.
void LoadLevel(Program& p);
void DrawView(Program& p);
void ShowPlayerPage(Program& p);

// Main loop.
void GameTick(Program& p);

// Options screen and page viewer ("Y" help pages, "N" board bands).
void OptionsScreen(Program& p);
// A new game's lives, score, charges and start level, as the options screen sets them.
void ResetGame(Program& p);
void ViewPages(Program& p, std::string_view helpPages);

// Movement rules.
void MoveOneStep(Program& p);
// One step of a mover (the player or an enemy): its place and direction go into the
// movement registers, MoveOneStep moves them, and they are taken back.
void StepMover(Program& p, int16_t& col, int16_t& row, char& dir);
void RevealInvisibleWall(Program& p, int column, int row);

// Player.
void PlayerStep(Program& p);
void ReadPlayerKey(Program& p);
void Teleport(Program& p);
void WallWalk(Program& p);

// Enemies.
void ChooseEnemyDirection(Program& p, int n);
void EnemyStep(Program& p, int n);

// View paging.
bool IsRowShown(const Program& p, int row);
void FlipViewPage(Program& p);

}  // namespace qtod
