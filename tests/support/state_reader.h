// Reads a state dump back into the state structs of a part of the program, field
// by field through the same visitors the dump is written with (VisitFields beside
// each struct), so a test names the variables it checks in code. A field the dump
// lacks, or gives in another form, throws std::runtime_error and fails the test.
// Image buffers are given as size and digest only: the size is checked, the words
// stay as the part had them. The machine's group is read as JSON (ParseJson).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "level/level_state.h"
#include "support/json.h"

namespace qtod::testing {

template <class T>
struct IsImageBuffer : std::false_type {};
template <std::size_t N>
struct IsImageBuffer<std::array<uint16_t, N>> : std::true_type {};

class FieldReader {
 public:
  explicit FieldReader(const Json& group) : group_(group) {}

  template <class T>
  void operator()(std::string_view name, T& field) const {
    Read(group_[std::string(name)], name, field);
  }

 private:
  template <class T>
  static void Read(const Json& j, std::string_view name, T& field) {
    if constexpr (std::is_same_v<T, bool>) {
      field = j.flag();
    } else if constexpr (std::is_same_v<T, char> || std::is_enum_v<T>) {
      if (j.str().size() != 1) Fault(name, "is not one character");
      field = static_cast<T>(j.str()[0]);
    } else if constexpr (std::is_integral_v<T>) {
      field = static_cast<T>(j.num());
      if (field != j.num()) Fault(name, "does not fit its field");
    } else if constexpr (std::is_same_v<T, std::string>) {
      field = j.str();
    } else if constexpr (std::is_same_v<T, BoardGrid>) {
      if (j.size() != kBoardSize) Fault(name, "has not one text per board row");
      for (int row = 1; row <= kBoardSize; ++row) {
        const std::string& text = j[row - 1].str();
        if (text.size() != kBoardSize) Fault(name, "has a row of another width");
        text.copy(field[row].data() + 1, kBoardSize);
      }
    } else if constexpr (std::is_same_v<T, std::vector<std::pair<int16_t, int16_t>>>) {
      field.clear();
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (j[i].size() != 2) Fault(name, "has a cell that is no column and row");
        field.emplace_back(static_cast<int16_t>(j[i][0].num()),
                           static_cast<int16_t>(j[i][1].num()));
      }
    } else if constexpr (requires { VisitFields(field, FieldReader(j)); }) {
      VisitFields(field, FieldReader(j));
    } else {
      Table(j, name, field);
    }
  }

  // Slot tables are dumped from slot 1.
  template <class T, std::size_t N>
  static void Table(const Json& j, std::string_view name, std::array<T, N>& table) {
    if constexpr (std::is_same_v<T, uint16_t>) {
      if (j["words"].num() != N) Fault(name, "is an image buffer of another size");
    } else if constexpr (IsImageBuffer<T>::value) {
      if (j.size() != N) Fault(name, "has another number of image buffers");
      for (std::size_t i = 0; i < N; ++i) Table(j[i], name, table[i]);
    } else {
      if (j.size() != N - 1) Fault(name, "has another number of slots");
      for (std::size_t slot = 1; slot < N; ++slot) {
        if constexpr (std::is_integral_v<T>) {
          Read(j[slot - 1], name, table[slot]);
        } else {
          VisitFields(table[slot], FieldReader(j[slot - 1]));
        }
      }
    }
  }

  [[noreturn]] static void Fault(std::string_view name, const char* what) {
    throw std::runtime_error(std::string(name) + " " + what);
  }

  const Json& group_;
};

// Every group of the program's parts that the part holds, from a parsed dump.
template <class Part>
void ReadStateGroups(const Json& dump, Part& p) {
  if constexpr (requires { p.shell; }) VisitFields(p.shell, FieldReader(dump["shell"]));
  if constexpr (requires { p.display; }) VisitFields(p.display, FieldReader(dump["display"]));
  if constexpr (requires { p.level; }) VisitFields(p.level, FieldReader(dump["level"]));
  if constexpr (requires { p.game; }) VisitFields(p.game, FieldReader(dump["game"]));
  if constexpr (requires { p.editor; }) VisitFields(p.editor, FieldReader(dump["editor"]));
  if constexpr (requires { p.hint; }) VisitFields(p.hint, FieldReader(dump["hint"]));
}

// A fresh part of the program holding what the dump's text gives.
template <class Part>
std::unique_ptr<Part> ReadStateDump(std::string_view text) {
  auto p = std::make_unique<Part>();
  ReadStateGroups(ParseJson(text), *p);
  return p;
}

}  // namespace qtod::testing
