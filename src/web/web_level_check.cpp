// The page asks the game's own level reader about a level file it was given (a
// board from a link) before it offers to play it or keep it. Browser build only.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "level/level.h"
#include "machine/errors.h"

// 0 when the game reads the file as a level, else the number of the error its
// reader stops with.
extern "C" EMSCRIPTEN_KEEPALIVE int qtod_level_file_problem(const char* path) {
  try {
    qtod::ReadLevelFile(path);
  } catch (const qtod::BasicError& error) {
    return error.number != 0 ? error.number : -1;
  }
  return 0;
}

#endif
