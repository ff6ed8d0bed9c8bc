// Fuzzes the plane files and the sprite cut: the input split in four equal parts,
// the sprite sheet's files sprsheet.bp1 to .bp4, loaded and cut into the tile
// sprites and panels, which are then drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "display/display.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qtod;
  fuzz::EnterScratchFolder();
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t from = size * k / 4;
    const std::size_t to = size * (k + 1) / 4;
    fuzz::WriteFile("sprsheet.bp" + std::to_string(k + 1), data + from, to - from);
  }
  Program& p = fuzz::FreshProgram();
  fuzz::RunToItsEnd([&] {
    CheckPictureFiles(p);
    CutSpriteSheet(p);
    for (char c : std::string(".@!#$%^*(&RAIF+TX")) DrawTile(p, c, 8, 8);
  });
  return 0;
}
