// The play session: the options screen, then the levels of a game one after
// another with their lives, restarts and level ends, then the options screen
// again, until the player leaves through the options screen's Exit.
#include <string>

#include "display/display.h"
#include "game/game.h"
#include "game/pacing.h"
#include "level/level.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/timing.h"

namespace qtod {
namespace {

constexpr int kOptionsPage = 4;
constexpr double kHintNoteSeconds = 3;
constexpr uint8_t kEscapeChar = 27;
constexpr int kOptionsPanelX = 96, kOptionsPanelY = 41;
constexpr int kGameOverPanelX = 108, kGameOverPanelY = 80;
constexpr int kLevelDonePanelX = 110, kLevelDonePanelY = 60;

// The level search found no level file at all: it has said so and set QuitFlag.
bool NoLevelsLeft(const PlayPart& p) {
  return p.shell.QuitFlag == -1;
}

// A test-play that watches a solution reads its keys from the solution: the keys
// typed meanwhile are taken between two ticks, and Escape among them ends it.
void LeaveOnEscape(PlayPart& p) {
  Machine& m = p.machine;
  if (p.game.testPlay == 0 || m.pendingKeyText.empty()) return;
  KeyStroke key;
  while (TakeWaitingKeyStroke(m, key)) {
    if (key.ch == kEscapeChar) p.game.testPlayLeft = -1;
  }
}

// Ticks until the player has died or the level is completed (or a test-play is left).
void PlayUntilDeathOrWin(PlayPart& p) {
  const GameState& g = p.game;
  while (g.PlayerDied == 0 && g.LevelWon == 0 && g.testPlayLeft == 0) {
    GameTick(p);
    LeaveOnEscape(p);
  }
}

// After the last life: the panel, then only the space bar goes on.
void ShowGameOver(PlayPart& p) {
  Machine& m = p.machine;
  p.game.GameOver = -1;
  SetActivePage(m, p.display.CurrentPage);
  PutImage(m, kGameOverPanelX, kGameOverPanelY, p.display.GameOverPanel);
  while (true) {
    std::string key = PollKey(m);
    if (key == " ") return;
    if (key.empty()) IdleWait(m);
  }
}

// Keys typed ahead during the pause are thrown away.
void DiscardTypedKeys(PlayPart& p) {
  while (!PollKey(p.machine).empty()) {
  }
}

// The level file of LevelNumber, or the board given, set up for play; false when no
// level file could be found.
bool StartLevel(PlayPart& p, const LevelFileData* board) {
  if (board != nullptr) {
    SetUpLevel(p, *board);
    return true;
  }
  LoadLevel(p);
  return !NoLevelsLeft(p);
}

// Plays one level, restarting it after each life lost but the last: the level
// file of LevelNumber, or the board given. Returns false when no level could be
// loaded. A test-play (a board given) ends without the game-over panel.
bool PlayLevel(PlayPart& p, const LevelFileData* board = nullptr) {
  if (!StartLevel(p, board)) return false;
  DrawView(p);
  while (true) {
    PlayUntilDeathOrWin(p);
    if (p.game.PlayerDied == 0) return true;
    switch (RestartAfterDeath(p, board)) {
      case AfterDeath::kRestarted:
        break;
      case AfterDeath::kGameOver:
        if (board == nullptr) ShowGameOver(p);
        return true;
      case AfterDeath::kNoLevel:
        return false;
    }
  }
}

}  // namespace

AfterDeath RestartAfterDeath(PlayPart& p, const LevelFileData* board) {
  p.game.Lives -= 1;
  if (p.game.Lives <= 0) return AfterDeath::kGameOver;
  EmptyLoop(p.machine, kDeathPausePasses);
  p.game.PlayerDied = 0;
  if (!StartLevel(p, board)) return AfterDeath::kNoLevel;
  DrawView(p);
  DiscardTypedKeys(p);
  return AfterDeath::kRestarted;
}

// A level is completed or the game is over: the next level number, a wall-walk
// charge for every fifth level end of the run, and after a completed level its
// panel and tune.
void EndLevel(PlayPart& p) {
  GameState& g = p.game;
  g.LevelNumber = NextLevelNumber(g.LevelNumber);
  g.LevelsCompleted += 1;
  if (g.LevelsCompleted % 5 == 0) g.WallWalks += 1;
  p.hint.hintsLastLevel = p.hint.hintsThisLevel;
  p.hint.hintsThisLevel = 0;
  if (g.GameOver != 0) return;
  Machine& m = p.machine;
  SetActivePage(m, p.display.CurrentPage);
  PutImage(m, kLevelDonePanelX, kLevelDonePanelY, p.display.LevelDonePanel);
  DrawStatusText(p, 19, 11, p.game.LevelNumber);
  PlayTune(p, Tune::kLevelDone);
  // The hints asked for go with the result, laid over it by the host for a while.
  const int hints = p.hint.hintsLastLevel;
  if (hints > 0) {
    HostOverlay note;
    note.lines = {"Completed with " + std::to_string(hints) + (hints == 1 ? " hint" : " hints")};
    note.seconds = kHintNoteSeconds;
    m.host->ShowOverlay(m, note);
  }
}

void StartSession(PlayPart& p) {
  p.display.ViewLeft = 1;
  p.display.ViewTop = 1;
  p.game.GameDelay = kDefaultGameDelay;
  p.game.EnemyHesitation = kDefaultEnemyHesitation;
  p.game.StartLevel = "00";
  p.shell.QuitFlag = 0;
  p.display.SoundOn = -1;
  p.game.sessionStarted = true;
  SetBoardFrame(p);
}

void SetBoardFrame(PlayPart& p) {
  for (int i = 0; i <= kBoardFrame; ++i) {
    for (BoardGrid* b : {&p.level.Board, &p.level.TerrainBoard}) {
      (*b)[0][i] = tile::kSolWall;
      (*b)[kBoardFrame][i] = tile::kSolWall;
      (*b)[i][0] = tile::kSolWall;
      (*b)[i][kBoardFrame] = tile::kSolWall;
    }
  }
}

void PrepareBoardPlay(PlayPart& p) {
  GameState& g = p.game;
  if (!g.sessionStarted) {
    g.GameDelay = kDefaultGameDelay;
    g.EnemyHesitation = kDefaultEnemyHesitation;
  }
  ResetGame(p);
  SetBoardFrame(p);
}

TestPlayEnd PlayBoard(PlayPart& p, const LevelFileData& board) {
  GameState& g = p.game;
  PrepareBoardPlay(p);
  g.testPlay = -1;
  g.testPlayLeft = 0;
  PlayLevel(p, &board);
  const bool left = g.testPlayLeft != 0;
  g.testPlay = 0;
  g.testPlayLeft = 0;
  if (left) return TestPlayEnd::Left;
  return g.PlayerDied == 0 ? TestPlayEnd::Won : TestPlayEnd::Lost;
}

void PlaySession(PlayPart& p) {
  Machine& m = p.machine;
  StartSession(p);
  while (true) {
    SetPages(m, kOptionsPage, kOptionsPage);
    ClearScreen(m);
    PutImage(m, kOptionsPanelX, kOptionsPanelY, p.display.OptionsPanel);
    OptionsScreen(p);
    if (p.shell.QuitFlag != 0) return;
    do {
      if (!PlayLevel(p)) return;
      EndLevel(p);
    } while (p.game.GameOver == 0);
  }
}

}  // namespace qtod
