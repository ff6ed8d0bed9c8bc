// Small helpers shared by the editor's dialogs: text at a cell of the status panel,
// blanking panel rows, the centred prompt, key polling and the number forms.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace qtod::editor_text {

inline constexpr char kEscape = 27;
inline constexpr char kEnter = 13;

// Prints text at text row, column of the active page, without a line end.
void PrintAt(EditorPart p, int row, int column, std::string_view text);
// Blanks count text rows from firstRow (40 spaces each, from column 1).
void BlankTextRows(EditorPart p, int firstRow, int count);
// Fills the status panel area, pixels (0, 160) to (319, 199), with colour 0.
void ClearStatusPanel(EditorPart p);
// The editor's one-line question: centred on text row 23 of the 40-column screen.
std::string Ask(EditorPart p, std::string_view text, std::string_view keys);
// Whether a file may be written under name: yes when none stands there, else the
// question "File exists - overwrite? Y/N" on blanked rows 21 to 24, and only Y.
bool MayWriteOver(EditorPart p, const std::string& name);
// Polls the keyboard until a one-character key, upper-cased, is one of allowed;
// lets time pass while no key waits.
char PollForKey(EditorPart p, std::string_view allowed);
char UpperCase(char c);
// Draws a board cell from Board on every page that shows its row. A cell whose
// character has no picture (a blank from a short file row, a stray character) is
// shown as Blank, so no earlier picture, the cursor's included, stays behind there.
void DrawCellFromBoard(EditorPart p, int column, int row);
// Two digits, a leading "0" below 10.
std::string TwoDigits(int value);
// The number's digits in a 2-character field, a blank after a one-digit number.
std::string TwoCharField(int value);
// The editor's X and Y fields take the cursor's column and row, two digits each.
void SetCursorFields(EditorPart p);
// The start of a choice between two cells: the two lines of instructions on text rows
// 21 and 22 of the status panel of each play page, written under the black palette so
// they show all at once, and the editor's X and Y fields blanked.
void BeginTwoCellChoice(EditorPart p, std::string_view firstLine, std::string_view secondLine);
// The position lines of a choice between two cells: the cursor's column and row go
// into the editor's X and Y fields, and text rows 23 and 24 show the fixed cell's
// heading and position line at column 1 and the cursor's, under its heading, at 20.
// When the choice ends and the cursor is back, SetCursorFields puts the fields right.
void ShowPositions(EditorPart p, std::string_view fixedHeading, std::string_view fixedLine,
                   std::string_view cursorHeading);

}  // namespace qtod::editor_text
