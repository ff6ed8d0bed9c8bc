// The level editor's routines: the session and its commands, cursor and palette,
// save and load, blocks, teleporter linking, erase and panel redraw.
#pragma once

#include <string>
#include <string_view>

#include "shell/program.h"

namespace qtod {

void RunEditor(Program& p);
void EditorStep(Program& p);

// Cursor and tile palette.
void MoveCursor(Program& p, std::string_view key);
void FollowCursor(Program& p);
void SelectTile(Program& p, std::string_view key);
void ShowTileLegend(Program& p);
void ShowEditorFlags(Program& p);

// Save and load.
void SaveLoadLevel(Program& p);
std::string SelectLevelNumber(Program& p, int row);

// Blocks.
enum class BlockMode { Outline, Fill };
void BlockCommand(Program& p, BlockMode mode);

// Teleporters.
void LinkTeleporters(Program& p);
void UnlinkTeleporterAt(Program& p, int column, int row);
void CompactTeleporters(Program& p);

// Erase and panel ("Y" asks first).
void EraseBoard(Program& p, std::string_view ask);
void RedrawEditorPanel(Program& p);

}  // namespace qtod
