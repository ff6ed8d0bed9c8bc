// Teleporter pairs in the editor: linking a pair with the cursor, removing the
// pairs of a cell, closing the gaps in the table, and the table rule itself.
#include <array>
#include <string>
#include <utility>

#include "display/display.h"
#include "editor/editor.h"
#include "editor/editor_text.h"
#include "editor/teleporter_rule.h"
#include "level/tiles.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "services/services.h"

namespace qtod {

namespace {

constexpr char kTeleporter = tile::kTeleporter;

void EmptySlot(LevelState& l, int slot) {
  l.TeleporterCol[slot] = 0;
  l.TeleporterRow[slot] = 0;
}

// A cell that becomes a teleporter end gives up the Player or Enemy it held.
void TakeForTeleporter(EditorPart p, int column, int row) {
  char& cell = p.level.Board[row][column];
  if (cell == tile::kEnemy) --p.editor.EnemiesPlaced;
  if (cell == tile::kPlayer) --p.editor.PlayersPlaced;
  cell = kTeleporter;
}

}  // namespace

void LinkTeleporters(EditorPart p) {
  using namespace editor_text;
  EditorState& e = p.editor;
  LevelState& l = p.level;
  DisplayState& d = p.display;

  // A full table refuses, and so does a first end that already is a teleporter:
  // that cell is named by a slot already.
  if (e.TeleporterCount + 2 > kTeleporterSlots ||
      l.Board[e.CursorRow][e.CursorCol] == kTeleporter) {
    Beep(p.machine);
    return;
  }
  const int firstCol = e.CursorCol;
  const int firstRow = e.CursorRow;
  const int16_t startTop = d.ViewTop;
  const int16_t startPage = d.CurrentPage;
  const int16_t countBefore = e.TeleporterCount;
  e.LegendSuppressed = -1;

  ++e.TeleporterCount;
  l.TeleporterCol[e.TeleporterCount] = static_cast<int16_t>(firstCol);
  l.TeleporterRow[e.TeleporterCount] = static_cast<int16_t>(firstRow);
  ++e.TeleporterCount;

  BeginTwoCellChoice(p, "Move cursor to matching teleporter and",
                     "press <ENTER>, or <ESC> to abort.");

  const std::string firstLine = "Y:" + std::to_string(firstRow) + "  X:" + std::to_string(firstCol);
  const std::string keys = std::string{kEscape, kEnter} + "13792468";
  auto returnToFirstEnd = [&] {
    e.CursorCol = static_cast<int16_t>(firstCol);
    e.CursorRow = static_cast<int16_t>(firstRow);
    d.CurrentPage = startPage;
    d.ViewTop = startTop;
    // The X and Y fields held the second end; they show the cursor's cell again.
    SetCursorFields(p);
  };

  for (;;) {
    DrawBoardCell(p, firstCol, firstRow, kTeleporter);
    DrawBoardCell(p, e.CursorCol, e.CursorRow, glyph::kCursor);
    const std::string key = WaitForKey(p, keys);
    MoveCursor(p, key);
    if (key == std::string(1, kEscape)) {
      e.LegendSuppressed = 0;
      EmptySlot(l, countBefore + 1);
      e.TeleporterCount = countBefore;
      DrawCellFromBoard(p, e.CursorCol, e.CursorRow);
      returnToFirstEnd();
      DrawBoardCell(p, e.CursorCol, e.CursorRow, glyph::kCursor);
      RedrawEditorPanel(p);
      return;
    }
    ShowPositions(p, "First Y,X", firstLine, "Second Y,X");
    if (key != std::string(1, kEnter)) continue;
    // The second end must be another cell, and not one that already is a teleporter.
    const bool sameCell = e.CursorCol == firstCol && e.CursorRow == firstRow;
    if (sameCell || l.Board[e.CursorRow][e.CursorCol] == kTeleporter) {
      Beep(p.machine);
      continue;
    }
    break;
  }

  e.LegendSuppressed = 0;
  l.TeleporterCol[e.TeleporterCount] = e.CursorCol;
  l.TeleporterRow[e.TeleporterCount] = e.CursorRow;
  TakeForTeleporter(p, e.CursorCol, e.CursorRow);
  DrawBoardCell(p, e.CursorCol, e.CursorRow, kTeleporter);
  returnToFirstEnd();
  TakeForTeleporter(p, firstCol, firstRow);
  DrawBoardCell(p, firstCol, firstRow, glyph::kCursor);
  PaletteBlack(p.machine);
  RedrawEditorPanel(p);
  PaletteDefault(p.machine);
}

void UnlinkTeleporterAt(EditorPart p, int column, int row) {
  LevelState& l = p.level;
  EditorState& e = p.editor;
  if (!IsOnLevel(column, row)) return;
  for (int i = 1; i <= kTeleporterSlots; ++i) {
    if (l.TeleporterCol[i] != column || l.TeleporterRow[i] != row) continue;
    // The cell itself is under the cursor picture, so it is not drawn here.
    l.Board[row][column] = tile::kBlank;
    EmptySlot(l, i);
    int removed = 1;
    const int j = (i % 2 == 1) ? i + 1 : i - 1;
    const int partnerCol = l.TeleporterCol[j];
    const int partnerRow = l.TeleporterRow[j];
    if (partnerCol != 0) {
      ++removed;
      if (IsOnLevel(partnerCol, partnerRow)) {
        l.Board[partnerRow][partnerCol] = tile::kBlank;
        DrawBoardCell(p, partnerCol, partnerRow, tile::kBlank);
      }
    }
    EmptySlot(l, j);
    e.TeleporterCount =
        static_cast<int16_t>(e.TeleporterCount > removed ? e.TeleporterCount - removed : 0);
  }
  CompactTeleporters(p);
}

void CompactTeleporters(EditorPart p) {
  LevelState& l = p.level;
  // Every later slot in use passes through the empty slot in turn, so the slot ends
  // with the last one; the pairs behind the gap come out in reverse order, each
  // with its two ends exchanged.
  for (int i = 1; i <= kTeleporterSlots; ++i) {
    if (l.TeleporterCol[i] != 0) continue;
    for (int j = i + 1; j <= kTeleporterSlots; ++j) {
      if (l.TeleporterCol[j] == 0) continue;
      std::swap(l.TeleporterCol[i], l.TeleporterCol[j]);
      std::swap(l.TeleporterRow[i], l.TeleporterRow[j]);
    }
  }
}

bool TeleporterTableKeepsRule(EditorPart p) {
  const LevelState& l = p.level;
  const int count = p.editor.TeleporterCount;
  if (count < 0 || count > kTeleporterSlots || count % 2 != 0) return false;
  std::array<std::array<int, kBoardSize + 1>, kBoardSize + 1> named{};
  for (int k = 1; k <= kTeleporterSlots; ++k) {
    const int col = l.TeleporterCol[k];
    const int row = l.TeleporterRow[k];
    if (k > count) {
      if (col != 0 || row != 0) return false;
      continue;
    }
    if (!IsOnLevel(col, row) || l.Board[row][col] != kTeleporter) return false;
    ++named[row][col];
  }
  for (int row = 1; row <= kBoardSize; ++row)
    for (int col = 1; col <= kBoardSize; ++col)
      if ((l.Board[row][col] == kTeleporter) != (named[row][col] == 1)) return false;
  return true;
}

void RepairTeleporterTable(EditorPart p) {
  LevelState& l = p.level;
  std::array<std::array<bool, kBoardSize + 1>, kBoardSize + 1> named{};
  std::array<std::pair<int16_t, int16_t>, kTeleporterSlots + 1> kept{};
  int keptCount = 0;
  for (int k = 1; k < kTeleporterSlots; k += 2) {
    const int c1 = l.TeleporterCol[k], r1 = l.TeleporterRow[k];
    const int c2 = l.TeleporterCol[k + 1], r2 = l.TeleporterRow[k + 1];
    if (!IsOnLevel(c1, r1) || !IsOnLevel(c2, r2)) continue;
    if (c1 == c2 && r1 == r2) continue;
    if (l.Board[r1][c1] != kTeleporter || l.Board[r2][c2] != kTeleporter) continue;
    if (named[r1][c1] || named[r2][c2]) continue;
    named[r1][c1] = named[r2][c2] = true;
    kept[++keptCount] = {static_cast<int16_t>(c1), static_cast<int16_t>(r1)};
    kept[++keptCount] = {static_cast<int16_t>(c2), static_cast<int16_t>(r2)};
  }
  for (int k = 1; k <= kTeleporterSlots; ++k) {
    l.TeleporterCol[k] = kept[k].first;
    l.TeleporterRow[k] = kept[k].second;
  }
  p.editor.TeleporterCount = static_cast<int16_t>(keptCount);
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int col = 1; col <= kBoardSize; ++col) {
      if (l.Board[row][col] == kTeleporter && !named[row][col]) {
        l.Board[row][col] = tile::kBlank;
        DrawBoardCell(p, col, row, tile::kBlank);
      }
    }
  }
}

}  // namespace qtod
