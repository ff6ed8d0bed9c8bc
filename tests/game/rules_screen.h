// Screen and sound helpers for the rule tests: recognisable sprites and a status
// strip, reading back which sprite a page shows at a tile, a host that watches
// every wait, and the notes the event tunes leave on the loudspeaker.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "game/game.h"
#include "host/quiet_backend.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "support/quiet_host.h"

namespace qtod::test {

constexpr char kSpriteCharacters[] = "@!#$%T*(^&.+AFRI)12345G67890MB";

// Every tile sprite gets its own look: sprite i is filled with colour i % 15 + 1
// and its top-left pixel is i / 15, so the pages can be read back tile by tile.
// The status strip is a plain band of colour 3.
inline void LoadTestSprites(PlayPart& p) {
  Machine& m = p.machine;
  const int active = m.activePage;
  SetActivePage(m, 0);
  for (int i = 0; i < kTileSpriteCount; ++i) {
    FilledBox(m, 0, 0, 7, 7, i % 15 + 1);
    SetPixel(m, 0, 0, 0, i / 15);
    CaptureImage(m, 0, 0, 7, 7, p.display.TileSprites[i]);
  }
  FilledBox(m, 0, 0, 319, 39, 3);
  CaptureImage(m, 0, 0, 319, 39, p.display.GameStatusStrip);
  FilledBox(m, 0, 0, 319, 39, 0);
  SetActivePage(m, active);
}

// The character whose sprite a page shows at tile (x, y); '?' when no sprite is
// there. A hole reads as a Blank, since both have one sprite.
inline char TileShownAt(const PlayPart& p, int page, int x, int y) {
  const int fill = GetPixel(p.machine, page, 8 * x + 3, 8 * y + 3);
  const int mark = GetPixel(p.machine, page, 8 * x, 8 * y);
  if (fill < 1 || mark > 1) return '?';
  const int index = fill - 1 + 15 * mark;
  for (const char* c = kSpriteCharacters; *c != '\0'; ++c) {
    if (SpriteFor(p, std::string(1, *c)).data() == p.display.TileSprites[index].data()) return *c;
  }
  return '?';
}

// The character a play page shows at a board cell (the page's window must hold it).
inline char CellShownOnPage(const PlayPart& p, int page, int row, int col) {
  return TileShownAt(p, page, col - 1, row - p.shell.PageTop[page]);
}

// A host that never waits for real: each sleep advances the machine clock and is
// reported to a watcher, so a test can look at the state during a wall walk.
class WatchingHost : public QuietBackend {
 public:
  WatchingHost() : QuietBackend({.secondsSinceMidnight = 0}) {}
  std::function<void(Machine&)> onSleep;
  int sleeps = 0;
  void Sleep(Machine& m, double ms) override {
    QuietBackend::Sleep(m, ms);
    ++sleeps;
    if (onSleep) onSleep(m);
  }
};

// The frequencies of the notes queued on the loudspeaker so far.
inline std::vector<int> QueuedFrequencies(const Machine& m) {
  std::vector<int> out;
  for (const Note& n : m.noteQueue) out.push_back(n.frequency);
  return out;
}

// The frequencies the given tunes queue, one after the other, on a fresh machine.
inline std::vector<int> TuneFrequencies(std::initializer_list<Tune> tunes) {
  auto p = std::make_unique<PlayPart>();
  p->machine.host = &testing::SharedQuietBackend();
  p->display.SoundOn = -1;
  p->machine.music.background = true;
  for (Tune t : tunes) PlayTune(*p, t);
  return QueuedFrequencies(p->machine);
}

// Sound on, in the background, so that tunes are queued and never waited for.
inline void SoundOnInBackground(PlayPart& p) {
  p.display.SoundOn = -1;
  p.machine.music.background = true;
}

}  // namespace qtod::test
