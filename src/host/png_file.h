// Screenshots: a rendered screen saved as an RGB PNG file.
#pragma once

#include <string>

#include "machine/screen.h"

namespace qtod {

// Writes image as an 8-bit RGB PNG; false with a message when the file cannot be made.
bool WritePngFile(const std::string& path, const ScreenImage& image, std::string& error);

}  // namespace qtod
