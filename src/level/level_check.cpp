// The level designer's check over a level as read from its file. Each finding is
// one line a designer can act on, naming the row, column or slot concerned.
#include "level/level_check.h"

#include "level/tiles.h"

namespace qtod {

namespace {

std::string Cell(int row, int col) {
  return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

std::string Shown(char c) {
  if (c == ' ') return "a blank";
  if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
    return "character code " + std::to_string(static_cast<unsigned char>(c));
  }
  return std::string("'") + c + "'";
}

char At(const LevelFileData& level, int row, int col) {
  return level.rows[row][col - 1];
}

void CheckTiles(const LevelFileData& level, std::vector<std::string>& out) {
  for (int row = 1; row <= kBoardSize; ++row) {
    int count = 0;
    int firstCol = 0;
    for (int col = 1; col <= kBoardSize; ++col) {
      if (!IsLevelFileTile(At(level, row, col))) {
        if (count++ == 0) firstCol = col;
      }
    }
    if (count > 0) {
      out.push_back("row " + std::to_string(row) + ": " + std::to_string(count) +
                    (count == 1 ? " cell is" : " cells are") + " not a tile (first at column " +
                    std::to_string(firstCol) + ": " + Shown(At(level, row, firstCol)) + ")");
    }
  }
}

int CountTile(const LevelFileData& level, char tile) {
  int n = 0;
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int col = 1; col <= kBoardSize; ++col) n += At(level, row, col) == tile;
  }
  return n;
}

void CheckFigures(const LevelFileData& level, std::vector<std::string>& out) {
  const int players = CountTile(level, tile::kPlayer);
  if (players == 0) out.push_back("no player start (*)");
  if (players > 1) out.push_back(std::to_string(players) + " player starts (*), a level holds one");
  const int enemies = CountTile(level, tile::kEnemy);
  if (enemies > kEnemySlots) {
    out.push_back(std::to_string(enemies) + " enemies ((), a level holds at most six");
  }
}

// The table rule: the slots in use (column not 0) are slots 1 to the count, the
// count is even, each names a teleporter cell, and each teleporter cell is named
// by exactly one slot.
void CheckTeleporters(const LevelFileData& level, std::vector<std::string>& out) {
  auto used = [&](int k) { return level.teleporterCol[k] != 0; };
  auto slotText = [&](int k) {
    return "slot " + std::to_string(k) + " (column " + std::to_string(level.teleporterCol[k]) +
           ", row " + std::to_string(level.teleporterRow[k]) + ")";
  };
  int count = 0;
  for (int k = 1; k <= kTeleporterSlots; ++k) count += used(k);
  if (count % 2 != 0) {
    out.push_back(std::to_string(count) +
                  " teleporter slots in use, an odd number: every teleporter needs a partner");
  }
  for (int k = 1; k <= count; ++k) {
    if (!used(k)) {
      out.push_back("slot " + std::to_string(k) +
                    " is empty but a later slot is in use: slots 1 to " + std::to_string(count) +
                    " must be filled in order");
      break;
    }
  }
  for (int k = 1; k <= kTeleporterSlots; ++k) {
    if (!used(k)) {
      if (level.teleporterRow[k] != 0) out.push_back(slotText(k) + " has a row but no column");
      continue;
    }
    const int col = level.teleporterCol[k], row = level.teleporterRow[k];
    if (!IsOnLevel(col, row)) {
      out.push_back(slotText(k) + " lies outside the board");
    } else if (At(level, row, col) != tile::kTeleporter) {
      out.push_back(slotText(k) + " names " + Shown(At(level, row, col)) +
                    ", not a teleporter (F)");
    }
  }
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int col = 1; col <= kBoardSize; ++col) {
      if (At(level, row, col) != tile::kTeleporter) continue;
      std::string slots;
      int named = 0;
      for (int k = 1; k <= kTeleporterSlots; ++k) {
        if (used(k) && level.teleporterCol[k] == col && level.teleporterRow[k] == row) {
          slots += (named++ ? ", " : "") + std::to_string(k);
        }
      }
      if (named == 0) out.push_back("teleporter (F) at " + Cell(row, col) + " is named by no slot");
      if (named > 1) {
        out.push_back("teleporter (F) at " + Cell(row, col) + " is named by " +
                      std::to_string(named) + " slots (" + slots + ")");
      }
    }
  }
}

void CheckGoldAndWayOut(const LevelFileData& level, std::vector<std::string>& out) {
  if (CountTile(level, tile::kGold) == 0) out.push_back("no gold (^) to collect");
  bool exitInRowOne = false;
  for (int col = 1; col <= kBoardSize; ++col)
    exitInRowOne |= At(level, 1, col) == tile::kExitLadder;
  if (!exitInRowOne && CountTile(level, tile::kImmedExit) == 0) {
    out.push_back(CountTile(level, tile::kExitLadder) == 0
                      ? "no way to row 1: no exit ladder ($) and no immediate exit (R)"
                      : "no way to row 1: no exit ladder ($) reaches row 1 and there is no "
                        "immediate exit (R)");
  }
}

// The true terrain a file tile gives in play: the start marks leave a Blank.
char TerrainOf(const LevelFileData& level, int row, int col) {
  if (!IsOnLevel(col, row)) return tile::kSolWall;  // the frame
  const char c = At(level, row, col);
  return c == tile::kPlayer || c == tile::kEnemy ? tile::kBlank : c;
}

bool Blocks(const LevelFileData& level, int row, int col) {
  return HasClass(TerrainOf(level, row, col), kBlocks);
}

// A player who steps onto a teleporter keeps his direction at the other end, and
// a teleporter can be left neither downward nor upward nor sideways without a
// floor under it; so each way onto one end (stepping on from a cell where he can
// stand, dropping in from above, climbing in from a ladder below) must leave a way
// on at its partner.
void WarnTeleporterEnd(const LevelFileData& level, int k, std::vector<std::string>& out) {
  const int partner = k % 2 == 1 ? k + 1 : k - 1;
  const int col = level.teleporterCol[k], row = level.teleporterRow[k];
  const int toCol = level.teleporterCol[partner], toRow = level.teleporterRow[partner];
  if (!IsOnLevel(col, row) || !IsOnLevel(toCol, toRow)) return;
  if (At(level, row, col) != tile::kTeleporter || At(level, toRow, toCol) != tile::kTeleporter) {
    return;
  }
  const std::string here = "teleporter (F) at " + Cell(row, col);
  const std::string there = Cell(toRow, toCol);
  const bool floorThere = HasClass(TerrainOf(level, toRow + 1, toCol), kFooting);
  for (int step : {-1, +1}) {
    // A way onto it going this way: a cell beside it where a player stands.
    const int from = col - step;
    const bool stands = HasClass(TerrainOf(level, row, from), kHolds) ||
                        HasClass(TerrainOf(level, row + 1, from), kFooting);
    if (Blocks(level, row, from) || !stands) continue;
    const char* way = step < 0 ? "left" : "right";
    if (!floorThere) {
      out.push_back(here + ": stepped onto going " + way + ", it puts the player on " + there +
                    " with no floor to step off from");
    } else if (Blocks(level, toRow, toCol + step)) {
      out.push_back(here + ": stepped onto going " + way + ", it puts the player on " + there +
                    " with no way on to the " + way);
    }
  }
  if (HasClass(TerrainOf(level, row - 1, col), kLeavableDown)) {
    out.push_back(here + " is open above: falling onto it puts the player on " + there +
                  ", where he cannot go on down");
  }
  if (HasClass(TerrainOf(level, row + 1, col), kClimbable)) {
    out.push_back(here + " stands on a ladder: climbing onto it puts the player on " + there +
                  ", where he cannot go on up");
  }
}

}  // namespace

std::vector<std::string> LevelWarnings(const LevelFileData& level) {
  std::vector<std::string> out;
  for (int k = 1; k <= kTeleporterSlots; ++k) {
    if (level.teleporterCol[k] != 0) WarnTeleporterEnd(level, k, out);
  }
  return out;
}

std::vector<std::string> CheckLevel(const LevelFileData& level) {
  std::vector<std::string> out;
  CheckFigures(level, out);
  CheckTeleporters(level, out);
  CheckGoldAndWayOut(level, out);
  CheckTiles(level, out);
  if (level.noWallWalk != 0 && level.noWallWalk != -1) {
    out.push_back("wall-walk flag is " + std::to_string(level.noWallWalk) + ", not 0 or -1");
  }
  return out;
}

}  // namespace qtod
