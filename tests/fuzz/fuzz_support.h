// What the fuzz harnesses share: a scratch folder of their own that is the working
// directory (the game reads its files from there), a file written into it from the
// fuzzer's bytes, and a fresh program on the quiet backend for every input.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "host/quiet_backend.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "program.h"

namespace qtod::fuzz {

// Makes a fresh folder under the temporary folder and works in it; it goes when the
// harness ends. Corpus folders must then be given with their whole path.
inline void EnterScratchFolder() {
  static std::string folder;
  if (!folder.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "qtod-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) std::abort();
  folder = pattern;
  // What the game prints on its text screen goes nowhere; the fuzzer reports on the
  // error output.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
}

inline void WriteFile(const std::string& name, const uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// The harness's program made fresh for an input: as a new program on the quiet
// backend, with no keys to come, in the graphics mode. One program's memory serves
// every input, since a new one of some 300 KB for each would cost more than most
// inputs do.
inline Program& FreshProgram() {
  static const std::unique_ptr<const Program> blank = std::make_unique<Program>();
  static const std::unique_ptr<Program> program = std::make_unique<Program>();
  static QuietBackend host;
  *program = *blank;
  program->machine.host = &host;
  SetGraphicsMode(program->machine);
  return *program;
}

// Runs a part of the game to its end: the error screen ends the program, and a wait
// for a key that can never come ends the run, as they do in a real run. Any other
// way out (an error nobody traps, a crash) is a finding.
template <class Op>
void RunToItsEnd(Op&& op) {
  try {
    op();
  } catch (const ProgramEnd&) {
  } catch (const WindowClosed&) {
  }
}

}  // namespace qtod::fuzz
