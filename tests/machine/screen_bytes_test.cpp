// Image buffers and boxes work on whole display bytes. These tests hold them to the
// pixel-by-pixel rule on a table of positions and widths: on byte boundaries and off
// them, with whole and partial last bytes, at the screen's edges and on several
// pages. Every byte of all four planes must come out as the pixel rule leaves it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/errors.h"
#include "machine/machine.h"
#include "machine/screen.h"

namespace qtod {
namespace {

// A fixed pseudo-random sequence, so every run tests the same pictures.
struct Noise {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

// A machine whose display memory is noise in every plane and page.
std::unique_ptr<Machine> NoisyMachine(uint32_t seed) {
  auto m = std::make_unique<Machine>();
  Noise noise{seed};
  for (auto& plane : m->planes) {
    for (auto& byte : plane) byte = static_cast<uint8_t>(noise.Next());
  }
  return m;
}

// An image buffer of the given size filled with noise, padding byte included.
std::vector<uint16_t> NoisyImage(int width, int height, uint32_t seed) {
  std::vector<uint16_t> buffer(ImageBufferWords(width, height));
  Noise noise{seed};
  for (auto& word : buffer) word = static_cast<uint16_t>(noise.Next());
  buffer[0] = static_cast<uint16_t>(width);
  buffer[1] = static_cast<uint16_t>(height);
  return buffer;
}

// Byte n of an image buffer after its size words (two to a word, low byte first).
uint8_t ImageByte(const std::vector<uint16_t>& buffer, int n) {
  const uint16_t word = buffer[2 + n / 2];
  return static_cast<uint8_t>(n % 2 == 0 ? word & 0xFF : word >> 8);
}

void SetImageByte(std::vector<uint16_t>& buffer, int n, uint8_t value) {
  uint16_t& word = buffer[2 + n / 2];
  word = n % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00) | value)
                    : static_cast<uint16_t>((word & 0x00FF) | (value << 8));
}

// The pixel rule: every pixel of the image goes through SetPixel on the active page.
void PutByPixels(Machine& m, int x, int y, const std::vector<uint16_t>& buffer) {
  const int width = buffer[0], height = buffer[1], rowBytes = (width + 7) / 8;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      int attr = 0;
      for (int plane = 0; plane < 4; ++plane) {
        if (ImageByte(buffer, (row * 4 + plane) * rowBytes + col / 8) & (0x80 >> (col % 8))) {
          attr |= 1 << plane;
        }
      }
      SetPixel(m, m.activePage, x + col, y + row, attr);
    }
  }
}

// The pixel rule for a capture: each bit from GetPixel on the active page.
void CaptureByPixels(const Machine& m, int x1, int y1, int width, int height,
                     std::vector<uint16_t>& buffer) {
  const int rowBytes = (width + 7) / 8;
  buffer[0] = static_cast<uint16_t>(width);
  buffer[1] = static_cast<uint16_t>(height);
  int n = 0;
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int b = 0; b < rowBytes; ++b) {
        uint8_t value = 0;
        for (int bit = 0; bit < 8 && b * 8 + bit < width; ++bit) {
          if (GetPixel(m, m.activePage, x1 + b * 8 + bit, y1 + y) & (1 << plane)) {
            value |= static_cast<uint8_t>(0x80 >> bit);
          }
        }
        SetImageByte(buffer, n++, value);
      }
    }
  }
}

// The first plane byte that differs, as "plane p offset o", or "" when all agree.
std::string FirstDifference(const Machine& a, const Machine& b) {
  for (int plane = 0; plane < 4; ++plane) {
    for (int i = 0; i < kPlaneBytes; ++i) {
      if (a.planes[i][plane] != b.planes[i][plane]) {
        return "plane " + std::to_string(plane) + " offset " + std::to_string(i);
      }
    }
  }
  return "";
}

struct Placement {
  int x, y, width, height;
};

// Byte-aligned and not, one pixel to a whole row wide, partial last bytes, both
// right-hand and bottom edges of the screen.
const Placement kPlacements[] = {
    {0, 0, 8, 8},     {16, 100, 8, 3},  {24, 0, 8, 200},   {27, 0, 8, 200},   {8, 16, 8, 8},
    {312, 192, 8, 8}, {3, 5, 8, 8},     {7, 9, 8, 8},      {311, 191, 8, 8},  {0, 0, 1, 1},
    {319, 199, 1, 1}, {5, 2, 1, 4},     {16, 3, 3, 5},     {13, 3, 3, 5},     {6, 3, 3, 5},
    {24, 7, 7, 2},    {25, 7, 7, 2},    {40, 1, 9, 3},     {41, 1, 9, 3},     {47, 1, 9, 3},
    {64, 30, 15, 6},  {70, 30, 15, 6},  {80, 50, 16, 4},   {81, 50, 16, 4},   {96, 60, 17, 5},
    {99, 60, 17, 5},  {0, 41, 320, 40}, {0, 100, 102, 47}, {102, 81, 117, 9}, {228, 175, 35, 7},
    {285, 10, 35, 7}, {304, 20, 16, 2}, {1, 190, 319, 10},
};

TEST(ImageBytes, PutMatchesThePixelRule) {
  const int pages[] = {0, 1, 3, 7};
  uint32_t seed = 1;
  for (int page : pages) {
    for (const Placement& c : kPlacements) {
      const std::string what = "page " + std::to_string(page) + " at " + std::to_string(c.x) + "," +
                               std::to_string(c.y) + " size " + std::to_string(c.width) + "x" +
                               std::to_string(c.height);
      auto fast = NoisyMachine(++seed);
      fast->activePage = page;
      auto rule = std::make_unique<Machine>(*fast);
      const std::vector<uint16_t> image = NoisyImage(c.width, c.height, ++seed);
      const uint64_t before = fast->screenVersion;
      PutImage(*fast, c.x, c.y, image);
      PutByPixels(*rule, c.x, c.y, image);
      EXPECT_EQ(FirstDifference(*fast, *rule), "") << what;
      EXPECT_GT(fast->screenVersion, before) << what;
    }
  }
}

// The tile path puts the same bytes as the pixel rule and marks its one cell; a put
// of the tag a cell still holds writes nothing, and any other write into the cell
// makes the next put of that tag write again.
TEST(ImageBytes, TilePutMatchesThePixelRuleAndSkipsOnlyWhatTheCellStillShows) {
  const std::pair<int, int> cells[] = {{0, 0}, {39, 24}, {17, 22}, {0, 24}, {39, 0}};
  uint32_t seed = 100;
  for (int page : {0, 2, 7}) {
    for (auto [col, row] : cells) {
      const std::string what = "page " + std::to_string(page) + " cell " + std::to_string(col) +
                               "," + std::to_string(row);
      auto fast = NoisyMachine(++seed);
      fast->activePage = page;
      auto rule = std::make_unique<Machine>(*fast);
      const std::vector<uint16_t> image = NoisyImage(8, 8, ++seed);
      PutTileImage(*fast, col, row, image.data(), 5);
      PutByPixels(*rule, 8 * col, 8 * row, image);
      EXPECT_EQ(FirstDifference(*fast, *rule), "") << what;
      for (int r = 0; r < kTextRows; ++r) {
        EXPECT_EQ(fast->pageChanges[page][r].count(), r == row ? 1u : 0u) << what << " row " << r;
      }
      EXPECT_TRUE(fast->pageChanges[page][row][col]) << what;

      // The cell still shows tag 5: a put of it is left out, even of other bytes.
      const std::vector<uint16_t> other = NoisyImage(8, 8, ++seed);
      PutTileImage(*fast, col, row, other.data(), 5);
      EXPECT_EQ(FirstDifference(*fast, *rule), "") << what;
      // A pixel written into the cell: the same tag is put again.
      SetPixel(*fast, page, 8 * col + 3, 8 * row + 4, 9);
      PutTileImage(*fast, col, row, other.data(), 5);
      PutByPixels(*rule, 8 * col, 8 * row, other);
      EXPECT_EQ(FirstDifference(*fast, *rule), "") << what << " after a pixel";
    }
  }
}

TEST(ImageBytes, CaptureMatchesThePixelRuleAndKeepsThePaddingByte) {
  const int pages[] = {0, 2, 7};
  uint32_t seed = 100;
  for (int page : pages) {
    for (const Placement& c : kPlacements) {
      const std::string what = "page " + std::to_string(page) + " at " + std::to_string(c.x) + "," +
                               std::to_string(c.y) + " size " + std::to_string(c.width) + "x" +
                               std::to_string(c.height);
      auto m = NoisyMachine(++seed);
      m->activePage = page;
      // Both buffers start as the same noise: bytes past the image must stay.
      std::vector<uint16_t> fast = NoisyImage(c.width, c.height, ++seed);
      fast.push_back(0xBEEF);
      std::vector<uint16_t> rule = fast;
      CaptureImage(*m, c.x, c.y, c.x + c.width - 1, c.y + c.height - 1, fast);
      CaptureByPixels(*m, c.x, c.y, c.width, c.height, rule);
      EXPECT_EQ(fast, rule) << what;
    }
  }
}

TEST(ImageBytes, CaptureThenPutElsewhereMovesThePicture) {
  // From every alignment to every other: the picture arrives pixel for pixel.
  auto m = NoisyMachine(7);
  m->activePage = 2;
  for (int from = 0; from < 8; ++from) {
    for (int to = 0; to < 8; ++to) {
      const int width = 13, height = 3;
      std::vector<uint16_t> image(ImageBufferWords(width, height));
      CaptureImage(*m, 40 + from, 10, 40 + from + width - 1, 10 + height - 1, image);
      PutImage(*m, 160 + to, 100, image);
      int wrong = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          wrong += GetPixel(*m, 2, 40 + from + x, 10 + y) != GetPixel(*m, 2, 160 + to + x, 100 + y);
        }
      }
      EXPECT_EQ(wrong, 0) << "from offset " << from << " to offset " << to;
    }
  }
}

TEST(ImageBytes, APageNumberPastTheLastDrawsNothingAndCapturesBlank) {
  auto m = NoisyMachine(9);
  m->activePage = kPageCount;
  auto before = std::make_unique<Machine>(*m);
  PutImage(*m, 8, 8, NoisyImage(8, 8, 3));
  PutImage(*m, 3, 8, NoisyImage(21, 8, 4));
  FilledBox(*m, 0, 0, 319, 199, 15);
  EXPECT_EQ(FirstDifference(*m, *before), "");
  std::vector<uint16_t> image = NoisyImage(12, 2, 5);
  CaptureImage(*m, 3, 3, 14, 4, image);
  for (int n = 0; n < 2 * 4 * 2; ++n) EXPECT_EQ(ImageByte(image, n), 0) << n;
}

// The solver's copies: every put and box makes its checks and writes nothing, and
// the window is told of no change.
TEST(ImageBytes, AMachineNobodySeesMakesTheChecksButWritesNothing) {
  auto m = NoisyMachine(13);
  m->activePage = 2;
  m->drawingOff = true;
  auto before = std::make_unique<Machine>(*m);
  PutImage(*m, 8, 8, NoisyImage(8, 8, 3));
  PutImage(*m, 3, 8, NoisyImage(21, 8, 4));
  PutTileImage(*m, 5, 6, NoisyImage(8, 8, 5).data(), 7);
  FilledBox(*m, 0, 0, 319, 199, 15);
  EXPECT_EQ(FirstDifference(*m, *before), "");
  EXPECT_EQ(m->screenVersion, before->screenVersion);
  EXPECT_TRUE(m->pageChanges == before->pageChanges);
  EXPECT_TRUE(m->cellTags == before->cellTags);
  EXPECT_THROW(PutImage(*m, 313, 0, NoisyImage(8, 8, 12)), BasicError);
}

TEST(ImageBytes, PutOutsideTheScreenIsStillAnErrorAndDrawsNothing) {
  const Placement outside[] = {{313, 0, 8, 8}, {0, 193, 8, 8}, {-1, 0, 8, 8},
                               {0, -1, 1, 1},  {1, 0, 320, 1}, {320, 0, 1, 1}};
  for (const Placement& c : outside) {
    auto m = NoisyMachine(11);
    auto before = std::make_unique<Machine>(*m);
    try {
      PutImage(*m, c.x, c.y, NoisyImage(c.width, c.height, 12));
      ADD_FAILURE() << "no error at " << c.x << "," << c.y;
    } catch (const BasicError& e) {
      EXPECT_EQ(e.number, 5);
    }
    EXPECT_EQ(FirstDifference(*m, *before), "") << c.x << "," << c.y;
  }
}

TEST(BoxBytes, FilledBoxMatchesThePixelRule) {
  struct Box {
    int x1, y1, x2, y2, attribute;
  };
  const Box boxes[] = {
      {0, 0, 319, 199, 9}, {8, 8, 15, 15, 15},       {3, 3, 4, 4, 5},        {9, 0, 9, 199, 6},
      {2, 5, 13, 6, 10},   {0, 7, 7, 7, 0},          {7, 7, 8, 7, 12},       {1, 20, 318, 25, 3},
      {15, 40, 16, 44, 1}, {300, 190, 400, 250, 14}, {-20, -5, 5, 3, 2},     {50, 60, 20, 30, 11},
      {-9, 10, -1, 20, 4}, {320, 0, 330, 5, 4},      {5, 100, 214, 199, 19}, {17, 1, 23, 2, -1},
  };
  uint32_t seed = 200;
  for (int page : {0, 5}) {
    for (const Box& b : boxes) {
      const std::string what = "page " + std::to_string(page) + " box " + std::to_string(b.x1) +
                               "," + std::to_string(b.y1) + "-" + std::to_string(b.x2) + "," +
                               std::to_string(b.y2) + " attribute " + std::to_string(b.attribute);
      auto fast = NoisyMachine(++seed);
      fast->activePage = page;
      auto rule = std::make_unique<Machine>(*fast);
      FilledBox(*fast, b.x1, b.y1, b.x2, b.y2, b.attribute);
      for (int y = std::min(b.y1, b.y2); y <= std::max(b.y1, b.y2); ++y) {
        for (int x = std::min(b.x1, b.x2); x <= std::max(b.x1, b.x2); ++x) {
          SetPixel(*rule, page, x, y, b.attribute);
        }
      }
      EXPECT_EQ(FirstDifference(*fast, *rule), "") << what;
    }
  }
}

}  // namespace
}  // namespace qtod
