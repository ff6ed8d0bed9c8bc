// The editor's "D" dialog: a level chosen by number is saved to its TODnn.SCR file
// or loaded from it, with the overwrite question, the missing-board message and the
// message for a save or a load that failed.
#include <string>

#include "display/display.h"
#include "editor/editor.h"
#include "editor/editor_text.h"
#include "editor/teleporter_rule.h"
#include "level/level.h"
#include "level/tiles.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "services/services.h"

namespace qtod {

namespace {

using namespace editor_text;

const std::string kEscapeKey(1, kEscape);

// A save or a load that fails costs the designer nothing: a beep, the error's
// number on the prompt row until Space, and the board, its counts and its
// teleporter table as they were.
void ReportFileError(EditorPart p, std::string_view failed, int errorNumber) {
  Beep(p.machine);
  BlankTextRows(p, 21, 4);
  Ask(p, std::string(failed) + " - error " + std::to_string(errorNumber) + " - press <SPACE>", " ");
}

void SaveEditedLevel(EditorPart p) {
  const std::string& name = p.editor.EditorFileName;
  const bool write = MayWriteOver(p, name);
  // The writer keeps the old file whole until the new one is complete. A folder
  // that takes no saves fails as a write-protected disk does.
  if (write && p.machine.savesRefused) {
    ReportFileError(p, "Save failed", kErrPathAccess);
  } else if (write) {
    try {
      WriteLevelFile(p.level, name);
      p.machine.host->FileSaved(name);
    } catch (const BasicError& error) {
      ReportFileError(p, "Save failed", error.number);
    }
  }
  BlankTextRows(p, 23, 1);
  PaletteBlack(p.machine);
  RedrawEditorPanel(p);
  PaletteDefault(p.machine);
  p.editor.DrawMode = 0;
}

void LoadEditedLevel(EditorPart p) {
  EditorState& e = p.editor;
  LevelState& l = p.level;
  const std::string& name = e.EditorFileName;
  if (FileExists(p, name) == 0) {
    Beep(p.machine);
    BlankTextRows(p, 21, 4);
    Ask(p, "Board not present - press <SPACE>", " ");
    RedrawEditorPanel(p);
    PaletteDefault(p.machine);
    e.DrawMode = 0;
    return;
  }
  PaletteBlack(p.machine);
  // The whole file is read before anything changes, so a damaged one leaves the
  // board on screen and in memory as it was.
  LevelFileData data;
  try {
    data = ReadLevelFile(name);
  } catch (const BasicError& error) {
    PaletteDefault(p.machine);
    ReportFileError(p, "Load failed", error.number);
    RedrawEditorPanel(p);
    e.DrawMode = 0;
    return;
  }
  e.PlayersPlaced = 0;
  e.EnemiesPlaced = 0;
  e.TeleporterCount = 0;
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int col = 1; col <= kBoardSize; ++col) {
      const std::string& text = data.rows[row];
      const char cell = col <= static_cast<int>(text.size()) ? text[col - 1] : ' ';
      l.Board[row][col] = cell;
      DrawCellFromBoard(p, col, row);
      if (cell == tile::kPlayer) ++e.PlayersPlaced;
      if (cell == tile::kEnemy) ++e.EnemiesPlaced;
      if (cell == tile::kTeleporter) ++e.TeleporterCount;
    }
  }
  // An old-form file reads as twenty empty slots and a zero flag.
  l.TeleporterCol = data.teleporterCol;
  l.TeleporterRow = data.teleporterRow;
  l.NoWallWalk = data.noWallWalk;
  // A file whose teleporter cells and slots disagree is brought under the table
  // rule; a file the editor wrote already keeps it and comes through unchanged.
  if (!TeleporterTableKeepsRule(p)) RepairTeleporterTable(p);
  RedrawEditorPanel(p);
  PaletteDefault(p.machine);
  e.DrawMode = 0;
}

}  // namespace

void SaveLoadLevel(EditorPart p) {
  EditorState& e = p.editor;
  ClearStatusPanel(p);
  const std::string action = Ask(p, "<S>ave <L>oad", std::string("SsLl") + kEscape);
  if (action == kEscapeKey) {
    RedrawEditorPanel(p);
    return;
  }
  for (;;) {
    PrintAt(p, 21, 10, "Current Level is " + e.EditorLevel);
    BlankTextRows(p, 23, 1);
    const std::string level = SelectLevelNumber(p, 23);
    if (level.empty()) {
      BlankTextRows(p, 23, 1);
      RedrawEditorPanel(p);
      return;
    }
    e.EditorLevel = level;
    BlankTextRows(p, 23, 1);
    const std::string answer =
        Ask(p, "You entered " + e.EditorLevel + ".  Correct? <Y/N>", std::string("YyNn") + kEscape);
    if (answer == kEscapeKey) {
      BlankTextRows(p, 23, 1);
      RedrawEditorPanel(p);
      return;
    }
    if (answer == "Y") break;
  }
  e.EditorFileName = LevelFileName(e.EditorLevel);
  if (action == "S") {
    SaveEditedLevel(p);
  } else {
    LoadEditedLevel(p);
  }
}

std::string SelectLevelNumber(EditorPart p, int row) {
  char tens = '0';
  char units = '0';
  const std::string keys = std::string("1379") + kEscape + kEnter;
  for (;;) {
    const std::string key = PromptForKey(p, std::string("Select Level (0..99) : ") + tens + units,
                                         keys, 40, static_cast<float>(row), false);
    if (key == kEscapeKey) return "";
    // Left column of the keypad: the tens; right column: the units. The upper key
    // lowers, the lower key raises; a digit never leaves 0..9.
    auto lower = [&](char& digit) {
      if (digit == '0') {
        Beep(p.machine);
      } else {
        --digit;
      }
    };
    auto raise = [&](char& digit) {
      if (digit == '9') {
        Beep(p.machine);
      } else {
        ++digit;
      }
    };
    if (key == "7") lower(tens);
    if (key == "1") raise(tens);
    if (key == "9") lower(units);
    if (key == "3") raise(units);
    // Counting past the highest level wraps to 00.
    if ((tens - '0') * 10 + (units - '0') > p.shell.MaxLevel) tens = units = '0';
    if (key == std::string(1, kEnter)) return std::string{tens, units};
  }
}

}  // namespace qtod
