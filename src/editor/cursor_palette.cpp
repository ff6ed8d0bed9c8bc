// The editor's cursor and window over the board, the tile palette with its
// legend, and the wall-walk and draw-mode flag pictures on the status panel.
#include <algorithm>
#include <string>
#include <string_view>

#include "display/display.h"
#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_text.h"
#include "level/tiles.h"
#include "machine/screen.h"

namespace qtod {

namespace {

constexpr char kCursorPicture = glyph::kCursor;
constexpr std::size_t kLegendWidth = 11;

// The tile table's row of a tile the editor's keys place, or nullptr.
const TileInfo* PlaceableTile(char tile) {
  const TileInfo* t = FindTile(tile);
  return t != nullptr && editor_keys::IsKeyTile(*t) ? t : nullptr;
}

// A tile's name centred in the legend's 11 columns (an odd blank goes to the
// right), so that it covers the name before it.
std::string LegendCaption(std::string_view name) {
  const std::size_t pad = kLegendWidth - std::min(name.size(), kLegendWidth);
  std::string caption(pad / 2, ' ');
  caption += name.substr(0, kLegendWidth);
  caption.append(pad - pad / 2, ' ');
  return caption;
}

void RedrawCursorCell(EditorPart p) {
  editor_text::DrawCellFromBoard(p, p.editor.CursorCol, p.editor.CursorRow);
}

// Makes the current page the active and the shown one and gives it the legend.
void ShowWindowPage(EditorPart p) {
  SetPages(p.machine, p.display.CurrentPage, p.display.CurrentPage);
  ShowTileLegend(p);
}

}  // namespace

void MoveCursor(EditorPart p, std::string_view key) {
  EditorState& e = p.editor;
  DisplayState& d = p.display;
  int colStep = 0;
  int rowStep = 0;
  const char k = key.size() == 1 ? key[0] : 0;
  switch (k) {
    case '8':
      rowStep = -1;
      break;
    case '2':
      rowStep = 1;
      break;
    case '4':
      colStep = -1;
      break;
    case '6':
      colStep = 1;
      break;
    case '1':
    case '7':
      RedrawCursorCell(p);
      e.CursorCol = static_cast<int16_t>(k == '1' ? std::min(e.CursorCol + 10, kBoardSize)
                                                  : std::max(e.CursorCol - 10, 1));
      DrawBoardCell(p, e.CursorCol, e.CursorRow, kCursorPicture);
      return;
    case '3':
    case '9': {
      // The window moves a whole page, and the cursor with it; beyond the first or
      // last page nothing happens at all.
      const bool down = k == '3';
      if (down ? d.ViewTop >= 21 : d.ViewTop <= 10) return;
      const int step = down ? 10 : -10;
      RedrawCursorCell(p);
      d.ViewTop = static_cast<int16_t>(d.ViewTop + step);
      e.CursorRow = static_cast<int16_t>(e.CursorRow + step);
      d.CurrentPage = static_cast<int16_t>(d.CurrentPage + (down ? 1 : -1));
      DrawBoardCell(p, e.CursorCol, e.CursorRow, kCursorPicture);
      ShowWindowPage(p);
      return;
    }
    default:
      break;
  }
  RedrawCursorCell(p);
  e.CursorCol = static_cast<int16_t>(e.CursorCol + colStep);
  e.CursorRow = static_cast<int16_t>(e.CursorRow + rowStep);
  FollowCursor(p);
}

void FollowCursor(EditorPart p) {
  EditorState& e = p.editor;
  DisplayState& d = p.display;
  e.CursorCol = static_cast<int16_t>(std::clamp<int>(e.CursorCol, 1, kBoardSize));
  if (e.CursorRow < d.ViewTop) {
    if (d.CurrentPage > 1) {
      --d.CurrentPage;
      d.ViewTop = p.shell.PageTop[d.CurrentPage];
      ShowWindowPage(p);
    } else if (e.CursorRow < 1) {
      e.CursorRow = 1;
    }
  } else if (e.CursorRow - d.ViewTop > 19) {
    if (d.CurrentPage < 3) {
      ++d.CurrentPage;
      d.ViewTop = p.shell.PageTop[d.CurrentPage];
      ShowWindowPage(p);
    } else if (e.CursorRow > kBoardSize) {
      e.CursorRow = kBoardSize;
    }
  }
}

void SelectTile(EditorPart p, std::string_view key) {
  if (key.size() != 1) return;
  const char k = editor_text::UpperCase(key[0]);
  if (PlaceableTile(k) == nullptr) return;
  p.editor.CurrentTile = k;
  ShowTileLegend(p);
}

void ShowTileLegend(EditorPart p) {
  if (p.editor.LegendSuppressed == -1) return;
  DrawTile(p, p.editor.CurrentTile, 37, 21);
  const TileInfo* t = PlaceableTile(p.editor.CurrentTile);
  if (t != nullptr) editor_text::PrintAt(p, 24, 29, LegendCaption(t->name));
}

void ShowEditorFlags(EditorPart p) {
  const DisplayState& d = p.display;
  PutImage(p.machine, 78, 189, p.level.NoWallWalk != 0 ? d.WallWalkFlagOn : d.WallWalkFlagOff);
  PutImage(p.machine, 35, 180, p.editor.DrawMode != 0 ? d.DrawModeOn : d.DrawModeOff);
}

}  // namespace qtod
