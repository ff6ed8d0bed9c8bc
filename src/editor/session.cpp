// The level editor as a whole: its start-up, the loop of single-key commands, the
// quit question and the draw mode that places the current tile as the cursor moves.
#include <string>

#include "display/display.h"
#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_text.h"
#include "game/game.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "services/services.h"

namespace qtod {

namespace {

using namespace editor_text;

// The six status fields: cursor column and row, level, Players, Enemies, teleporters.
void DrawStatusFields(EditorPart p) {
  const EditorState& e = p.editor;
  DrawStatusText(p, 20, 21, e.XText);
  DrawStatusText(p, 20, 22, e.YText);
  DrawStatusText(p, 20, 23, e.EditorLevel);
  DrawStatusText(p, 25, 21, std::to_string(e.PlayersPlaced));
  DrawStatusText(p, 25, 22, std::to_string(e.EnemiesPlaced));
  DrawStatusText(p, 25, 23, TwoDigits(e.TeleporterCount));
}

// The answer travels through QuitFlag, which RunEditor's loop tests after each step: -1 ends the
// loop, so a "Y" returns without restoring the panel. Any other answer sets 0 and rebuilds the
// panel that the question cleared.
void QuitQuestion(EditorPart p) {
  ClearStatusPanel(p);
  if (Ask(p, "Quit - Are You Sure? <Y/N>", "") == "Y") {
    p.shell.QuitFlag = -1;
    return;
  }
  p.shell.QuitFlag = 0;
  BlankTextRows(p, 21, 4);
  PaletteBlack(p.machine);
  RedrawEditorPanel(p);
  PaletteDefault(p.machine);
}

// Draw mode puts CurrentTile on the cursor cell, within the Player and Enemy limits.
void PlaceCurrentTile(EditorPart p) {
  EditorState& e = p.editor;
  // Overwriting one end of a teleporter pair would leave the table naming a cell that is no longer
  // a teleporter. Unlinking first blanks both ends and empties both slots, so a count of 4 becomes
  // 2.
  if (p.level.Board[e.CursorRow][e.CursorCol] == tile::kTeleporter)
    UnlinkTeleporterAt(p, e.CursorCol, e.CursorRow);
  char& cell = p.level.Board[e.CursorRow][e.CursorCol];
  // Draw mode goes off with the beep because EditorStep calls this function on every step while
  // the mode is on, and the refusal would otherwise repeat.
  auto refuse = [&] {
    e.DrawMode = 0;
    Beep(p.machine);
  };
  switch (e.CurrentTile) {
    case tile::kPlayer:
      // Placing the Player raises the count from 0 to 1, so if draw mode and the tile stay as they
      // are, the next step is refused here and ends the mode.
      if (e.PlayersPlaced != 0) {
        refuse();
        return;
      }
      if (cell == tile::kEnemy) --e.EnemiesPlaced;
      if (cell != tile::kPlayer) {
        cell = tile::kPlayer;
        ++e.PlayersPlaced;
      }
      return;
    case tile::kEnemy:
      // With five placed, a sixth Enemy still goes in; at six the tile is refused, even on a cell
      // that already holds an Enemy.
      if (e.EnemiesPlaced >= 6) {
        refuse();
        return;
      }
      if (cell == tile::kPlayer) --e.PlayersPlaced;
      // A cursor resting on its cell places the tile again each step; this test keeps the same
      // Enemy from being counted twice.
      if (cell != tile::kEnemy) {
        cell = tile::kEnemy;
        ++e.EnemiesPlaced;
      }
      return;
    default:
      // The old occupant has to be counted out before the cell is overwritten, as the counts are
      // kept by hand and not taken from the board.
      if (cell == tile::kPlayer) --e.PlayersPlaced;
      if (cell == tile::kEnemy) --e.EnemiesPlaced;
      cell = e.CurrentTile;
      return;
  }
}

}  // namespace

void RunEditor(PlayPart& play, EditorState& editor) {
  const EditorPart p(play, play.level, editor);
  EditorState& e = p.editor;
  DisplayState& d = p.display;
  e.CurrentTile = tile::kBlank;
  e.DrawMode = 0;
  p.shell.QuitFlag = 0;
  e.XText = "  ";
  e.YText = "  ";
  e.PlayersPlaced = 0;
  p.level.EnemyCount = 0;  // the page viewer then draws no enemies
  d.CurrentPage = 1;
  e.TeleporterCount = 0;

  // A function key arrives as its tile's character.
  for (int n = 1; n <= 10; ++n)
    SetFunctionKeyText(p.machine, n, std::string(1, e.FKeyTiles[n - 1]));

  d.ViewLeft = 1;
  d.ViewTop = 1;
  e.CursorCol = 1;
  e.CursorRow = 1;

  // SetPages makes each page the active one in turn so that ClearScreen reaches it; page 1 is then
  // selected again to agree with CurrentPage.
  for (int page = 1; page <= 4; ++page) {
    SetPages(p.machine, page, page);
    ClearScreen(p.machine);
  }
  SetPages(p.machine, 1, 1);

  PaletteBlack(p.machine);
  EraseBoard(p, EraseQuestion::kWithoutAsking);
  PaletteDefault(p.machine);
  ShowTileLegend(p);

  do {
    DrawBoardCell(p, e.CursorCol, e.CursorRow, glyph::kCursor);
    EditorStep(play, editor);
  } while (p.shell.QuitFlag != -1);
}

// One pass of the editor: every key goes to the cursor and the tile choice first and then to the
// command switch, so a placement at the end uses the new cell and the new tile.
void EditorStep(PlayPart& play, EditorState& editor) {
  const EditorPart p(play, play.level, editor);
  EditorState& e = p.editor;
  DrawStatusFields(p);
  ShowEditorFlags(p);

  const char key = PollForKey(p, editor_keys::kStepKeys);
  const std::string keyText(1, key);
  MoveCursor(p, keyText);
  SelectTile(p, keyText);
  SetCursorFields(p);

  switch (key) {
    case 'E':
      QuitQuestion(p);
      break;
    case 'H':
      ViewPages(play, PageSet::kHelp);
      break;
    case 'V':
      ViewPages(play, PageSet::kBoard);
      break;
    case 'D':
      SaveLoadLevel(p);
      break;
    case 'C':
      EraseBoard(p, EraseQuestion::kAsk);
      break;
    case 'B':
      BlockCommand(p, BlockMode::Outline);
      break;
    case 'F':
      BlockCommand(p, BlockMode::Fill);
      break;
    case 'P':
      p.level.NoWallWalk = p.level.NoWallWalk == 0 ? -1 : 0;
      break;
    case 'T':
      LinkTeleporters(p);
      break;
    case 'G':
      // TestPlay puts the level, the editor state and the pages back before it returns, so the
      // draw mode tested below is the one from before the play.
      TestPlay(play, editor);
      break;
    case 'W':
      ProveBoard(play, editor);
      break;
    case ' ':
      // Switching the mode on places the tile on the current cell in this same step, with no move
      // needed.
      e.DrawMode = e.DrawMode == 0 ? -1 : 0;
      break;
    default:
      break;  // moves and tile choices are done above
  }

  // This comes after the commands because a finished save or load sets DrawMode to 0, which keeps
  // a tile from landing on a board just loaded.
  if (e.DrawMode != 0) PlaceCurrentTile(p);
}

}  // namespace qtod
