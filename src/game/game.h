// The game's routines: the play session, level start, the main loop, the options
// screen and page viewer, the movement rules, the player, the enemies and paging.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/display.h"
#include "game/game_state.h"
#include "level/level.h"

namespace qtod {

// Play session.
void PlaySession(PlayPart& p);
void StartSession(PlayPart& p);
// After PlayLevel's end: the level number, LevelsCompleted and the reward move on,
// and a completed level shows its panel.
void EndLevel(PlayPart& p);
// After the player died: a life less and, while lives are left, the level started
// again from its file (or the board given), so with a fresh draw of bonuses and
// tokens. A game over is left to the caller.
enum class AfterDeath { kRestarted, kGameOver, kNoLevel };
AfterDeath RestartAfterDeath(PlayPart& p, const LevelFileData* board = nullptr);
// The solid frame around both boards.
void SetBoardFrame(PlayPart& p);

// Test-play of a board held in memory, as the editor asks for it: a game of three
// lives at the session's delay and hesitation, until the board is won, the last
// life is lost or the player presses Escape. The caller keeps what it wants back.
enum class TestPlayEnd { Won, Lost, Left };
TestPlayEnd PlayBoard(PlayPart& p, const LevelFileData& board);
// What PlayBoard does before the board starts: a fresh game's lives and charges, the
// session's delay and hesitation (a fresh session's when none was begun), the frame.
void PrepareBoardPlay(PlayPart& p);

// Level start. SetUpLevel is LoadLevel's work after the file is read: the boards,
// the start marks, the tables and the three pages, from a level as its file holds it.
void LoadLevel(PlayPart& p);
void SetUpLevel(PlayPart& p, const LevelFileData& data);
void DrawView(PlayPart& p);
void ShowPlayerPage(PlayPart& p);

// Main loop.
void GameTick(PlayPart& p);

// Options screen and page viewer. A session starts with the default delay and
// hesitation; the screen's A lowers the delay and K the hesitation, each coming
// round again from 0 to its highest.
inline constexpr int16_t kDefaultGameDelay = 1;
inline constexpr int16_t kDefaultEnemyHesitation = 4;
inline constexpr int16_t kSlowestGameDelay = 10;
inline constexpr int16_t kHighestEnemyHesitation = 7;
void OptionsScreen(PlayPart& p);
// A new game's lives, score, charges and start level, as the options screen sets them.
void ResetGame(PlayPart& p);
// The keys that take the options screen, as a session's start leaves it, to this
// delay, hesitation and start level and begin the game: what a run typed at the
// keyboard needs to start a board the way a proof of it assumed.
std::string OptionsScreenKeys(int16_t gameDelay, int16_t enemyHesitation, int startLevel);
// The pages the viewer shows: the help pages, or the board in its three bands.
enum class PageSet { kHelp, kBoard };
void ViewPages(PlayPart& p, PageSet pages);

// What the movement rules work on: the level, the play variables, and the seam
// through which a cell they change reaches the screen. Play passes its part
// straight in.
struct MovementState {
  LevelState& level;
  GameState& game;
  CellDrawer drawCell;
  MovementState(PlayPart& p)  // NOLINT(google-explicit-constructor)
      : level(p.level), game(p.game), drawCell(BoardCellDrawer(p)) {}
};

// Movement rules.
void MoveOneStep(const MovementState& p);
// StepMover, one step of a mover (the player or an enemy), is in game/mover.h.
void RevealInvisibleWall(const MovementState& p, int column, int row);

// Player.
void PlayerStep(PlayPart& p);
void ReadPlayerKey(PlayPart& p);
void Teleport(PlayPart& p);
void WallWalk(PlayPart& p);

// Enemies.
// Reads the shown board and the player's place only.
void ChooseEnemyDirection(const MovementState& p, int n);
void EnemyStep(PlayPart& p, int n);
// Step 8 of the tick: every enemy in table order takes its step or waits to come
// back, and is drawn again on the shown page.
void MoveEnemies(PlayPart& p);

// View paging.
// The band of board rows the visible board page shows; none when no board page is.
struct RowBand {
  int first = 1;
  int last = 0;
  bool Holds(int row) const { return row >= first && row <= last; }
};
inline RowBand ShownRows(const PlayPart& p) {
  const int page = p.display.CurrentPage;
  if (page < 1 || page > 3) return {};
  const int top = p.shell.PageTop[page];
  return {top, top + 19};
}
// Whether a board row lies in the band of the visible board page.
inline bool IsRowShown(const PlayPart& p, int row) {
  return ShownRows(p).Holds(row);
}
void FlipViewPage(PlayPart& p);

}  // namespace qtod
