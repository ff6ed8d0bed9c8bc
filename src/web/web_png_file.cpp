// Screenshots in the browser build: the page turns the pixels into a PNG (its canvas
// does the encoding), in place of the native build's PNG library.
#ifdef __EMSCRIPTEN__

#include "host/png_file.h"
#include "web/web_page.h"

namespace qtod {

bool WritePngFile(const std::string& path, const ScreenImage& image, std::string& error) {
  if (page::WritePng(path, image.pixels.data(), image.width, image.height)) return true;
  error = "cannot write " + path;
  return false;
}

}  // namespace qtod

#endif
