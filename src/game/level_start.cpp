// Level start: finding the level file (skipping missing numbers, wrapping to 00
// with harder settings past the highest level), filling both boards and taking the
// start marks out of them, scattering bonuses and wall-walk tokens among the gold,
// and drawing the three play pages unseen.
#include <algorithm>
#include <array>
#include <string>

#include "display/display.h"
#include "game/game.h"
#include "game/play_cell.h"
#include "level/level.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/numbers.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "services/services.h"

namespace qtod {

namespace {

constexpr int kLevelLocation = 200;  // location number of an error while reading a level
constexpr int kViewColumns = 40;
constexpr int kViewRows = 20;
constexpr int kLevelNumbers = 100;
constexpr int kMissingLevelsWait = 2;  // seconds the "no level files" message stays up

bool IsLevelNumber(const std::string& text) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  return text.size() == 2 && isDigit(text[0]) && isDigit(text[1]);
}

// The numeric value 0..99 of a two-digit level number.
int LevelValue(const std::string& levelNumber) {
  return 10 * (levelNumber[0] - '0') + (levelNumber[1] - '0');
}

// Tells the player that no level file can be found and leaves the session: the
// message stays up to two seconds (a key ends it and is taken, so that it does not
// act on the title menu), then QuitFlag -1 sends the play session back to the title.
void ReportNoLevels(PlayPart& p) {
  Machine& m = p.machine;
  const int highest = std::clamp<int>(p.shell.MaxLevel, 0, kLevelNumbers - 1);
  const std::string last = {static_cast<char>('0' + highest / 10),
                            static_cast<char>('0' + highest % 10)};
  SetPages(m, 1, 1);
  p.display.CurrentPage = 1;
  ClearScreen(m);
  PaletteDefault(m);
  SetTextColour(m, 15);
  Locate(m, 11, 9);
  PrintText(m, "No level files to play!", false);
  Locate(m, 13, 4);
  PrintText(m, "None of the files TOD00.SCR to", false);
  Locate(m, 14, 4);
  PrintText(m, LevelFileName(last) + " is in the game's folder.", false);
  const uint64_t keysBefore = m.keysArrived;
  TimedWait(m, kMissingLevelsWait);
  if (m.keysArrived != keysBefore) PollKey(m);
  p.shell.QuitFlag = -1;
}

// Step 2: the first existing level file from LevelNumber on. Each missing number
// costs a beep; running past MaxLevel wraps to 00 and makes the game harder. The
// search stops when it comes back to a number it has already tried: then no file
// can be reached at all, and false is returned with LevelNumber and the settings
// as they were on entry.
bool FindLevelFile(PlayPart& p, std::string& name) {
  GameState& g = p.game;
  const std::string entryLevel = g.LevelNumber;
  const int16_t entryDelay = g.GameDelay;
  const int16_t entryHesitation = g.EnemyHesitation;
  std::array<bool, kLevelNumbers> tried{};

  name = LevelFileName(g.LevelNumber);
  while (!FileExists(p, name)) {
    tried[LevelValue(g.LevelNumber)] = true;
    Beep(p.machine);
    g.LevelNumber = NextLevelNumber(g.LevelNumber);
    if (LevelValue(g.LevelNumber) > p.shell.MaxLevel) {
      g.EnemyHesitation = static_cast<int16_t>(g.EnemyHesitation - 1);
      if (g.EnemyHesitation < 0) {
        g.EnemyHesitation = 0;
        g.GameDelay = static_cast<int16_t>(g.GameDelay - 1);
      }
      g.LevelNumber = "00";
    }
    if (tried[LevelValue(g.LevelNumber)]) {
      g.LevelNumber = entryLevel;
      g.GameDelay = entryDelay;
      g.EnemyHesitation = entryHesitation;
      return false;
    }
    name = LevelFileName(g.LevelNumber);
  }
  return true;
}

// Step 3 for one cell: the terrain gets the character as read and the board what
// the tile table shows of it at level start; the start marks leave a Blank on both
// boards, and some gold turns into bonuses and wall-walk tokens.
void PlaceCell(PlayPart& p, int row, int col, char c) {
  LevelState& level = p.level;
  GameState& g = p.game;
  level.Board[row][col] = ShownAtStart(c);
  level.TerrainBoard[row][col] = c;
  switch (c) {
    case tile::kPlayer:
      g.PlayerCol = static_cast<int16_t>(col);
      g.PlayerRow = static_cast<int16_t>(row);
      level.TerrainBoard[row][col] = tile::kBlank;
      break;
    case tile::kEnemy:
      // Only six enemies have slots; any further enemy mark is dropped.
      if (level.EnemyCount < kEnemySlots) {
        level.EnemyCount = static_cast<int16_t>(level.EnemyCount + 1);
        level.EnemyTable[level.EnemyCount].Col = static_cast<int16_t>(col);
        level.EnemyTable[level.EnemyCount].Row = static_cast<int16_t>(row);
      }
      level.TerrainBoard[row][col] = tile::kBlank;
      break;
    case tile::kGold: {
      g.GoldLeft = static_cast<int16_t>(g.GoldLeft + 1);
      bool hit = false;
      if (IntegerPart(RandomFraction(p.machine) * 100) == 0) {
        level.Board[row][col] = tile::kBonus;
        hit = true;
      }
      if (IntegerPart(RandomFraction(p.machine) * 200) == 0) {
        level.Board[row][col] = tile::kWallWalkToken;
        hit = true;
      }
      if (hit) g.GoldLeft = static_cast<int16_t>(g.GoldLeft - 1);
      break;
    }
    default:
      break;
  }
}

bool RowHasBlank(const PlayPart& p, int row) {
  for (int col = 1; col <= kBoardSize; ++col) {
    if (p.level.Board[row][col] == tile::kBlank) return true;
  }
  return false;
}

}  // namespace

void LoadLevel(PlayPart& p) {
  GameState& g = p.game;
  LevelState& level = p.level;

  // 1.
  g.GoldLeft = 0;
  level.EnemyCount = 0;

  // 2.
  std::string name;
  // A level number that is not two digits (no caller makes one) counts on from 00.
  if (!IsLevelNumber(g.LevelNumber)) g.LevelNumber = "00";
  if (!FindLevelFile(p, name)) {
    ReportNoLevels(p);
    return;
  }

  // 3 and 4, with the error handler armed from the opening of the file to its close.
  LevelFileData data;
  Guarded(p, kLevelLocation, [&] { data = ReadLevelFile(name); });
  SetUpLevel(p, data);
}

void SetUpLevel(PlayPart& p, const LevelFileData& data) {
  GameState& g = p.game;
  LevelState& level = p.level;
  g.GoldLeft = 0;
  level.EnemyCount = 0;
  // A level without a player mark leaves the position unset; 0 marks that here.
  g.PlayerRow = 0;
  g.PlayerCol = 0;
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int col = 1; col <= kBoardSize; ++col) PlaceCell(p, row, col, data.rows[row][col - 1]);
  }
  level.TeleporterCol = data.teleporterCol;
  level.TeleporterRow = data.teleporterRow;
  level.NoWallWalk = data.noWallWalk;

  // 5 and 6.
  g.PlayerDir = Direction::kStand;
  g.LevelWon = 0;
  g.ExitShown = 0;
  for (int n = 1; n <= kEnemySlots; ++n) {
    level.EnemyTable[n].Dir = Direction::kStand;
    level.EnemyTable[n].Alive = 'Y';
    level.EnemyTable[n].RespawnTimer = 0;
  }

  // 7. A board without any Blank keeps row 1, so the row is always on the board.
  g.RespawnRow = 1;
  for (int row = 1; row <= kBoardSize; ++row) {
    if (RowHasBlank(p, row)) {
      g.RespawnRow = static_cast<int16_t>(row);
      break;
    }
  }

  // A level without a player mark starts the player on the first Blank of
  // RespawnRow, or at row 1, column 1 when that row has none, so he is always
  // on the board.
  if (g.PlayerRow == 0) {
    g.PlayerRow = g.RespawnRow;
    g.PlayerCol = 1;
    for (int col = 1; col <= kBoardSize; ++col) {
      if (level.Board[g.RespawnRow][col] == tile::kBlank) {
        g.PlayerCol = static_cast<int16_t>(col);
        break;
      }
    }
  }

  // 8 to 10: the three pages are drawn unseen, then revealed on the player's page.
  PaletteBlack(p.machine);
  for (int page = 1; page <= 3; ++page) {
    p.display.ViewTop = static_cast<int16_t>(10 * (page - 1) + 1);
    p.display.CurrentPage = static_cast<int16_t>(page);
    SetPages(p.machine, page, page);
    DrawView(p);
  }
  PaletteDefault(p.machine);
  ShowPlayerPage(p);
}

void DrawView(PlayPart& p) {
  const DisplayState& d = p.display;
  for (int y = 0; y < kViewRows; ++y) {
    const int row = d.ViewTop + y;
    if (row < 0 || row > kBoardFrame) continue;
    for (int x = 0; x < kViewColumns; ++x) {
      const int col = d.ViewLeft + x;
      if (col < 0 || col > kBoardFrame) continue;
      DrawTile(p, PictureOf(p.level.Board[row][col]), x, y);
    }
  }
  PutImage(p.machine, 0, 160, p.display.GameStatusStrip);
  ForgetStatusLine(p.display);
}

void ShowPlayerPage(PlayPart& p) {
  constexpr std::array<int16_t, 4> kPageViewTop{0, 1, 11, 21};
  const int row = p.game.PlayerRow;
  int page;
  if (row >= 1 && row <= 10) {
    page = 1;
  } else if (row >= 11 && row <= 20) {
    page = 2;
  } else if (row >= 21 && row <= kBoardSize) {
    page = 3;
  } else {
    return;
  }
  p.display.CurrentPage = static_cast<int16_t>(page);
  p.display.ViewTop = kPageViewTop[page];
  SetPages(p.machine, page, page);
}

}  // namespace qtod
