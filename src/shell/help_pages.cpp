// The three help pages on display pages 5 to 7: a ring of wall tiles, 21 lines of the
// help text file each, and sample tiles beside the lines that explain them.
#include <array>
#include <span>
#include <string>

#include "display/display.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/textfile.h"
#include "shell/shell.h"

namespace qtod {

namespace {

constexpr std::string_view kHelpFileName = "QTODH.DTA";
constexpr int kHelpReadLocation = 100;
constexpr int kFirstHelpPage = 5;
constexpr int kLastHelpPage = 7;
constexpr int kLinesPerPage = 21;
constexpr std::size_t kLineWidth = 36;
constexpr int kMissingFileSeconds = 1;

struct SampleTile {
  int x;
  int y;
  char character;
};

// Help page 1: the tile alphabet beside its names, and the wall-walk token once more.
constexpr std::array<SampleTile, 17> kFirstPageSamples{{
    {3, 3, tile::kSolWall},
    {22, 3, tile::kWallWalkToken},
    {3, 4, tile::kDigWall},
    {22, 4, tile::kGold},
    {3, 5, tile::kLadder},
    {22, 5, tile::kPlayer},
    {3, 6, tile::kExitLadder},
    {22, 6, tile::kEnemy},
    {3, 7, tile::kCatwalk},
    {22, 7, tile::kDeath},
    {3, 8, tile::kBonus},
    {22, 8, tile::kBlank},
    {3, 9, tile::kFakeWall},
    {22, 9, tile::kInvisWall},
    {3, 10, tile::kImmedExit},
    {22, 10, tile::kTeleporter},
    {30, 15, tile::kWallWalkToken},
}};

// Help page 3: the editor's tile keys.
constexpr std::array<SampleTile, 14> kThirdPageSamples{{
    {19, 3, tile::kBlank},
    {19, 4, tile::kSolWall},
    {19, 5, tile::kDigWall},
    {19, 6, tile::kLadder},
    {19, 7, tile::kExitLadder},
    {19, 8, tile::kCatwalk},
    {19, 9, tile::kGold},
    {19, 10, tile::kPlayer},
    {19, 11, tile::kEnemy},
    {19, 12, tile::kDeath},
    {36, 9, tile::kInvisWall},
    {36, 10, tile::kFakeWall},
    {36, 11, tile::kImmedExit},
    {36, 12, tile::kTeleporter},
}};

// A ring of alternating solid wall and brick around the page.
void DrawBorder(Program& p) {
  for (int x = 1; x <= 39; x += 2) {
    DrawTile(p, tile::kSolWall, x, 0);
    DrawTile(p, tile::kDigWall, x - 1, 0);
    DrawTile(p, tile::kSolWall, x, 24);
    DrawTile(p, tile::kDigWall, x - 1, 24);
  }
  for (int y = 1; y <= 23; y += 2) {
    DrawTile(p, tile::kSolWall, 0, y);
    DrawTile(p, tile::kDigWall, 0, y - 1);
    DrawTile(p, tile::kDigWall, 39, y);
    DrawTile(p, tile::kSolWall, 39, y - 1);
  }
}

void DrawSamples(Program& p, std::span<const SampleTile> samples) {
  for (const SampleTile& t : samples) DrawTile(p, t.character, t.x, t.y);
}

}  // namespace

std::string_view HelpFileName() {
  return kHelpFileName;
}

void BuildHelpPages(Program& p) {
  Machine& m = p.machine;
  if (FileExists(p, kHelpFileName) == 0) {
    Beep(m);
    PaletteDefault(m);
    PrintText(m, "Help text file not found!", true);
    TimedWait(m, kMissingFileSeconds);
    return;
  }

  Guarded(p, kHelpReadLocation, [&] {
    TextFile file;
    OpenForReading(file, kHelpFileName, kHelpFileBound);
    for (int page = kFirstHelpPage; page <= kLastHelpPage; ++page) {
      SetPages(m, page, page);
      DrawBorder(p);
      for (int n = 1; n <= kLinesPerPage; ++n) {
        const std::string line = ReadLine(file, kLineWidth);
        Locate(m, n + 2, 3);
        PrintText(m, line, true);
      }
      if (page == kFirstHelpPage) DrawSamples(p, kFirstPageSamples);
      if (page == kLastHelpPage) DrawSamples(p, kThirdPageSamples);
    }
    CloseFile(file);
  });
  SetPages(m, 0, 0);
}

}  // namespace qtod
