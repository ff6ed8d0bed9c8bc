// Runs of the real program on the headless machine in a directory of the test's:
// the run directory's files copied in, the program's standard output and exit
// status taken, and its screenshots read back.
#pragma once

#include <png.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace qtod::testing {

// The text quoted for the shell, as one word.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Copies the files of the run directory (pictures, help text, level files) into dir,
// all but the program itself; without the level files when levels is false.
inline void CopyRunFiles(const std::filesystem::path& dir, bool levels = true) {
  for (const auto& entry : std::filesystem::directory_iterator(QTOD_RUN_DIR)) {
    const std::string name = entry.path().filename().string();
    const bool level = name.rfind("TOD", 0) == 0;
    if (entry.is_regular_file() && (levels || !level) && name != "quarrytod") {
      std::filesystem::copy_file(entry.path(), dir / name);
    }
  }
}

struct RunResult {
  std::string out;  // standard output and standard error together
  int status = -1;  // the exit status, -1 when the program did not exit
};

// Runs a shell command, its standard error joined to its standard output.
inline RunResult RunCommand(const std::string& command) {
  RunResult r;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int raw = ::pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Runs the program headless in dir with the arguments, each quoted.
inline RunResult RunProgram(const std::filesystem::path& dir,
                            const std::vector<std::string>& args) {
  std::string command = "cd " + Quote(dir.string()) + " && " + Quote(QTOD_BINARY) + " --headless";
  for (const std::string& a : args) command += " " + Quote(a);
  return RunCommand(command);
}

// A screenshot as 0xRRGGBB pixels with its size.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline bool ReadShot(const std::filesystem::path& file, Shot& shot) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.string().c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
  for (size_t i = 0; i < shot.pixels.size(); ++i) {
    shot.pixels[i] = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
  }
  return true;
}

}  // namespace qtod::testing
