// Test support for the level tests: a fresh working directory per test, level
// file texts made to order, and a quiet backend that counts the notes it is given.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/quiet_backend.h"
#include "level/tiles.h"
#include "machine/errors.h"
#include "machine/machine.h"
#include "support/json.h"
#include "support/temp_dir.h"

namespace qtod::leveltest {

// A fresh temporary directory that is the working directory while it lives.
using testing::WorkDir;

// The shipped set: TOD00 to TOD14.
constexpr int kHighestShippedLevel = 14;

// A level's two-digit number, "07".
inline std::string LevelNumberText(int level) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d", level);
  return number;
}

// The name of a test that runs once for every shipped level: "TOD07".
inline std::string ShippedLevelName(const ::testing::TestParamInfo<int>& info) {
  return "TOD" + LevelNumberText(info.param);
}

// A level as the editor would write it: 40 rows (each padded with "." to 40),
// the 20 slots and the flag.
struct LevelText {
  std::array<std::string, 41> rows;
  std::array<std::pair<int, int>, 21> slots{};  // (col, row) for slots 1..20
  int flag = 0;

  LevelText() {
    for (int r = 1; r <= 40; ++r) rows[r] = std::string(40, tile::kBlank);
  }
  // Puts a tile at (row, col) of the level.
  LevelText& Set(int row, int col, char c) {
    rows[row][col - 1] = c;
    return *this;
  }
  LevelText& Row(int row, const std::string& cells) {
    rows[row] = cells;
    rows[row].resize(40, tile::kBlank);
    return *this;
  }
  std::string RowLines() const {
    std::string s;
    for (int r = 1; r <= 40; ++r) s += "\"" + rows[r] + "\"\r\n";
    return s;
  }
  std::string Bytes() const {
    std::string s = RowLines();
    for (int k = 1; k <= 20; ++k) {
      s += std::to_string(slots[k].first) + "," + std::to_string(slots[k].second) + "\r\n";
    }
    return s + std::to_string(flag) + "\r\n";
  }
};

// The value the state dump gives a variable of the game's parts, a text as it is
// and a number in its digits; empty when no part has such a variable.
inline std::string DumpValue(const std::string& dump, const std::string& name) {
  const testing::Json state = testing::ParseJson(dump);
  for (const char* group : {"shell", "display", "level", "game", "editor"}) {
    if (!state[group].has(name)) continue;
    const testing::Json& value = state[group][name];
    if (const auto* text = std::get_if<std::string>(&value.v)) return *text;
    return std::to_string(static_cast<long long>(value.num()));
  }
  return "";
}

// The quiet backend that lets every note sound at once: the clock runs on to the
// note's end, so the loudspeaker's queue never fills, and every note given is counted.
class NoteCountingBackend : public QuietBackend {
 public:
  void QueueNote(Machine& m, const Note& note) override {
    ++notes;
    m.nowMs = std::max(m.nowMs, note.startMs + note.totalMs);
  }
  int notes = 0;
};

}  // namespace qtod::leveltest
