// Captions on the planepng contact sheets: text in the program's own 8 by 8 font.
#pragma once

#include <string>

#include "artlib/art_png.h"

namespace qtod::art {

inline void Label(RgbImage& img, int x, int y, const std::string& text, uint32_t colour) {
  for (size_t i = 0; i < text.size(); ++i)
    for (int r = 0; r < 8; ++r) {
      uint8_t bits = qtod::FontRow(static_cast<uint8_t>(text[i]), r);
      for (int b = 0; b < 8; ++b)
        if (bits & (0x80 >> b)) img.Set(x + static_cast<int>(i) * 8 + b, y + r, colour);
    }
}

}  // namespace qtod::art
