// The teleporter table rule the editor keeps: slots 1 to TeleporterCount in use,
// an even count, each slot naming a teleporter cell and each teleporter cell named
// by exactly one slot.
#pragma once

#include "editor/editor_state.h"

namespace qtod {

// Whether the board and the teleporter table keep the rule.
bool TeleporterTableKeepsRule(EditorPart p);
// Brings a loaded board and table under the rule: pairs whose two ends are distinct
// teleporter cells named by no earlier pair are kept, in their order, in slots 1 up;
// every other slot is emptied, and a teleporter cell left without a slot becomes
// Blank (drawn at once). TeleporterCount becomes the number of slots kept.
void RepairTeleporterTable(EditorPart p);

}  // namespace qtod
