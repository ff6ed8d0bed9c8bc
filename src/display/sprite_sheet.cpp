// The sprite sheet: loaded unseen onto page 0 and cut into the image buffers that
// every tile, status strip, panel and editor indicator is drawn from.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "display/display.h"
#include "level/tiles.h"
#include "machine/screen.h"
#include "services/services.h"

namespace qtod {

namespace {

constexpr int kSheetLocation = 200;  // location number of an error while loading the sheet

static_assert(kSheetSquareCount == kTileSpriteCount);

}  // namespace

// Square n of the sheet fills TileSprites[n].
std::span<const uint16_t> SpriteFor(const DisplayPart& p, std::string_view character) {
  if (character.size() != 1) return {};
  const int index = SheetSquareOf(character[0]);
  if (index < 0) return {};
  return p.display.TileSprites[index];
}

void CutSpriteSheet(DisplayPart& p) {
  Machine& m = p.machine;
  DisplayState& d = p.display;
  ClearScreen(m);
  Guarded(p, kSheetLocation, [&] {
    PaletteBlack(m);
    LoadPicture(p, "sprsheet");
  });

  for (int i = 0; i < kTileSpriteCount; ++i) {
    const SheetSquare& s = kSheetSquares[i];
    CaptureImage(m, s.x, s.y, s.x + 7, s.y + 7, d.TileSprites[i]);
  }
  CaptureImage(m, 0, 106, 101, 152, d.LevelDonePanel);
  CaptureImage(m, 0, 153, 101, 199, d.GameOverPanel);
  CaptureImage(m, 102, 81, 218, 199, d.OptionsPanel);
  CaptureImage(m, 0, 41, 319, 80, d.GameStatusStrip);
  CaptureImage(m, 0, 0, 319, 39, d.EditorStatusStrip);
  CaptureImage(m, 78, 29, 112, 35, d.WallWalkFlagOff);
  CaptureImage(m, 228, 175, 262, 181, d.WallWalkFlagOn);
  CaptureImage(m, 228, 159, 254, 165, d.DrawModeOff);
  CaptureImage(m, 228, 167, 254, 173, d.DrawModeOn);
  // Cells that show the pictures cut before do not show these.
  ForgetTileTags(m);
  ForgetStatusLine(d);

  ClearScreen(m);
  PaletteDefault(m);
}

}  // namespace qtod
