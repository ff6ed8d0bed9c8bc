// Which pixel rows of the rendered screen changed since the frame last drawn, as runs
// of neighbouring rows, so a backend redraws only those: a moving figure touches a few
// rows, a new picture all of them.
#pragma once

#include <vector>

#include "platform/screen.h"

namespace qtod {

struct RowRun {
  int first = 0;  // first changed row
  int count = 0;  // rows in the run
};

// Compares image with shown row by row and copies the changed rows into shown; a
// different size (the text screen against graphics) changes every row.
std::vector<RowRun> TakeChangedRows(const ScreenImage& image, ScreenImage& shown);

}  // namespace qtod
