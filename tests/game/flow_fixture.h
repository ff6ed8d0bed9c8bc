// A small machine for the tests of the game's flow (the tick, the options screen,
// the page viewer, the play session): a backend whose keys arrive on a timeline
// of virtual time, that records the notes queued and what the program shows
// while it waits for a key; sprites and panels with a distinct pattern each, so
// a test can tell which tile stands in a screen cell.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "game/game.h"
#include "host/quiet_backend.h"
#include "level/tiles.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen.h"
#include "support/temp_dir.h"

namespace qtod::flowtest {

// One key of a timeline: it arrives afterMs of virtual time after the key before
// it (the first one after the start).
struct TimedKey {
  double afterMs = 0;
  KeyStroke key;
};

inline KeyStroke Char(char c) {
  return KeyStroke{static_cast<uint8_t>(c), 0};
}
inline KeyStroke Extended(uint8_t scanCode) {
  return KeyStroke{0, scanCode};
}

// Keys typed one after another: every character of text, each afterMs after the
// one before.
inline std::vector<TimedKey> Typed(const std::string& text, double afterMs = 0) {
  std::vector<TimedKey> keys;
  for (char c : text) keys.push_back({afterMs, Char(c)});
  return keys;
}

class FlowHost : public QuietBackend {
 public:
  void Pump(Machine& m) override { Deliver(m); }
  void Sleep(Machine& m, double ms) override {
    m.nowMs += ms;
    Deliver(m);
  }
  void Idle(Machine& m, double ms) override {
    ++idles;
    if (onIdle) onIdle();
    if (timeline.empty() && m.keyCount == 0) throw WindowClosed{};
    m.nowMs += ms;
    Deliver(m);
  }
  void QueueNote(Machine&, const Note& note) override {
    notes.push_back(note);
    if (onNote) onNote(note);
  }

  // Adds keys to the end of the timeline.
  void Type(const std::vector<TimedKey>& keys) {
    for (const TimedKey& k : keys) timeline.push_back(k);
  }

  std::deque<TimedKey> timeline;
  double lastArrivalMs = 0;
  std::vector<Note> notes;
  int idles = 0;
  std::function<void()> onIdle;             // called each time the program waits for a key
  std::function<void(const Note&)> onNote;  // called for each note queued

 private:
  void Deliver(Machine& m) {
    while (!timeline.empty() && lastArrivalMs + timeline.front().afterMs <= m.nowMs) {
      lastArrivalMs += timeline.front().afterMs;
      PushKeyStroke(m, timeline.front().key);
      timeline.pop_front();
    }
  }
};

// The pattern of sprite i: its number in the first row, a colour of its own below.
inline int SpritePixel(int i, int x, int y) {
  if (y == 0 && x < 5) return (i >> x) & 1 ? 15 : 1;
  return 2 + (i + x * y) % 13;
}
// The pattern of a panel or strip: its own colour band at the top.
inline int PanelPixel(int id, int x, int y) {
  return y < 2 ? id : (x + y) % 16;
}

struct Flow {
  std::unique_ptr<PlayPart> program = std::make_unique<PlayPart>();
  std::unique_ptr<FlowHost> host = std::make_unique<FlowHost>();
  PlayPart& p = *program;
  Machine& m = program->machine;

  Flow() {
    m.host = host.get();
    SetGraphicsMode(m);
    MakeSprites();
    SetPages(m, 1, 1);
    p.display.CurrentPage = 1;
    p.display.ViewTop = 1;
    p.display.ViewLeft = 1;
  }

  // Tile (x, y) of a page shows the sprite of character c.
  ::testing::AssertionResult Shows(int page, int x, int y, char c) const {
    const int index = SpriteIndex(c);
    if (index < 0) return ::testing::AssertionFailure() << "no sprite for '" << c << "'";
    for (int py = 0; py < 8; ++py) {
      for (int px = 0; px < 8; ++px) {
        if (GetPixel(m, page, 8 * x + px, 8 * y + py) != SpritePixel(index, px, py)) {
          return ::testing::AssertionFailure() << "page " << page << " tile (" << x << ", " << y
                                               << ") does not show '" << c << "'";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  // The top-left corner of a panel with pattern id stands at (x, y) of a page.
  bool ShowsPanel(int page, int x, int y, int id) const {
    for (int px = 0; px < 16; ++px) {
      if (GetPixel(m, page, x + px, y) != PanelPixel(id, px, 0)) return false;
    }
    return x == 0 || GetPixel(m, page, x - 1, y) != id || GetPixel(m, page, x, y) != id;
  }

  int SpriteIndex(char c) const {
    std::span<const uint16_t> s = SpriteFor(p, std::string_view(&c, 1));
    for (int i = 0; i < kTileSpriteCount; ++i) {
      if (s.data() == p.display.TileSprites[i].data()) return i;
    }
    return -1;
  }

  // Panel pattern ids.
  static constexpr int kLevelDoneId = 9, kGameOverId = 10, kOptionsId = 11, kStripId = 12;

 private:
  void MakeSprites() {
    SetActivePage(m, 7);
    for (int i = 0; i < kTileSpriteCount; ++i) {
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) SetPixel(m, 7, x, y, SpritePixel(i, x, y));
      }
      CaptureImage(m, 0, 0, 7, 7, p.display.TileSprites[i]);
    }
    Panel(kLevelDoneId, 102, 47, p.display.LevelDonePanel);
    Panel(kGameOverId, 102, 47, p.display.GameOverPanel);
    Panel(kOptionsId, 117, 119, p.display.OptionsPanel);
    Panel(kStripId, 320, 40, p.display.GameStatusStrip);
    ClearScreen(m);
  }
  void Panel(int id, int w, int h, std::span<uint16_t> buffer) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) SetPixel(m, 7, x, y, PanelPixel(id, x, y));
    }
    CaptureImage(m, 0, 0, w - 1, h - 1, buffer);
  }
};

// The text of a level file: 40 quoted rows (the given ones padded with Blanks,
// then rows of Blanks), 20 empty teleporter slots and the wall-walk flag.
inline std::string LevelFileText(const std::vector<std::string>& rows, int noWallWalk = 0) {
  std::string text;
  for (int r = 0; r < 40; ++r) {
    std::string row = r < static_cast<int>(rows.size()) ? rows[r] : "";
    row.resize(40, tile::kBlank);
    text += "\"" + row + "\"\r\n";
  }
  for (int k = 0; k < 20; ++k) text += "0,0\r\n";
  text += std::to_string(noWallWalk) + "\r\n";
  return text;
}

// A fresh temporary directory that is the working directory while it lives.
using testing::WorkDir;

}  // namespace qtod::flowtest
