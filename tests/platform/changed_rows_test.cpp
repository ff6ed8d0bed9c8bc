// Changed-row runs: the first frame is all rows, an unchanged frame none, changes come
// as runs of neighbouring rows, a new size redraws everything, and the frame taken
// becomes the one compared against next.
#include "platform/changed_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace qtod {
namespace {

std::vector<std::pair<int, int>> Runs(const ScreenImage& image, ScreenImage& shown) {
  std::vector<std::pair<int, int>> out;
  for (const RowRun& run : TakeChangedRows(image, shown)) out.emplace_back(run.first, run.count);
  return out;
}

using RunList = std::vector<std::pair<int, int>>;

TEST(ChangedRows, RunsOfChangedRowsAgainstTheFrameLastTaken) {
  auto image = std::make_unique<ScreenImage>();
  auto shown = std::make_unique<ScreenImage>();
  image->width = 320;
  image->height = 200;
  EXPECT_EQ(Runs(*image, *shown), (RunList{{0, 200}}));  // nothing drawn yet
  EXPECT_EQ(Runs(*image, *shown), RunList{});

  image->pixels[3 * 320 + 319] = 0xFFFFFF;  // last pixel of row 3
  image->pixels[4 * 320] = 0x00AA00;
  image->pixels[10 * 320 + 100] = 0x5555FF;
  image->pixels[199 * 320 + 7] = 0xAA0000;
  EXPECT_EQ(Runs(*image, *shown), (RunList{{3, 2}, {10, 1}, {199, 1}}));
  EXPECT_EQ(Runs(*image, *shown), RunList{});

  image->pixels[10 * 320 + 100] = 0;  // back as it was before: a change again
  EXPECT_EQ(Runs(*image, *shown), (RunList{{10, 1}}));
}

TEST(ChangedRows, ANewSizeRedrawsEveryRow) {
  auto image = std::make_unique<ScreenImage>();
  auto shown = std::make_unique<ScreenImage>();
  image->width = 320;
  image->height = 200;
  Runs(*image, *shown);
  image->width = 640;  // the text screen, all blank like the graphics before it
  EXPECT_EQ(Runs(*image, *shown), (RunList{{0, 200}}));
  EXPECT_EQ(shown->width, 640);
  EXPECT_EQ(Runs(*image, *shown), RunList{});
}

}  // namespace
}  // namespace qtod
