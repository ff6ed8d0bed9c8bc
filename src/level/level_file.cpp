// The level file TODnn.SCR: 40 quoted row lines, 20 teleporter slot lines and the
// wall-walk flag line, all ending in CR LF. One reader serves play and the editor;
// the writer is the editor's save.
#include <string>

#include "level/level.h"
#include "machine/textfile.h"

namespace qtod {

namespace {

void ReadLevelItems(TextFile& f, LevelFileData& data) {
  // Rows: one text item each, quoted or not; short rows are padded with spaces
  // and long ones cut at the board's width.
  for (int row = 1; row <= kBoardSize; ++row) {
    std::string text = ReadTextItem(f);
    text.resize(kBoardSize, ' ');
    data.rows[row] = std::move(text);
  }
  // The old form stops after the rows: no teleporters, the wall walk allowed.
  if (AtEndOfFile(f)) {
    data.oldForm = true;
    return;
  }
  // Slots are kept exactly as written, even outside the board; the routines that
  // use a slot check it before they touch a cell.
  for (int k = 1; k <= kTeleporterSlots; ++k) {
    data.teleporterCol[k] = static_cast<int16_t>(ReadIntegerItem(f));
    data.teleporterRow[k] = static_cast<int16_t>(ReadIntegerItem(f));
  }
  data.noWallWalk = static_cast<int16_t>(ReadIntegerItem(f));
}

}  // namespace

LevelFileData ReadLevelFile(std::string_view name) {
  LevelFileData data;
  TextFile f;
  OpenForReading(f, name, kLevelFileBound);
  try {
    ReadLevelItems(f, data);
  } catch (...) {
    CloseFile(f);
    throw;
  }
  CloseFile(f);
  return data;
}

LevelFileData LevelFileDataOf(const LevelState& level) {
  LevelFileData data;
  for (int row = 1; row <= kBoardSize; ++row)
    data.rows[row].assign(&level.Board[row][1], kBoardSize);
  data.teleporterCol = level.TeleporterCol;
  data.teleporterRow = level.TeleporterRow;
  data.noWallWalk = level.NoWallWalk;
  return data;
}

void WriteLevelFile(const LevelState& level, std::string_view name) {
  const LevelFileData data = LevelFileDataOf(level);
  TextFile f;
  OpenForWriting(f, name);
  // Nothing reaches the disk until the close, which puts the complete file in
  // place of the old one; a failure before that leaves the old level whole.
  for (int row = 1; row <= kBoardSize; ++row) WriteItems(f, {std::string_view(data.rows[row])});
  for (int k = 1; k <= kTeleporterSlots; ++k) {
    WriteItems(f,
               {static_cast<int>(data.teleporterCol[k]), static_cast<int>(data.teleporterRow[k])});
  }
  WriteItems(f, {static_cast<int>(data.noWallWalk)});
  CloseFile(f);
}

}  // namespace qtod
