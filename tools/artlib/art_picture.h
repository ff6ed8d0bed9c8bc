// Shared by the art tools and their tests: a 320 by 200 picture of attributes, the
// plane files the game loads it from, and the 39 rectangles the game cuts from the
// sprite sheet. Header only, so that each tool and test can include it directly.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "level/tiles.h"
#include "machine/files.h"

namespace qtod::art {

using qtod::kSheetSquareCount;
using qtod::kSheetSquares;
using qtod::SheetSquare;

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kRowBytes = kWidth / 8;
constexpr int kPlaneBytes = kRowBytes * kHeight;  // 8000
constexpr int kHeaderBytes = 7;

// One attribute (0..15) per pixel, rows top to bottom.
struct Picture {
  std::array<uint8_t, kWidth * kHeight> px{};
  uint8_t Get(int x, int y) const { return px[y * kWidth + x]; }
  void Set(int x, int y, int attr) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) px[y * kWidth + x] = attr & 15;
  }
  bool operator==(const Picture&) const = default;
};

// Plane k (0..3) of a picture: 200 rows of 40 bytes, leftmost pixel in bit 7.
inline std::vector<uint8_t> PlaneBytes(const Picture& pic, int plane) {
  std::vector<uint8_t> out(kPlaneBytes, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pic.Get(x, y) & (1 << plane)) out[y * kRowBytes + x / 8] |= 0x80 >> (x % 8);
    }
  }
  return out;
}

// A whole plane file: marker FDh, segment A000h, offset 0, length 8000, then the data.
inline std::vector<uint8_t> PlaneFileBytes(const Picture& pic, int plane) {
  std::vector<uint8_t> out = {0xFD, 0x00, 0xA0, 0x00, 0x00, kPlaneBytes & 0xFF, kPlaneBytes >> 8};
  std::vector<uint8_t> data = PlaneBytes(pic, plane);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

inline std::string PlaneFileName(const std::string& dir, const std::string& base, int plane) {
  return dir + "/" + base + ".bp" + std::to_string(plane + 1);
}

inline bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

// Writes base.bp1 .. base.bp4 into dir; false with a message on failure.
inline bool WritePlaneFiles(const Picture& pic, const std::string& dir, const std::string& base,
                            std::string& error) {
  for (int k = 0; k < 4; ++k) {
    std::string name = PlaneFileName(dir, base, k);
    const std::vector<uint8_t> bytes = PlaneFileBytes(pic, k);
    if (!WriteOutputFile(
            name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            error)) {
      return false;
    }
  }
  return true;
}

// Reads base.bp1 .. base.bp4 from dir, as the game's loader would place them on page 0.
inline bool ReadPlaneFiles(const std::string& dir, const std::string& base, Picture& pic,
                           std::string& error) {
  pic = Picture{};
  for (int k = 0; k < 4; ++k) {
    std::string name = PlaneFileName(dir, base, k);
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(name, bytes)) {
      error = "cannot read " + name;
      return false;
    }
    if (bytes.size() < kHeaderBytes || bytes[0] != 0xFD) {
      error = name + ": not a plane file";
      return false;
    }
    int segment = bytes[1] | bytes[2] << 8, offset = bytes[3] | bytes[4] << 8;
    int length = bytes[5] | bytes[6] << 8;
    if (segment != 0xA000 || offset != 0 || length != kPlaneBytes ||
        bytes.size() < static_cast<size_t>(kHeaderBytes + length)) {
      error = name + ": does not fill page 0 with 8000 bytes";
      return false;
    }
    for (int i = 0; i < kPlaneBytes; ++i) {
      for (int b = 0; b < 8; ++b) {
        if (bytes[kHeaderBytes + i] & (0x80 >> b)) {
          int x = (i % kRowBytes) * 8 + b, y = i / kRowBytes;
          pic.Set(x, y, pic.Get(x, y) | (1 << k));
        }
      }
    }
  }
  return true;
}

// The rectangles the game cuts from the sprite sheet, inclusive corners, in cutting
// order: the tile table's squares, which carry their character, then the strips,
// panels and flags.
struct SheetRect {
  std::string_view name;
  char tile;  // 0 for strips, panels and flags
  int x1, y1, x2, y2;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};

inline constexpr std::array<SheetRect, 9> kStripRects = {{
    {"LevelDonePanel", 0, 0, 106, 101, 152},
    {"GameOverPanel", 0, 0, 153, 101, 199},
    {"OptionsPanel", 0, 102, 81, 218, 199},
    {"GameStatusStrip", 0, 0, 41, 319, 80},
    {"EditorStatusStrip", 0, 0, 0, 319, 39},
    {"WallWalkFlagOff", 0, 78, 29, 112, 35},
    {"WallWalkFlagOn", 0, 228, 175, 262, 181},
    {"DrawModeOff", 0, 228, 159, 254, 165},
    {"DrawModeOn", 0, 228, 167, 254, 173},
}};

inline constexpr std::array<SheetRect, kSheetSquareCount + kStripRects.size()> kSheetRects = [] {
  std::array<SheetRect, kSheetSquareCount + kStripRects.size()> rects{};
  std::size_t i = 0;
  for (const SheetSquare& s : kSheetSquares) {
    rects[i++] = {s.name, s.character, s.x, s.y, s.x + 7, s.y + 7};
  }
  for (const SheetRect& r : kStripRects) rects[i++] = r;
  return rects;
}();

inline const SheetRect* FindSheetRect(std::string_view name) {
  for (const SheetRect& r : kSheetRects) {
    if (name == r.name) return &r;
  }
  return nullptr;
}

inline const SheetRect* FindTileRect(char tile) {
  for (const SheetRect& r : kSheetRects) {
    if (r.tile == tile) return &r;
  }
  return nullptr;
}

}  // namespace qtod::art
