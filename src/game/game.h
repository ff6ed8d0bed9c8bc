// The game's routines: the play session, level start, the main loop, the options
// screen and page viewer, the movement rules, the player, the enemies and paging.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/game_state.h"

namespace qtod {

// Play session.
void PlaySession(PlayPart& p);
void StartSession(PlayPart& p);

// Level start.
void LoadLevel(PlayPart& p);
void DrawView(PlayPart& p);
void ShowPlayerPage(PlayPart& p);

// Main loop.
void GameTick(PlayPart& p);

// Options screen and page viewer ("Y" help pages, "N" board bands).
void OptionsScreen(PlayPart& p);
// A new game's lives, score, charges and start level, as the options screen sets them.
void ResetGame(PlayPart& p);
void ViewPages(PlayPart& p, std::string_view helpPages);

// Movement rules.
void MoveOneStep(PlayPart& p);
// One step of a mover (the player or an enemy): its place and direction go into the
// movement registers, MoveOneStep moves them, and they are taken back.
void StepMover(PlayPart& p, int16_t& col, int16_t& row, char& dir);
void RevealInvisibleWall(PlayPart& p, int column, int row);

// Player.
void PlayerStep(PlayPart& p);
void ReadPlayerKey(PlayPart& p);
void Teleport(PlayPart& p);
void WallWalk(PlayPart& p);

// Enemies.
void ChooseEnemyDirection(PlayPart& p, int n);
void EnemyStep(PlayPart& p, int n);

// View paging.
bool IsRowShown(const PlayPart& p, int row);
void FlipViewPage(PlayPart& p);

}  // namespace qtod
