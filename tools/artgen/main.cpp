// qtod_artgen: makes the game's data files in the run directory. It composes the
// opening picture, the title picture and the sprite sheet from the text sources in
// assets/art/ and writes their twelve plane files, then copies the help text file
// and the level files beside them.
//
//   qtod_artgen --source <repo>/assets --out <run dir>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/files.h"
#include "scene.h"

namespace fs = std::filesystem;
using namespace qtod::art;

namespace {

// The sprite sheet: the scene draws the strips, panels and flags, then every tile
// sprite goes into its square of the tile block.
bool ComposeSheet(const std::string& artDir, const ArtSources& src, Picture& pic,
                  std::string& error) {
  std::vector<FlashRect> flashes;
  if (!RunScene(artDir + "/sheet.txt", src, pic, flashes, error)) return false;
  for (const SheetRect& r : kSheetRects) {
    if (!r.tile) continue;
    auto it = src.sprites.find(std::string(1, r.tile));
    if (it == src.sprites.end()) {
      error = std::string("sprites.txt has no sprite for the tile ") + r.tile + " (" +
              std::string(r.name) + ")";
      return false;
    }
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) pic.Set(r.x1 + x, r.y1 + y, it->second[y * 8 + x]);
  }
  return true;
}

// The title menu flashes attribute 10: it may appear only inside the marked areas.
bool ComposeTitle(const std::string& artDir, const ArtSources& src, Picture& pic,
                  std::string& error) {
  std::vector<FlashRect> flashes;
  if (!RunScene(artDir + "/title.txt", src, pic, flashes, error)) return false;
  int flashing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pic.Get(x, y) != 10) continue;
      bool inside = false;
      for (const FlashRect& f : flashes)
        inside = inside || (x >= f.x1 && x <= f.x2 && y >= f.y1 && y <= f.y2);
      if (!inside) {
        error = "title.txt: attribute 10 at (" + std::to_string(x) + ", " + std::to_string(y) +
                ") lies outside every flash area";
        return false;
      }
      ++flashing;
    }
  }
  if (flashing == 0) {
    error = "title.txt: nothing in attribute 10, so nothing would flash";
    return false;
  }
  return true;
}

// The help text and the levels are a few kilobytes each; nothing copied is larger.
constexpr std::size_t kLargestCopiedFile = 1024 * 1024;

bool CopyInto(const fs::path& from, const fs::path& outDir, std::string& error) {
  std::string bytes;
  if (qtod::ReadFileWithin(from.string(), kLargestCopiedFile, bytes) != qtod::BoundedRead::Done) {
    error = "cannot copy " + from.string() + ": not a readable file of at most 1 MB";
    return false;
  }
  return qtod::WriteOutputFile((outDir / from.filename()).string(), bytes, error);
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--source") source = argv[i + 1];
    if (a == "--out") out = argv[i + 1];
  }
  if (source.empty() || out.empty()) {
    std::fprintf(stderr, "usage: qtod_artgen --source <assets dir> --out <run dir>\n");
    return 2;
  }
  std::string error;
  std::error_code ec;
  fs::create_directories(out, ec);
  const std::string artDir = source + "/art";
  ArtSources src;
  if (!LoadArtSources(artDir, src, error)) {
    std::fprintf(stderr, "qtod_artgen: %s\n", error.c_str());
    return 1;
  }

  Picture opening, title, sheet;
  std::vector<FlashRect> unused;
  bool ok = RunScene(artDir + "/opening.txt", src, opening, unused, error) &&
            ComposeTitle(artDir, src, title, error) && ComposeSheet(artDir, src, sheet, error) &&
            WritePlaneFiles(opening, out, "opnscrn", error) &&
            WritePlaneFiles(title, out, "ttlscrn", error) &&
            WritePlaneFiles(sheet, out, "sprsheet", error) &&
            CopyInto(fs::path(source) / "help" / "QTODH.DTA", out, error);
  // Whatever level files and hints exist go beside the program as well.
  if (ok && fs::is_directory(fs::path(source) / "levels")) {
    for (const auto& entry : fs::directory_iterator(fs::path(source) / "levels")) {
      std::string ext = entry.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (ok && entry.is_regular_file() && (ext == ".SCR" || ext == ".HNT"))
        ok = CopyInto(entry.path(), out, error);
    }
  }
  if (!ok) {
    std::fprintf(stderr, "qtod_artgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
