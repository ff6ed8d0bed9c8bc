// The tile classes of the movement rules, over the true terrain of a cell: what
// blocks a figure, what it can stand on, what holds it, what it can climb and
// what it can leave downward.
#pragma once

namespace qtod {

// Dig. Wall, Sol. Wall, Invis. Wall: cannot be entered from any side.
constexpr bool IsBlocking(char t) {
  return t == '!' || t == '@' || t == 'I';
}

// A figure directly above such a tile stands on it.
constexpr bool IsFooting(char t) {
  return t == '@' || t == '!' || t == 'I' || t == '#' || t == '$';
}

// A figure inside such a tile hangs or clings there.
constexpr bool IsHolding(char t) {
  return t == '%' || t == '#' || t == '$';
}

// A figure inside such a tile can go up.
constexpr bool IsClimbable(char t) {
  return t == '#' || t == '$';
}

// A figure inside such a tile can go down. A teleporter cannot be left downward.
constexpr bool IsLeavableDownward(char t) {
  switch (t) {
    case '%':
    case 'X':
    case '#':
    case '.':
    case 'A':
    case '^':
    case '&':
    case '+':
    case '$':
    case 'T':
    case 'R':
      return true;
    default:
      return false;
  }
}

}  // namespace qtod
