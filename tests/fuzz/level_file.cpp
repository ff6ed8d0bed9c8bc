// Fuzzes the level file: any bytes as TOD00.SCR, read by the designer's check, by
// the editor's load with its teleporter table repair, and by play's level start.
#include <cstddef>
#include <cstdint>

#include "editor/teleporter_rule.h"
#include "fuzz_support.h"
#include "game/game.h"
#include "level/level.h"
#include "level/level_check.h"

namespace {

using namespace qtod;

void EditorLoad(Program& p) {
  LevelFileData data;
  try {
    data = ReadLevelFile("TOD00.SCR");
  } catch (const BasicError&) {
    return;  // a damaged file: the editor says so and keeps its board
  }
  CheckLevel(data);
  for (int row = 1; row <= 40; ++row) {
    for (int col = 1; col <= 40; ++col) p.level.Board[row][col] = data.rows[row][col - 1];
  }
  p.level.TeleporterCol = data.teleporterCol;
  p.level.TeleporterRow = data.teleporterRow;
  int teleporters = 0;
  for (int row = 1; row <= 40; ++row) {
    for (int col = 1; col <= 40; ++col) teleporters += p.level.Board[row][col] == 'F';
  }
  p.editor.TeleporterCount = static_cast<int16_t>(teleporters);
  if (!TeleporterTableKeepsRule(p)) RepairTeleporterTable(p);
  // The repair promises the rule; a table it leaves broken is a finding.
  if (!TeleporterTableKeepsRule(p)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::EnterScratchFolder();
  fuzz::WriteFile("TOD00.SCR", data, size);
  EditorLoad(fuzz::FreshProgram());
  Program& p = fuzz::FreshProgram();
  p.shell.MaxLevel = 0;
  p.game.LevelNumber = "00";
  fuzz::RunToItsEnd([&] { LoadLevel(p); });
  return 0;
}
