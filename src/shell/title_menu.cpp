// The title menu: the title picture with its flashing colour, P to play, U for the
// level editor, Escape to leave.
#include <string>

#include "editor/editor.h"
#include "game/game.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "shell/shell.h"

namespace qtod {

namespace {

constexpr int kFlashAttribute = 10;
// One flash step lasts this long, so the colours can be seen and nothing spins.
constexpr double kFlashStepMs = 60.0;
constexpr char kEscape = 27;

bool IsMenuKey(const std::string& key) {
  if (key.size() != 1) return false;
  const char c = key[0];
  return c == 'P' || c == 'p' || c == 'U' || c == 'u' || c == kEscape;
}

bool KeyWaiting(const Machine& m) {
  return m.keyCount > 0 || !m.pendingKeyText.empty();
}

// Waits out one flash step, ending early when a key comes.
void WaitFlashStep(Machine& m) {
  const double until = m.nowMs + kFlashStepMs;
  // The pass limit keeps the menu moving even on a clock that does not advance.
  for (int pass = 0; pass < static_cast<int>(kFlashStepMs) && m.nowMs < until; ++pass) {
    if (KeyWaiting(m)) return;
    IdleWaitUntil(m, until);
  }
}

void NextTitleColour(ShellState& s) {
  ++s.TitleColour;
  if (s.TitleColour == 9) ++s.TitleColour;  // colour 9 is never shown
  if (s.TitleColour > 15) s.TitleColour = 1;
}

}  // namespace

void TitleMenu(Program& p) {
  Machine& m = p.machine;
  ShellState& s = p.shell;
  for (;;) {
    PaletteBlack(m);
    SetPages(m, 0, 0);
    PaletteDefault(m);
    s.TitleColour = 1;

    std::string key;
    for (;;) {
      key = PollKey(m);
      SetPaletteEntry(m, kFlashAttribute, s.TitleColour);
      NextTitleColour(s);
      if (IsMenuKey(key)) break;
      WaitFlashStep(m);
    }

    ResetPalette(m);
    if (key[0] == kEscape) return;
    if (key[0] == 'P' || key[0] == 'p') {
      PlaySession(p);
    } else {
      m.hostScreen = HostScreen::Editor;  // the window's title names the editor
      RunEditor(p, p.editor);
      m.hostScreen = HostScreen::Game;
    }
  }
}

}  // namespace qtod
