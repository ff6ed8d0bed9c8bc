// The display's shared state: the image buffers cut from the sprite sheet, the
// window onto the board (current page, top row, left column), the sound switch and
// what the status line of play shows.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "services/services.h"

namespace qtod {

// Buffer sizes in 16-bit words, from the image-buffer size rule (some with a spare word).
constexpr int kTileWords = 19;
constexpr int kStripWords = 3202;
constexpr int kPanelWords = 1224;
constexpr int kOptionsPanelWords = 3573;
constexpr int kWallWalkFlagWords = 72;
constexpr int kDrawModeFlagWords = 58;
constexpr int kTileSpriteCount = 30;

using TileSprite = std::array<uint16_t, kTileWords>;

struct DisplayState {
  // The 30 tile sprites, in the order they are cut from the sheet (see sprite_sheet.cpp).
  std::array<TileSprite, kTileSpriteCount> TileSprites{};
  std::array<uint16_t, kPanelWords> LevelDonePanel{};
  std::array<uint16_t, kPanelWords> GameOverPanel{};
  std::array<uint16_t, kOptionsPanelWords> OptionsPanel{};
  std::array<uint16_t, kStripWords> GameStatusStrip{};
  std::array<uint16_t, kStripWords> EditorStatusStrip{};
  std::array<uint16_t, kWallWalkFlagWords> WallWalkFlagOff{};
  std::array<uint16_t, kWallWalkFlagWords> WallWalkFlagOn{};
  std::array<uint16_t, kDrawModeFlagWords> DrawModeOff{};
  std::array<uint16_t, kDrawModeFlagWords> DrawModeOn{};

  int16_t SoundOn = 0;
  int16_t CurrentPage = 1;
  int16_t ViewTop = 1;
  int16_t ViewLeft = 1;

  // The status line as the tick last drew it: whether these hold (-1) or it must be
  // drawn in full (0), its page, the score, the spare lives and the wall-walk
  // charges (icons drawn, 0 for the blank cell). A tick draws only what changed
  // since; whatever draws over the status row or redraws a page forgets it.
  int16_t StatusShown = 0;
  int16_t StatusPage = 0;
  int32_t StatusScore = 0;
  int16_t StatusSpareLives = 0;
  int16_t StatusWallWalks = 0;
};

// Every field of a DisplayState under its own name, in order, for the state dump and
// the tests' reader of it: f(name, field) for each. A field added to the struct
// gets its line here (a test holds the count of lines to the struct's fields).
template <class S, class F>
requires std::is_same_v<std::remove_const_t<S>, DisplayState>
void VisitFields(S& d, F&& f) {
  f("TileSprites", d.TileSprites);
  f("LevelDonePanel", d.LevelDonePanel);
  f("GameOverPanel", d.GameOverPanel);
  f("OptionsPanel", d.OptionsPanel);
  f("GameStatusStrip", d.GameStatusStrip);
  f("EditorStatusStrip", d.EditorStatusStrip);
  f("WallWalkFlagOff", d.WallWalkFlagOff);
  f("WallWalkFlagOn", d.WallWalkFlagOn);
  f("DrawModeOff", d.DrawModeOff);
  f("DrawModeOn", d.DrawModeOn);
  f("SoundOn", d.SoundOn);
  f("CurrentPage", d.CurrentPage);
  f("ViewTop", d.ViewTop);
  f("ViewLeft", d.ViewLeft);
  f("StatusShown", d.StatusShown);
  f("StatusPage", d.StatusPage);
  f("StatusScore", d.StatusScore);
  f("StatusSpareLives", d.StatusSpareLives);
  f("StatusWallWalks", d.StatusWallWalks);
}

inline void ForgetStatusLine(DisplayState& d) {
  d.StatusShown = 0;
}

// What the display routines work on: the services' state and the display's own.
struct DisplayPart : ServicesPart {
  DisplayState display;
};

}  // namespace qtod
