// The options screen before every game (start level, delay, enemy hesitation,
// begin or leave) and the page viewer that shows the help pages or the three
// bands of the board until Escape.
#include <algorithm>
#include <string>

#include "display/display.h"
#include "game/game.h"
#include "game/play_cell.h"
#include "level/tiles.h"
#include "machine/numbers.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "services/services.h"

namespace qtod {
namespace {

constexpr int kOptionsPage = 4;
constexpr int kHelpPageOffset = 4;  // help page n is display page n + 4
constexpr int kOptionsPanelX = 96;
constexpr int kOptionsPanelY = 41;

// The start level counter as its two-digit text.
std::string TwoDigits(int n) {
  if (n < 10) return "0" + std::to_string(n);
  return std::to_string(n / 10 % 10) + std::to_string(n % 10);
}

void DrawOptionValues(PlayPart& p) {
  DrawStatusText(p, 20, 16, TextForm(p.game.GameDelay));
  DrawStatusText(p, 20, 17, TextForm(p.game.EnemyHesitation));
  DrawStatusText(p, 20, 18, p.game.StartLevel);
}

// E: "Exit game - are you sure?". True when the answer is Y.
bool ConfirmExit(PlayPart& p) {
  Machine& m = p.machine;
  ClearScreen(m);
  Locate(m, 12, 7);
  PrintText(m, "Exit game - are you sure?", true);
  if (WaitForKey(p, "YyNn") == "Y") return true;
  ClearScreen(m);
  SetPages(m, kOptionsPage, kOptionsPage);
  PutImage(m, kOptionsPanelX, kOptionsPanelY, p.display.OptionsPanel);
  return false;
}

}  // namespace

void ResetGame(PlayPart& p) {
  GameState& g = p.game;
  g.Lives = 3;
  g.Score = 0;
  g.WallWalks = 1;
  g.GameOver = 0;
  g.PlayerDied = 0;
  g.NextLifeScore = 10000;
  g.StartLevelCounter = 0;
  g.StartLevel = "00";
}

void OptionsScreen(PlayPart& p) {
  GameState& g = p.game;
  ResetGame(p);

  std::string key;
  do {
    DrawOptionValues(p);
    key = WaitForKey(p, "SsEeAaKkBb");
    if (key == "S") {
      if (g.StartLevelCounter >= p.shell.MaxLevel) {
        Beep(p.machine);
        g.StartLevelCounter = 0;
      } else {
        g.StartLevelCounter += 1;
      }
    } else if (key == "E") {
      if (ConfirmExit(p)) {
        p.shell.QuitFlag = -1;
        return;
      }
    } else if (key == "A") {
      g.GameDelay -= 1;
      if (g.GameDelay < 0) g.GameDelay = kSlowestGameDelay;
      DrawStatusText(p, 20, 16, "BB");
    } else if (key == "K") {
      g.EnemyHesitation -= 1;
      if (g.EnemyHesitation < 0) g.EnemyHesitation = kHighestEnemyHesitation;
      DrawStatusText(p, 20, 17, "B");
    }
    g.StartLevel = TwoDigits(g.StartLevelCounter);
  } while (key != "B");
  g.LevelNumber = g.StartLevel;
}

std::string OptionsScreenKeys(int16_t gameDelay, int16_t enemyHesitation, int startLevel) {
  // Each key steps one way only, so a setting above the start is reached coming round.
  auto presses = [](int from, int to, int highest) {
    const int settings = highest + 1;
    return static_cast<size_t>(((from - to) % settings + settings) % settings);
  };
  std::string keys(presses(kDefaultGameDelay, gameDelay, kSlowestGameDelay), 'A');
  keys.append(presses(kDefaultEnemyHesitation, enemyHesitation, kHighestEnemyHesitation), 'K');
  keys.append(static_cast<size_t>(std::max(startLevel, 0)), 'S');
  return keys + 'B';
}

void ViewPages(PlayPart& p, PageSet pages) {
  Machine& m = p.machine;
  const bool help = pages == PageSet::kHelp;
  const int count = std::clamp<int>(p.level.EnemyCount, 0, kEnemySlots);
  const auto& enemies = p.level.EnemyTable;

  if (help) {
    SetPages(m, 1 + kHelpPageOffset, 1 + kHelpPageOffset);
  } else {
    SetPages(m, 1, 1);
    for (int n = 1; n <= count; ++n) DrawBoardCell(p, enemies[n].Col, enemies[n].Row, tile::kEnemy);
  }

  while (true) {
    std::string key = WaitForKey(p, "123\x1b");
    if (key == "\x1b") break;
    int page = key[0] - '0' + (help ? kHelpPageOffset : 0);
    PaletteBlack(m);
    SetPages(m, page, page);
    PaletteDefault(m);
  }

  PaletteBlack(m);
  for (int n = 1; n <= count; ++n) {
    const EnemyRecord& e = enemies[n];
    if (IsOnGrid(e.Col, e.Row)) {
      DrawBoardCell(p, e.Col, e.Row, ShownAt(p, e.Col, e.Row));
    }
  }
  SetPages(m, p.display.CurrentPage, p.display.CurrentPage);
  for (int n = 1; n <= count; ++n) {
    const EnemyRecord& e = enemies[n];
    if (IsRowShown(p, e.Row)) {
      DrawTile(p, tile::kEnemy, e.Col - p.display.ViewLeft, e.Row - p.display.ViewTop);
    }
  }
  PaletteDefault(m);
}

}  // namespace qtod
