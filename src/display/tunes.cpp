// The eight event tunes, played in the background while sound effects are on.
#include <array>
#include <string_view>

#include "display/display.h"
#include "machine/sound.h"

namespace qtod {

namespace {

// Tune n is entry n - 1: 1 pickup, 2 dig, 3 death, 4 level completed, 5 enemy buried,
// 6 exit ladders shown, 7 teleport (keeps the octave left by the tune before), 8 wall
// walk refused.
constexpr std::array<std::string_view, 8> kTunes{
    "t160 l16 o3 a >d+",
    "t160 l32 o2 cdcdcd",
    "t160 l4 o4 cc l8 c l4 cd+ l8 d l4 d l8 c l4 c o3 l8 b l4 o4 c",
    "t160 l8 o3 a+ l4 >c< l8 a+ l4 f g l2 f",
    "t160 l32 o3 bagfedc",
    "t160 l16 o5 c p64 c p64 c p64 c p64 c p64 c",
    "t160 l64 cdefg",
    "t160 o1 l32 c l16 d l32 c",
};

}  // namespace

std::string_view TuneString(int number) {
  if (number < 1 || number > static_cast<int>(kTunes.size())) return "";
  return kTunes[number - 1];
}

void PlayTune(DisplayPart& p, Tune number) {
  if (p.display.SoundOn != -1) return;
  std::string_view tune = TuneString(number);
  if (tune.empty()) return;
  PlayMusicString(p.machine, tune);
}

}  // namespace qtod
