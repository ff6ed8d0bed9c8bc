// Placeholders for editor routines not yet written; each is removed when it is built.
#include "editor/editor.h"

namespace qtod {

// Taking Program& makes this an overload separate from the RunEditor in session.cpp, which takes a
// PlayPart and an EditorState, so both definitions can exist together. The cast to void only keeps
// the compiler from warning about an unused parameter.
void RunEditor(Program& p) {
  (void)p;
}
void EditorStep(Program& p) {
  (void)p;
}
void MoveCursor(Program& p, std::string_view key) {
  (void)p;
  (void)key;
}
void FollowCursor(Program& p) {
  (void)p;
}
void SelectTile(Program& p, std::string_view key) {
  (void)p;
  (void)key;
}
void ShowTileLegend(Program& p) {
  (void)p;
}
void ShowEditorFlags(Program& p) {
  (void)p;
}
void SaveLoadLevel(Program& p) {
  (void)p;
}
// Unlike its neighbours this one has a result type, so it must return a string even though it
// reads no key.
std::string SelectLevelNumber(Program& p, int row) {
  (void)p;
  (void)row;
  return "";
}
void BlockCommand(Program& p, BlockMode mode) {
  (void)p;
  (void)mode;
}
void LinkTeleporters(Program& p) {
  (void)p;
}
void UnlinkTeleporterAt(Program& p, int column, int row) {
  (void)p;
  (void)column;
  (void)row;
}
void CompactTeleporters(Program& p) {
  (void)p;
}
void EraseBoard(Program& p, std::string_view ask) {
  (void)p;
  (void)ask;
}
void RedrawEditorPanel(Program& p) {
  (void)p;
}

}  // namespace qtod
