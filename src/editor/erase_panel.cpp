// Emptying the edited board (with or without its question) and putting the
// editor's status panel back on the three board pages.
#include "display/display.h"
#include "editor/editor.h"
#include "editor/editor_text.h"
#include "level/tiles.h"
#include "machine/screen.h"

namespace qtod {

void EraseBoard(EditorPart p, EraseQuestion question) {
  using namespace editor_text;
  std::string answer = "Y";
  if (question == EraseQuestion::kAsk) {
    ClearStatusPanel(p);
    answer = Ask(p, "Erase Board - are you sure? (y/n)", "YyNn");
  }
  if (answer == "Y") {
    EditorState& e = p.editor;
    LevelState& l = p.level;
    e.PlayersPlaced = 0;
    e.EnemiesPlaced = 0;
    for (int col = 1; col <= kBoardSize; ++col) {
      for (int row = 1; row <= kBoardSize; ++row) {
        l.Board[row][col] = tile::kBlank;
        DrawBoardCell(p, col, row, tile::kBlank);
      }
    }
    e.TeleporterCount = 0;
    for (int k = 1; k <= kTeleporterSlots; ++k) {
      l.TeleporterCol[k] = 0;
      l.TeleporterRow[k] = 0;
    }
    e.EditorLevel = "..";
    l.EnemyCount = 0;
  }
  BlankTextRows(p, 21, 4);
  RedrawEditorPanel(p);
}

void RedrawEditorPanel(EditorPart p) {
  for (int page = 1; page <= 3; ++page) {
    SetActivePage(p.machine, page);
    editor_text::ClearStatusPanel(p);
    PutImage(p.machine, 0, 160, p.display.EditorStatusStrip);
    ShowTileLegend(p);  // draws nothing while the legend is suppressed
  }
  SetActivePage(p.machine, p.display.CurrentPage);
}

}  // namespace qtod
