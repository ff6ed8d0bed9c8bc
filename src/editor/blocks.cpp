// Block commands of the editor: one tile put into the outline or the whole of a
// rectangle chosen with the cursor, keeping the Player, Enemy and teleporter counts.
#include <string>
#include <utility>

#include "display/display.h"
#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_text.h"
#include "level/tiles.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "services/services.h"

namespace qtod {

namespace {

// One block cell gets the tile. A teleporter cell first loses its pair, as under
// draw mode (its partner end becomes Blank and is drawn), so the table stays whole.
void PutBlockCell(EditorPart p, int column, int row, char tile) {
  if (p.level.Board[row][column] == tile::kTeleporter) UnlinkTeleporterAt(p, column, row);
  char& cell = p.level.Board[row][column];
  if (cell == tile::kEnemy) --p.editor.EnemiesPlaced;
  if (cell == tile::kPlayer) --p.editor.PlayersPlaced;
  cell = tile;
  DrawBoardCell(p, column, row, tile);
}

}  // namespace

void BlockCommand(EditorPart p, BlockMode mode) {
  using namespace editor_text;
  EditorState& e = p.editor;
  DisplayState& d = p.display;

  int anchorCol = e.CursorCol;
  int anchorRow = e.CursorRow;
  const int16_t startCol = e.CursorCol;
  const int16_t startRow = e.CursorRow;
  const int16_t startLeft = d.ViewLeft;
  const int16_t startTop = d.ViewTop;
  const int16_t startPage = d.CurrentPage;
  auto returnToStart = [&] {
    e.CursorCol = startCol;
    e.CursorRow = startRow;
    d.ViewLeft = startLeft;
    d.ViewTop = startTop;
    d.CurrentPage = startPage;
    // The X and Y fields held the corner; they show the cursor's cell again.
    SetCursorFields(p);
  };

  e.LegendSuppressed = -1;
  BeginTwoCellChoice(p, "Move cursor to opposite corner", "and press ENTER.  ESC to exit.");

  // Corner selection.
  const std::string originalLine =
      "Y:" + std::to_string(anchorRow) + "  X:" + std::to_string(anchorCol);
  const std::string keys = std::string{kEscape, kEnter} + "24681379";
  for (;;) {
    DrawBoardCell(p, anchorCol, anchorRow, glyph::kCursor);
    DrawBoardCell(p, e.CursorCol, e.CursorRow, glyph::kCursor);
    const std::string key = WaitForKey(p, keys);
    MoveCursor(p, key);
    if (key == std::string(1, kEscape)) {
      e.LegendSuppressed = 0;
      DrawCellFromBoard(p, e.CursorCol, e.CursorRow);
      returnToStart();
      DrawBoardCell(p, e.CursorCol, e.CursorRow, glyph::kCursor);
      RedrawEditorPanel(p);
      return;
    }
    ShowPositions(p, "Original Y,X", originalLine, "Current Y,X");
    if (key == std::string(1, kEnter)) break;
  }

  // Tile choice, with the anchor made the top-left and the cursor the bottom-right.
  int cornerCol = e.CursorCol;
  int cornerRow = e.CursorRow;
  if (anchorCol > cornerCol) std::swap(anchorCol, cornerCol);
  if (anchorRow > cornerRow) std::swap(anchorRow, cornerRow);
  BlankTextRows(p, 21, 4);
  PrintAt(p, 21, 1, "Choose a character (F1-F10) or <C> for");
  PrintAt(p, 22, 1, "the current block.  Press ESC to abort.");
  const char choice = PollForKey(p, std::string(editor_keys::kTileKeys) + 'C' + kEscape);
  if (choice == kEscape) {
    returnToStart();
    SetPages(p.machine, d.CurrentPage, d.CurrentPage);
    e.LegendSuppressed = 0;
    RedrawEditorPanel(p);
    return;
  }
  const char tile = choice == 'C' ? e.CurrentTile : choice;
  if (tile == tile::kPlayer || tile == tile::kEnemy) {
    Beep(p.machine);
  } else if (mode == BlockMode::Outline) {
    for (int col = anchorCol; col <= cornerCol; ++col) {
      PutBlockCell(p, col, anchorRow, tile);
      PutBlockCell(p, col, cornerRow, tile);
    }
    for (int row = anchorRow; row <= cornerRow; ++row) {
      PutBlockCell(p, anchorCol, row, tile);
      PutBlockCell(p, cornerCol, row, tile);
    }
  } else {
    for (int col = anchorCol; col <= cornerCol; ++col)
      for (int row = anchorRow; row <= cornerRow; ++row) PutBlockCell(p, col, row, tile);
  }

  // The cursor and the window go back to where the command began.
  returnToStart();
  PaletteBlack(p.machine);
  e.LegendSuppressed = 0;
  RedrawEditorPanel(p);
  PaletteDefault(p.machine);
}

}  // namespace qtod
