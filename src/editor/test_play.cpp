// The editor's test-play: the board being edited is played from memory, saved or
// not, and the editor comes back exactly as it was (board, counts, teleporter
// table, cursor, pages); the file on disk is never touched. The same plays a proof's
// solution for the designer to watch.
#include "editor/editor.h"
#include "game/game.h"
#include "level/level.h"
#include "machine/screen.h"
#include "machine/screen_changes.h"

namespace qtod {

TestPlayEnd TestPlay(PlayPart& p, EditorState& editor, std::string_view keys) {
  Machine& m = p.machine;
  const LevelState level = p.level;
  const EditorState kept = editor;
  const DisplayState display = p.display;
  const GameState game = p.game;
  const HintState hint = p.hint;
  const auto planes = m.planes;
  const auto palette = m.palette;
  const int activePage = m.activePage;
  const int visiblePage = m.visiblePage;

  m.hostScreen = HostScreen::Game;
  // A solution to watch is read key by key as play reads its keys.
  m.pendingKeyText = keys;
  const TestPlayEnd end = PlayBoard(p, LevelFileDataOf(p.level));
  m.pendingKeyText.clear();

  p.level = level;
  editor = kept;
  p.display = display;
  p.game = game;
  p.hint = hint;
  m.planes = planes;
  m.palette = palette;
  SetPages(m, activePage, visiblePage);
  for (int page = 0; page < kPageCount; ++page) MarkWholePage(m, page);
  ++m.screenVersion;
  m.hostScreen = HostScreen::Editor;
  return end;
}

}  // namespace qtod
