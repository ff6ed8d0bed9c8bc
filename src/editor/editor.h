// The level editor's routines: the session and its commands, cursor and palette,
// save and load, blocks, teleporter linking, erase and panel redraw.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "game/game.h"

namespace qtod {

// The session: it plays the board and shows the page viewer, so it is given play's
// part, with the editor's state beside it.
void RunEditor(PlayPart& play, EditorState& editor);
void EditorStep(PlayPart& play, EditorState& editor);

// Cursor and tile palette.
void MoveCursor(EditorPart p, std::string_view key);
void FollowCursor(EditorPart p);
void SelectTile(EditorPart p, std::string_view key);
void ShowTileLegend(EditorPart p);
void ShowEditorFlags(EditorPart p);

// Save and load.
void SaveLoadLevel(EditorPart p);
std::string SelectLevelNumber(EditorPart p, int row);

// Blocks.
enum class BlockMode { Outline, Fill };
void BlockCommand(EditorPart p, BlockMode mode);

// Teleporters.
void LinkTeleporters(EditorPart p);
void UnlinkTeleporterAt(EditorPart p, int column, int row);
void CompactTeleporters(EditorPart p);

// Test-play of the board in memory; everything of the editor comes back as it was.
// With keys, play reads them one by one instead of the keyboard (a solution).
TestPlayEnd TestPlay(PlayPart& play, EditorState& editor, std::string_view keys = {});
// The proof of the board in memory (W): winnable, with a solution to watch, or not
// proven, with the gold no way reaches; the answer goes into the hint's record.
void ProveBoard(PlayPart& play, EditorState& editor);

// Erase and panel.
enum class EraseQuestion { kAsk, kWithoutAsking };
void EraseBoard(EditorPart p, EraseQuestion question);
void RedrawEditorPanel(EditorPart p);

}  // namespace qtod
