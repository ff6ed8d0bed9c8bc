// Picture files: the check that all twelve plane files are there, and the loader
// that copies a picture's four bit planes straight into display memory.
#include <array>
#include <string>
#include <string_view>

#include "display/display.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "services/services.h"

namespace qtod {

namespace {

constexpr int kPlaneCount = 4;
constexpr std::size_t kBaseNameLimit = 8;
constexpr int kMissingFilesWaitSeconds = 4;

// The three pictures with the message that stands for any of their files missing.
struct PictureFiles {
  std::string_view baseName;
  std::string_view missingMessage;
};

constexpr std::array<PictureFiles, 3> kPictures{{
    {"opnscrn", "One or more of the OPNSCRN.BPx files is missing!"},
    {"ttlscrn", "One or more of the TTLSET.BPx files is missing!"},
    {"sprsheet", "One or more of the SPRSET2.BPx files are missing!"},
}};

std::string PlaneFileName(std::string_view baseName, int plane) {
  return std::string(baseName) + ".bp" + static_cast<char>('1' + plane);
}

}  // namespace

bool CheckPictureFiles(DisplayPart& p) {
  std::array<bool, kPictures.size()> missing{};
  bool anyMissing = false;
  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    for (int plane = 0; plane < kPlaneCount; ++plane) {
      if (FileExists(p, PlaneFileName(kPictures[i].baseName, plane)) == 0) missing[i] = true;
    }
    anyMissing = anyMissing || missing[i];
  }
  if (!anyMissing) return true;

  Machine& m = p.machine;
  SetTextMode(m);
  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    if (missing[i]) PrintText(m, kPictures[i].missingMessage, true);
  }
  PrintText(m, "", true);
  PrintText(m, "Exiting Program", true);
  TimedWait(m, kMissingFilesWaitSeconds);
  return false;
}

std::array<std::string, 12> PictureFileNames() {
  static_assert(kPictures.size() * kPlaneCount == 12);
  std::array<std::string, 12> names;
  for (std::size_t i = 0; i < kPictures.size(); ++i) {
    for (int plane = 0; plane < kPlaneCount; ++plane) {
      names[i * kPlaneCount + plane] = PlaneFileName(kPictures[i].baseName, plane);
    }
  }
  return names;
}

void LoadPicture(DisplayPart& p, std::string_view baseName) {
  if (baseName.size() > kBaseNameLimit) baseName = baseName.substr(0, kBaseNameLimit);
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    SetPlaneMask(p.machine, static_cast<uint8_t>(1u << plane));
    LoadImageFile(p, std::string(baseName) + ".BP" + static_cast<char>('1' + plane));
  }
  // Later drawing reaches all four planes again.
  SetPlaneMask(p.machine, 0x0F);
}

}  // namespace qtod
