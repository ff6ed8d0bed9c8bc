// Changed-row runs between the rendered screen and the frame last drawn.
#include "platform/changed_rows.h"

#include <algorithm>
#include <cstring>

namespace qtod {

std::vector<RowRun> TakeChangedRows(const ScreenImage& image, ScreenImage& shown) {
  std::vector<RowRun> runs;
  // Both buffers are addressed with the width of image, so after a size change the old rows no
  // longer line up; the comparison is then skipped and every row is copied.
  const bool resized = image.width != shown.width || image.height != shown.height;
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * sizeof(uint32_t);
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* now = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    uint32_t* old = shown.pixels.data() + static_cast<std::size_t>(y) * image.width;
    if (!resized && std::memcmp(now, old, rowBytes) == 0) continue;
    std::copy(now, now + image.width, old);
    // A run grows only when it ends right above y: changed rows 3, 4 and 7 give {3, 2} and {7, 1}.
    if (!runs.empty() && runs.back().first + runs.back().count == y) {
      ++runs.back().count;
    } else {
      runs.push_back(RowRun{y, 1});
    }
  }
  shown.width = image.width;
  shown.height = image.height;
  return runs;
}

}  // namespace qtod
