// qtod_planepng: converts a picture between its four plane files and a PNG, so the
// art can be viewed and edited in an ordinary paint program, and makes an enlarged
// contact sheet of every sprite, strip, panel and flag cut from the sprite sheet.
//
//   qtod_planepng --to-png DIR BASE OUT.png [--scale N]
//   qtod_planepng --to-planes IN.png DIR BASE
//   qtod_planepng --contact-sheet DIR OUT.png
//   qtod_planepng --screens DIR OUT.png
//   qtod_planepng --levels DIR OUT.png
//   qtod_planepng --icon DIR OUT.png SIZE
//
// --screens puts the strips, panels and flags where the game puts them, with sample
// values drawn into their cells the way the game draws them, for checking that the
// captions line up (play status line, options screen, level-complete and game-over
// panels, editor panel).
//
// --levels draws every level file of DIR whole, as the editor shows its tiles, with
// the teleporter pairs joined by lines: the level set at a glance.
//
// --to-png --scale N enlarges every pixel to an N by N square, N from 1 to 10.
//
// --icon makes the desktop icon: the Player's sprite from the sprite sheet, SIZE by
// SIZE pixels (a multiple of 8 from 8 to 512), with its black ground transparent.
//
// A PNG made at scale 1 holds the 16 standard colours as a palette; reading it back
// gives the same plane files byte for byte. PNGs read back must be 320 by 200 and use
// only the 16 standard colours.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "artlib/art_picture.h"
#include "artlib/art_png.h"
#include "level_sheet.h"
#include "sheet_label.h"

using namespace qtod::art;

namespace {

// Puts rectangle r of the sheet at (x, y), each pixel as a scale by scale block, in
// a thin frame.
void Cut(RgbImage& img, const Picture& sheet, const SheetRect& r, int x, int y, int scale) {
  const uint32_t frame = 0x808080;
  for (int i = -1; i <= r.Width() * scale; ++i) {
    img.Set(x + i, y - 1, frame);
    img.Set(x + i, y + r.Height() * scale, frame);
  }
  for (int j = -1; j <= r.Height() * scale; ++j) {
    img.Set(x - 1, y + j, frame);
    img.Set(x + r.Width() * scale, y + j, frame);
  }
  for (int j = 0; j < r.Height() * scale; ++j)
    for (int i = 0; i < r.Width() * scale; ++i)
      img.Set(x + i, y + j, qtod::StandardColour(sheet.Get(r.x1 + i / scale, r.y1 + j / scale)));
}

RgbImage ContactSheet(const Picture& sheet) {
  const uint32_t background = 0x303040, ink = 0xE0E0E0;
  RgbImage img(760, 1100, background);
  int y = 8;
  Label(img, 8, y, "Tile sprites (x4)", ink);
  y += 16;
  int n = 0;
  for (const SheetRect& r : kSheetRects) {
    if (!r.tile) continue;
    int x = 12 + (n % 10) * 74, ty = y + (n / 10) * 56;
    Cut(img, sheet, r, x + 20, ty, 4);
    std::string name = std::string(1, r.tile) + " " + std::string(r.name);
    Label(img, x, ty + 38, name.substr(0, 8), ink);
    ++n;
  }
  y += 3 * 56 + 8;
  for (const char* name : {"GameStatusStrip", "EditorStatusStrip"}) {
    Label(img, 8, y, std::string(name) + " (x2)", ink);
    Cut(img, sheet, *FindSheetRect(name), 12, y + 14, 2);
    y += 14 + 80 + 12;
  }
  Label(img, 8, y, "LevelDonePanel, GameOverPanel, OptionsPanel (x2)", ink);
  y += 14;
  Cut(img, sheet, *FindSheetRect("LevelDonePanel"), 12, y, 2);
  Cut(img, sheet, *FindSheetRect("GameOverPanel"), 12, y + 106, 2);
  Cut(img, sheet, *FindSheetRect("OptionsPanel"), 240, y, 2);
  Label(img, 500, y, "Flags (x4)", ink);
  int fy = y + 16;
  for (const char* name : {"WallWalkFlagOff", "WallWalkFlagOn", "DrawModeOff", "DrawModeOn"}) {
    Label(img, 500, fy, name, ink);
    Cut(img, sheet, *FindSheetRect(name), 504, fy + 12, 4);
    fy += 12 + 28 + 14;
  }
  y += 238 + 14;
  Label(img, 8, y, "The whole sheet (x2)", ink);
  for (int j = 0; j < kHeight * 2; ++j)
    for (int i = 0; i < kWidth * 2; ++i)
      img.Set(12 + i, y + 14 + j, qtod::StandardColour(sheet.Get(i / 2, j / 2)));
  return img;
}

// A page as the game builds it from the sheet.
struct Page {
  const Picture& sheet;
  Picture pic;
  void Put(const char* name, int x, int y) {
    const SheetRect& r = *FindSheetRect(name);
    for (int j = 0; j < r.Height(); ++j)
      for (int i = 0; i < r.Width(); ++i) pic.Set(x + i, y + j, sheet.Get(r.x1 + i, r.y1 + j));
  }
  // Tiles and status characters from tile position (x, y) on, as the status drawing does.
  void Status(int x, int y, const std::string& text) {
    for (char c : text) {
      const SheetRect* r = FindTileRect(c);
      for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) pic.Set(8 * x + i, 8 * y + j, sheet.Get(r->x1 + i, r->y1 + j));
      ++x;
    }
  }
  // Printed text at text row and column (from 1), each cell's paper in attribute 0.
  void Print(int row, int col, const std::string& text, int colour) {
    for (size_t k = 0; k < text.size(); ++k)
      for (int r = 0; r < 8; ++r) {
        uint8_t bits = qtod::FontRow(static_cast<uint8_t>(text[k]), r);
        for (int b = 0; b < 8; ++b)
          pic.Set(8 * (col - 1 + static_cast<int>(k)) + b, 8 * (row - 1) + r,
                  bits & (0x80 >> b) ? colour : 0);
      }
  }
};

RgbImage Screens(const Picture& sheet) {
  Page play{sheet, {}}, options{sheet, {}}, panels{sheet, {}}, editor{sheet, {}};
  const std::string floor = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";
  play.Status(0, 19, floor);
  play.Put("GameStatusStrip", 0, 160);
  play.Status(6, 22, "12500");
  play.Status(18, 22, "MM");
  play.Status(30, 22, "GG");
  for (int x = 161; x <= 161 + 60 / 2; ++x)
    for (int y = 162; y <= 164; ++y) play.pic.Set(x, y, 12);
  options.Put("OptionsPanel", 96, 41);
  options.Status(20, 16, "10");
  options.Status(20, 17, "4");
  options.Status(20, 18, "07");
  panels.Status(0, 19, floor);
  panels.Put("GameStatusStrip", 0, 160);
  panels.Put("LevelDonePanel", 110, 10);
  panels.Status(19, 5, "08");  // the panel raised by 50 pixel rows to show both
  panels.Put("GameOverPanel", 108, 80);
  editor.Status(5, 4, "^^^");
  editor.Status(7, 5, ")");
  editor.Put("EditorStatusStrip", 0, 160);
  editor.Status(20, 21, "08");
  editor.Status(20, 22, "06");
  editor.Status(20, 23, "12");
  editor.Status(25, 21, "1");
  editor.Status(25, 22, "4");
  editor.Status(25, 23, "02");
  editor.Put("DrawModeOn", 35, 180);
  editor.Put("WallWalkFlagOn", 78, 189);
  editor.Status(37, 21, "^");
  editor.Print(24, 29, "   Gold    ", 15);
  RgbImage img(2 * kWidth * 2 + 8, 2 * kHeight * 2 + 8, 0x808080);
  const Page* pages[4] = {&play, &options, &panels, &editor};
  for (int n = 0; n < 4; ++n) {
    int ox = (n % 2) * (kWidth * 2 + 8), oy = (n / 2) * (kHeight * 2 + 8);
    for (int y = 0; y < kHeight * 2; ++y)
      for (int x = 0; x < kWidth * 2; ++x)
        img.Set(ox + x, oy + y, qtod::StandardColour(pages[n]->pic.Get(x / 2, y / 2)));
  }
  return img;
}

// The Player's sprite enlarged to size by size.
RgbImage PlayerIcon(const Picture& sheet, int size) {
  const SheetRect& r = *FindTileRect(qtod::tile::kPlayer);
  const int scale = size / r.Width();
  RgbImage img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      img.Set(x, y, qtod::StandardColour(sheet.Get(r.x1 + x / scale, r.y1 + y / scale)));
  return img;
}

// The largest --scale: a picture of 3200 by 2000 pixels.
constexpr long kMostScale = 10;

int Fail(const std::string& error) {
  std::fprintf(stderr, "qtod_planepng: %s\n", error.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "", error;
  if (mode == "--to-png" && (argc == 5 || (argc == 7 && std::string(argv[5]) == "--scale"))) {
    const std::string scaleText = argc == 7 ? argv[6] : "1";
    char* end = nullptr;
    const long asked = std::strtol(scaleText.c_str(), &end, 10);
    if (*end != '\0' || asked < 1 || asked > kMostScale) {
      return Fail("the scale must be a whole number from 1 to " + std::to_string(kMostScale) +
                  ", not " + scaleText);
    }
    const int scale = static_cast<int>(asked);
    Picture pic;
    if (!ReadPlaneFiles(argv[2], argv[3], pic, error)) return Fail(error);
    if (scale == 1) return WritePicturePng(argv[4], pic, error) ? 0 : Fail(error);
    RgbImage img(kWidth * scale, kHeight * scale);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        img.Set(x, y, qtod::StandardColour(pic.Get(x / scale, y / scale)));
    return WriteRgbPng(argv[4], img, error) ? 0 : Fail(error);
  }
  if (mode == "--to-planes" && argc == 5) {
    Picture pic;
    if (!ReadPicturePng(argv[2], pic, error)) return Fail(error);
    return WritePlaneFiles(pic, argv[3], argv[4], error) ? 0 : Fail(error);
  }
  if (mode == "--contact-sheet" && argc == 4) {
    Picture sheet;
    if (!ReadPlaneFiles(argv[2], "sprsheet", sheet, error)) return Fail(error);
    return WriteRgbPng(argv[3], ContactSheet(sheet), error) ? 0 : Fail(error);
  }
  if (mode == "--screens" && argc == 4) {
    Picture sheet;
    if (!ReadPlaneFiles(argv[2], "sprsheet", sheet, error)) return Fail(error);
    return WriteRgbPng(argv[3], Screens(sheet), error) ? 0 : Fail(error);
  }
  if (mode == "--levels" && argc == 4) {
    Picture sheet;
    RgbImage img;
    if (!ReadPlaneFiles(argv[2], "sprsheet", sheet, error)) return Fail(error);
    if (!LevelSheet(sheet, argv[2], img, error)) return Fail(error);
    return WriteRgbPng(argv[3], img, error) ? 0 : Fail(error);
  }
  if (mode == "--icon" && argc == 5) {
    const int size = std::atoi(argv[4]);
    if (size < 8 || size > 512 || size % 8 != 0) {
      return Fail(std::string("the icon size must be a multiple of 8 from 8 to 512, not ") +
                  argv[4]);
    }
    Picture sheet;
    if (!ReadPlaneFiles(argv[2], "sprsheet", sheet, error)) return Fail(error);
    return WriteRgbaPng(argv[3], PlayerIcon(sheet, size), qtod::StandardColour(0), error)
               ? 0
               : Fail(error);
  }
  std::fprintf(stderr,
               "usage: qtod_planepng --to-png DIR BASE OUT.png [--scale N]\n"
               "       qtod_planepng --to-planes IN.png DIR BASE\n"
               "       qtod_planepng --contact-sheet DIR OUT.png\n"
               "       qtod_planepng --screens DIR OUT.png\n"
               "       qtod_planepng --levels DIR OUT.png\n"
               "       qtod_planepng --icon DIR OUT.png SIZE\n");
  return 2;
}
