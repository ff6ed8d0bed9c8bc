// Helpers for the services, display and shell tests: a fresh run directory to work in, a
// program on the headless machine, the text screen as lines, and plane files of
// our own making (pictures with known pixels, a sprite sheet with a distinct
// pattern in every square).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "machine/machine.h"
#include "support/headless_machine.h"
#include "support/temp_dir.h"

namespace qtod::testing {

// A program's state (the whole program or the part a test needs) on the headless
// machine with an empty key timeline: keys are put into the keyboard buffer by the
// test, and a wait for a key that never comes ends the run as a closed window would.
template <class State>
struct HeadlessState {
  HeadlessState() : backend(HeadlessHost(HostOptions{})) {
    p = std::make_unique<State>();
    p->machine.host = backend.get();
  }
  State& operator*() { return *p; }
  State* operator->() { return p.get(); }
  Machine& m() { return p->machine; }

  std::unique_ptr<HostBackend> backend;
  std::unique_ptr<State> p;
};

// Row r (1..25) of the text screen, without its trailing blanks.
inline std::string TextRow(const Machine& m, int row) {
  std::string s;
  for (int c = 0; c < kTextColumns; ++c)
    s += static_cast<char>(m.textScreen[(row - 1) * kTextColumns + c].ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The text screen as lines, up to the last row that holds anything.
inline std::vector<std::string> TextLines(const Machine& m) {
  std::vector<std::string> lines;
  for (int r = 1; r <= kTextRows; ++r) lines.push_back(TextRow(m, r));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The colour attribute of text cell (row, column).
inline uint8_t TextAttr(const Machine& m, int row, int col) {
  return m.textScreen[(row - 1) * kTextColumns + (col - 1)].attr;
}

using PixelRule = std::function<int(int x, int y)>;

// One plane file of a 320 by 200 picture for page 0, with its 7-byte header.
inline std::string PlaneFile(const PixelRule& rule, int plane, int marker = 253,
                             int length = 8000) {
  std::string bytes;
  bytes += static_cast<char>(marker);
  auto word = [&](int v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>((v >> 8) & 0xFF);
  };
  word(0xA000);
  word(0);
  word(length);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int b = 0; b < kRowBytes; ++b) {
      int byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (rule(8 * b + bit, y) & (1 << plane)) byte |= 0x80 >> bit;
      }
      bytes += static_cast<char>(byte);
    }
  }
  return bytes;
}

// Writes base.bp1 .. base.bp4 for the picture the rule paints.
inline void WritePicture(const WorkDir& dir, const std::string& base, const PixelRule& rule) {
  for (int plane = 0; plane < 4; ++plane) {
    dir.Write(base + ".bp" + std::to_string(plane + 1), PlaneFile(rule, plane));
  }
}

// The number of the tile-block square (0..29, row by row) a sheet pixel lies in, or -1.
inline int SheetSquare(int x, int y) {
  if (x < 272 || y < 160) return -1;
  return ((y - 160) / 8) * 6 + (x - 272) / 8;
}

// The fixture sprite sheet: in the tile block, the first two pixels of each square
// spell its number and the rest is a shifted ramp; elsewhere a pattern that differs
// from pixel to pixel, so a misplaced capture shows.
inline int SheetPixel(int x, int y) {
  int sq = SheetSquare(x, y);
  if (sq >= 0) {
    int dx = (x - 272) % 8, dy = (y - 160) % 8;
    if (dy == 0 && dx == 0) return sq & 15;
    if (dy == 0 && dx == 1) return sq >> 4;
    return (dx + 2 * dy + sq) % 16;
  }
  return (3 * x + 5 * y + (x * y) % 7) % 16;
}

inline void WriteSheet(const WorkDir& dir) {
  WritePicture(dir, "sprsheet", SheetPixel);
}

// A help text file of n lines, line k reading "Line k" (CR LF endings).
inline std::string HelpFile(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += "Line " + std::to_string(k) + "\r\n";
  return s;
}

}  // namespace qtod::testing
