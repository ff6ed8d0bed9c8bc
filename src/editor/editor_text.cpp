// Text, prompt and key helpers of the editor's dialogs.
#include "editor/editor_text.h"

#include "display/display.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "services/services.h"

namespace qtod::editor_text {

void PrintAt(EditorPart p, int row, int column, std::string_view text) {
  Locate(p.machine, row, column);
  PrintText(p.machine, text, false);
}

void BlankTextRows(EditorPart p, int firstRow, int count) {
  const std::string blanks(40, ' ');
  for (int row = firstRow; row < firstRow + count; ++row) PrintAt(p, row, 1, blanks);
}

void ClearStatusPanel(EditorPart p) {
  FilledBox(p.machine, 0, 160, 319, 199, 0);
}

std::string Ask(EditorPart p, std::string_view text, std::string_view keys) {
  return PromptForKey(p, text, keys, 40, 23, false);
}

bool MayWriteOver(EditorPart p, const std::string& name) {
  // A FileExists result of 0 means the name is free, so nothing is asked and the panel rows stay
  // as they are.
  if (FileExists(p, name) == 0) return true;
  BlankTextRows(p, 21, 4);
  // N and Escape both end up as false, since the answer is compared with "Y" alone.
  return Ask(p, "File exists - overwrite? Y/N", std::string("YyNn") + kEscape) == "Y";
}

char UpperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char PollForKey(EditorPart p, std::string_view allowed) {
  // The loop ends only on an allowed key, so a caller that offers a way out must list kEscape
  // itself. Letters in allowed must be capitals: a typed 'y' is compared as 'Y' and would not
  // match a listed 'y'.
  for (;;) {
    std::string key = PollKey(p.machine);
    if (key.empty()) {
      IdleWait(p.machine);
      continue;
    }
    // Keys without a character come as two characters and are dropped unseen.
    if (key.size() != 1) continue;
    char c = UpperCase(key[0]);
    if (c != 0 && allowed.find(c) != std::string_view::npos) return c;
  }
}

void DrawCellFromBoard(EditorPart p, int column, int row) {
  // Board is indexed row first, although the parameters come column first.
  const char cell = p.level.Board[row][column];
  const bool hasPicture = !SpriteFor(p, std::string_view(&cell, 1)).empty();
  DrawBoardCell(p, column, row, hasPicture ? cell : tile::kBlank);
}

std::string TwoDigits(int value) {
  // 7 gives "07" and 12 stays "12"; a negative number or one above 99 is neither padded nor cut.
  if (value >= 0 && value < 10) return "0" + std::to_string(value);
  return std::to_string(value);
}

std::string TwoCharField(int value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text += ' ';
  return text;
}

void SetCursorFields(EditorPart p) {
  p.editor.XText = TwoDigits(p.editor.CursorCol);
  p.editor.YText = TwoDigits(p.editor.CursorRow);
}

void BeginTwoCellChoice(EditorPart p, std::string_view firstLine, std::string_view secondLine) {
  PaletteBlack(p.machine);
  // All three pages get the instructions because moving the cursor can switch pages during the
  // choice.
  for (int page = 1; page <= 3; ++page) {
    SetActivePage(p.machine, page);
    ClearStatusPanel(p);
    PrintAt(p, 21, 1, firstLine);
    PrintAt(p, 22, 1, secondLine);
  }
  // The loop leaves page 3 active, so without this later text would go there instead of to the
  // current page.
  SetActivePage(p.machine, p.display.CurrentPage);
  PaletteDefault(p.machine);
  p.editor.XText = "  ";
  p.editor.YText = "  ";
}

void ShowPositions(EditorPart p, std::string_view fixedHeading, std::string_view fixedLine,
                   std::string_view cursorHeading) {
  EditorState& e = p.editor;
  // The padding wipes old digits: going from 10 to 9 prints "9 " over "10", and X keeps its column
  // whatever the width of Y.
  e.XText = TwoCharField(e.CursorCol);
  e.YText = TwoCharField(e.CursorRow);
  PrintAt(p, 23, 1, fixedHeading);
  PrintAt(p, 24, 1, fixedLine);
  PrintAt(p, 23, 20, cursorHeading);
  PrintAt(p, 24, 20, "Y:" + e.YText + "  X:" + e.XText);
}

}  // namespace qtod::editor_text
