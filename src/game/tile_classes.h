// The tile classes of the movement rules, over the true terrain of a cell: what
// blocks a figure, what it can stand on, what holds it, what it can climb and
// what it can leave downward. The classes of each tile are in the tile table.
#pragma once

#include "level/tiles.h"

namespace qtod {

constexpr bool IsBlocking(char t) {
  return HasClass(t, kBlocks);
}

constexpr bool IsFooting(char t) {
  return HasClass(t, kFooting);
}

constexpr bool IsHolding(char t) {
  return HasClass(t, kHolds);
}

constexpr bool IsClimbable(char t) {
  return HasClass(t, kClimbable);
}

// A teleporter cannot be left downward.
constexpr bool IsLeavableDownward(char t) {
  return HasClass(t, kLeavableDown);
}

// The player can dig the brick below the cell beside him when the shown tile
// beside lets him and the shown tile below it is a Dig. Wall.
constexpr bool CanDigBelow(char besideShown, char belowShown) {
  return !HasClass(besideShown, kStopsDigging) && belowShown == tile::kDigWall;
}

}  // namespace qtod
