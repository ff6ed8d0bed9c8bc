// The shell's program-wide variables: the saved lock states, the page windows, the
// command line, the title colour, the highest level and the quit flag.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

namespace qtod {

struct ShellState {
  int16_t SavedInsert = 0;
  int16_t SavedCapsLock = 0;
  int16_t SavedNumLock = 0;
  int16_t SavedScrollLock = 0;
  std::array<int16_t, 4> PageTop{0, 1, 11, 21};  // entries 1..3
  std::string CommandLine;
  int16_t TitleColour = 1;
  int16_t MaxLevel = 0;
  int16_t QuitFlag = 0;
};

// Every field of a ShellState under its own name, in order, for the state dump and
// the tests' reader of it: f(name, field) for each. A field added to the struct
// gets its line here (a test holds the count of lines to the struct's fields).
template <class S, class F>
requires std::is_same_v<std::remove_const_t<S>, ShellState>
void VisitFields(S& s, F&& f) {
  f("SavedInsert", s.SavedInsert);
  f("SavedCapsLock", s.SavedCapsLock);
  f("SavedNumLock", s.SavedNumLock);
  f("SavedScrollLock", s.SavedScrollLock);
  f("PageTop", s.PageTop);
  f("CommandLine", s.CommandLine);
  f("TitleColour", s.TitleColour);
  f("MaxLevel", s.MaxLevel);
  f("QuitFlag", s.QuitFlag);
}

}  // namespace qtod
