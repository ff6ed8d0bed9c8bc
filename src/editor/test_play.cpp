// The editor's test-play: the board being edited is played from memory, saved or
// not, and the editor comes back exactly as it was (board, counts, teleporter
// table, cursor, pages); the file on disk is never touched.
#include "editor/editor.h"
#include "game/game.h"
#include "level/level.h"
#include "machine/screen.h"
#include "machine/screen_changes.h"

namespace qtod {

TestPlayEnd TestPlay(PlayPart& p, EditorState& editor) {
  Machine& m = p.machine;
  const LevelState level = p.level;
  const EditorState kept = editor;
  const DisplayState display = p.display;
  const GameState game = p.game;
  const auto planes = m.planes;
  const auto palette = m.palette;
  const int activePage = m.activePage;
  const int visiblePage = m.visiblePage;

  m.hostScreen = HostScreen::Game;
  const TestPlayEnd end = PlayBoard(p, LevelFileDataOf(p.level));

  p.level = level;
  editor = kept;
  p.display = display;
  p.game = game;
  m.planes = planes;
  m.palette = palette;
  SetPages(m, activePage, visiblePage);
  for (int page = 0; page < kPageCount; ++page) MarkWholePage(m, page);
  ++m.screenVersion;
  m.hostScreen = HostScreen::Editor;
  return end;
}

}  // namespace qtod
