// The display's shared state: the image buffers cut from the sprite sheet, the
// window onto the board (current page, top row, left column), the sound switch and
// what the status line shows.
#pragma once

#include <array>
#include <cstdint>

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

// The play status line as the tick last drew it: the page, the score, the spare
// lives and the wall-walk charges shown. A tick draws only what changed since;
// whatever draws over the status row or redraws a page forgets it.
struct StatusLineShown {
  bool valid = false;
  int16_t page = 0;
  int32_t score = 0;
  int16_t spareLives = 0;
  int16_t wallWalks = 0;  // icons shown, 0 for the blank cell
};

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

  StatusLineShown StatusShown;
};

inline void ForgetStatusLine(DisplayState& d) {
  d.StatusShown.valid = false;
}

// What the display routines work on: the services' state and the display's own.
struct DisplayPart : ServicesPart {
  DisplayState display;
};

}  // namespace qtod
