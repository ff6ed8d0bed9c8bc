// Helpers of the art tests: fresh temporary folders, running the art tools, and
// looking for sprites and 8 by 8 font text inside the generated pictures.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "artlib/art_picture.h"
#include "machine/screen.h"

namespace qtod::art::testing {

namespace fs = std::filesystem;

inline fs::path FreshDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() /
                 (std::string("qtod_art_") + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs a command line; the exit status, with its output in outFile.
inline int RunCommand(const std::string& command, const fs::path& outFile) {
  std::string line = command + " >" + outFile.string() + " 2>&1";
  int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunArtgen(const fs::path& assets, const fs::path& out) {
  fs::create_directories(out);
  return RunCommand(
      std::string(QTOD_ARTGEN) + " --source " + assets.string() + " --out " + out.string(),
      out / "artgen.log");
}

// The generator's output from the repository's art, made once per test program in
// a fresh folder that is removed at the end.
class Generated : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    dir_ = FreshDir("generated");
    status_ = RunArtgen(fs::path(QTOD_SOURCE_DIR) / "assets", dir_);
    std::string error;
    for (auto [base, pic] : {std::pair{"sprsheet", &sheet_}, std::pair{"ttlscrn", &title_},
                             std::pair{"opnscrn", &opening_}})
      loaded_ = ReadPlaneFiles(dir_.string(), base, *pic, error) && loaded_;
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

 protected:
  void SetUp() override {
    ASSERT_EQ(status_, 0) << ReadTextFile(dir_ / "artgen.log");
    ASSERT_TRUE(loaded_);
  }
  static std::string ReadTextFile(const fs::path& path) {
    std::vector<uint8_t> bytes;
    ReadFileBytes(path.string(), bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  static inline fs::path dir_;
  static inline int status_ = -1;
  static inline bool loaded_ = true;
  static inline Picture sheet_, title_, opening_;
};

inline std::string ReadText(const fs::path& path) {
  std::vector<uint8_t> bytes;
  ReadFileBytes(path.string(), bytes);
  return std::string(bytes.begin(), bytes.end());
}

// A page of the game as the program builds it: images put at their places.
struct Page {
  Picture pic;
  // Copies the sheet rectangle r to (x, y), as the program's put does.
  void Put(const Picture& sheet, const SheetRect& r, int x, int y) {
    for (int j = 0; j < r.Height(); ++j)
      for (int i = 0; i < r.Width(); ++i) pic.Set(x + i, y + j, sheet.Get(r.x1 + i, r.y1 + j));
  }
  bool AllBlank(int x1, int y1, int x2, int y2) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (pic.Get(x, y) != 0) return false;
    return true;
  }
  bool AnyInk(int x1, int y1, int x2, int y2) const { return !AllBlank(x1, y1, x2, y2); }
};

// Whether text in the game's font stands at (x, y): every ink pixel of one colour
// other than 0, every paper pixel 0.
inline bool TextAt(const Picture& pic, int x, int y, const std::string& text) {
  int ink = -1;
  for (size_t i = 0; i < text.size(); ++i)
    for (int r = 0; r < 8; ++r) {
      uint8_t bits = FontRow(static_cast<uint8_t>(text[i]), r);
      for (int b = 0; b < 8; ++b) {
        int px = x + static_cast<int>(i) * 8 + b, py = y + r;
        if (px < 0 || px >= kWidth || py < 0 || py >= kHeight) return false;
        int c = pic.Get(px, py);
        if (bits & (0x80 >> b)) {
          if (c == 0 || (ink >= 0 && c != ink)) return false;
          ink = c;
        } else if (c != 0) {
          return false;
        }
      }
    }
  return ink > 0;
}

// Whether the text stands anywhere with its top-left pixel inside the area.
inline bool TextWithin(const Picture& pic, int x1, int y1, int x2, int y2,
                       const std::string& text) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (TextAt(pic, x, y, text)) return true;
  return false;
}

inline bool SameSquare(const Picture& a, int ax, int ay, const Picture& b, int bx, int by,
                       int w = 8, int h = 8) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a.Get(ax + x, ay + y) != b.Get(bx + x, by + y)) return false;
  return true;
}

}  // namespace qtod::art::testing
