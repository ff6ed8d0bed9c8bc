// Reading the sprite grids and the small font, and carrying out the scene commands.
#include "scene.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "machine/screen.h"

namespace qtod::art {
namespace {

// Returns 0 to 15 for a hexadecimal digit in either case ('7' gives 7, 'b' gives 11) and -1 for
// other characters, so callers test for a negative result before using the value as a colour.
int ColourValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The carriage return counts as a blank here, so files with CR LF line ends read the same as those
// with LF alone: getline leaves the CR on the line.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// A '#' marks a comment only as the first character after the indent. Further along a line it is
// ordinary text.
bool IsBlankOrComment(const std::string& line) {
  std::string t = Trim(line);
  return t.empty() || t[0] == '#';
}

// The lines of a text file; false, with the error said, when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
  std::ifstream f(path);
  if (!f) {
    error = "cannot read " + path;
    return false;
  }
  // LoadArtSources passes the same vector for both of its files, so the lines of the first must go
  // before the second is read.
  lines.clear();
  for (std::string line; std::getline(f, line);) lines.push_back(line);
  return true;
}

// Splits a command line into words; "..." is one word (quotes removed, \" and \\ kept).
bool Tokenise(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted) {
  words.clear();
  quoted.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    // A quote opens a quoted word only where a word begins; inside a bare word such as a"b it is a
    // plain character. The quoted form is how a value can hold blanks or be empty.
    if (line[i] == '"') {
      std::string w;
      ++i;
      while (i < line.size() && line[i] != '"') {
        // The backslash is dropped and the character after it is taken as it stands, so "a\"b"
        // gives the word a"b and does not end at the inner quote.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        w += line[i++];
      }
      if (i >= line.size()) return false;
      ++i;
      words.push_back(w);
      quoted.push_back(true);
    } else {
      size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      words.push_back(line.substr(i, j - i));
      quoted.push_back(false);
      i = j;
    }
  }
  return true;
}

// Carries out one scene file on a picture. Run hands each command line to Command, which checks
// the values and calls a drawing method, and all drawing ends in Plot. The origin and the keys
// hold from the command that sets them until the next one that changes them. The members are
// references, so the sources, picture and flash list must outlive the object.
class Scene {
 public:
  Scene(const ArtSources& src, Picture& pic, std::vector<FlashRect>& flashes)
      : src_(src), pic_(pic), flashes_(flashes) {}

  // Stops at the first bad command and puts the file and line in front of its message. What
  // earlier commands drew stays in the picture.
  bool Run(const std::string& path, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines, error)) return false;
    for (size_t n = 0; n < lines.size(); ++n) {
      if (IsBlankOrComment(lines[n])) continue;
      std::string what;
      // Command gets n by reference because "grid" also consumes the lines below it. It leaves n
      // on the "end" line, and the loop's own step then moves on to the next command.
      if (!Command(lines, n, what)) {
        error = path + ":" + std::to_string(n + 1) + ": " + what;
        return false;
      }
    }
    return true;
  }

 private:
  const ArtSources& src_;
  Picture& pic_;
  std::vector<FlashRect>& flashes_;
  int ox_ = 0, oy_ = 0;
  std::map<char, std::string> keys_;  // "tiles" characters standing for longer sprite names

  // Shifts by the origin. Picture::Set ignores points outside the picture, so the drawing methods
  // need no clipping and shapes may hang over an edge.
  void Plot(int x, int y, int c) { pic_.Set(ox_ + x, oy_ + y, c); }

  // An ink is a colour digit or the name of a sprite used as a texture (picture-aligned).
  bool InkAt(const std::string& ink, int x, int y, int& c) const {
    // A colour digit wins over a sprite of the same name: the ink "B" is colour 11 even if a
    // sprite B exists.
    if (ink.size() == 1 && ColourValue(ink[0]) >= 0) {
      c = ColourValue(ink[0]);
      return true;
    }
    auto it = src_.sprites.find(ink);
    if (it == src_.sprites.end()) return false;
    // The texture is looked up by the final picture position, origin included. With ox_ = 3 and x
    // = 6 the pixel is 9, so texture column 1 is used, and neighbouring shapes share one unbroken
    // pattern.
    int ax = ox_ + x, ay = oy_ + y;
    c = it->second[(ay & 7) * 8 + (ax & 7)];
    return true;
  }

  // Any point will do for the test, since whether an ink is known does not depend on the position.
  bool ValidInk(const std::string& ink) const {
    int c = 0;
    return InkAt(ink, 0, 0, c);
  }

  // Plots all 64 pixels, colour 0 included, so a sprite covers whatever was beneath it.
  void DrawSprite(int x, int y, const Sprite& s) {
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b) Plot(x + b, y + r, s[r * 8 + b]);
  }

  // Draws in 8 by 8 cells, with the leftmost pixel of a font row in bit 7. A negative bg leaves
  // the pixels around the strokes as they were.
  void Text(int x, int y, int fg, int bg, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
      for (int r = 0; r < 8; ++r) {
        uint8_t bits = FontRow(static_cast<uint8_t>(s[i]), r);
        for (int b = 0; b < 8; ++b) {
          int px = x + static_cast<int>(i) * 8 + b;
          if (bits & (0x80 >> b)) {
            Plot(px, y + r, fg);
          } else if (bg >= 0) {
            Plot(px, y + r, bg);
          }
        }
      }
    }
  }

  // Must agree with how Small advances, or "csmall" would be off centre. A blank is 2 plus a gap
  // of 1, the 3 that Small moves by; '~' is 0 plus 1. No gap follows the last character. For two
  // glyphs 3 and 4 wide the result is 3 + 1 + 4 = 8.
  int SmallWidth(const std::string& s) const {
    int w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      auto it = src_.smallFont.find(s[i]);
      if (s[i] == ' ') {
        w += 2;
      } else if (s[i] != '~') {
        w += it == src_.smallFont.end() ? 3 : static_cast<int>(it->second[0].size());
      }
      if (i + 1 < s.size()) w += 1;
    }
    return w;
  }

  // Draws the ink pixels and leaves the paper untouched. It fails at the first character without a
  // glyph, when those before it are already drawn.
  bool Small(int x, int y, int c, const std::string& s, std::string& what) {
    for (char ch : s) {
      // A blank is two pixels wide; '~' is a thin blank, no wider than the gap after it.
      if (ch == ' ' || ch == '~') {
        x += ch == ' ' ? 3 : 1;
        continue;
      }
      auto it = src_.smallFont.find(ch);
      if (it == src_.smallFont.end()) {
        what = std::string("small font has no glyph '") + ch + "'";
        return false;
      }
      const auto& rows = it->second;
      for (size_t r = 0; r < rows.size(); ++r)
        for (size_t b = 0; b < rows[r].size(); ++b)
          if (rows[r][b] == 'X') Plot(x + static_cast<int>(b), y + static_cast<int>(r), c);
      // LoadArtSources lets in only glyphs whose rows are of one width and not empty, so the first
      // row gives the width of all.
      x += static_cast<int>(rows[0].size()) + 1;
    }
    return true;
  }

  // Each font pixel becomes a square of scale by scale, so at scale 3 the second character starts
  // 24 pixels to the right.
  void Big(int x, int y, int scale, const std::string& ink, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
      for (int r = 0; r < 8; ++r) {
        uint8_t bits = FontRow(static_cast<uint8_t>(s[i]), r);
        for (int b = 0; b < 8; ++b) {
          if (!(bits & (0x80 >> b))) continue;
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
              int px = x + (static_cast<int>(i) * 8 + b) * scale + dx, py = y + r * scale + dy;
              int c = 0;
              // The ink is asked for at each enlarged pixel, so a texture keeps its own size and
              // runs on across the letters. The result can be ignored because Command has checked
              // the ink with ValidInk.
              InkAt(ink, px, py, c);
              Plot(px, py, c);
            }
        }
      }
    }
  }

  // Bresenham's line in whole numbers, both ends drawn, for any direction. dy is kept negative so
  // that one error term serves both axes. From (0,0) to (4,2) it plots (0,0), (1,1), (2,1), (3,2)
  // and (4,2).
  void Line(int x1, int y1, int x2, int y2, int c) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy;
    for (;;) {
      Plot(x1, y1, c);
      if (x1 == x2 && y1 == y2) break;
      // Both tests must use the error from before either step; testing the updated err would spoil
      // the diagonal steps.
      int e2 = 2 * err;
      if (e2 >= dy) err += dy, x1 += sx;
      if (e2 <= dx) err += dx, y1 += sy;
    }
  }

  // Carries out the command on line n; on failure it returns false with the reason in what. Values
  // are checked from left to right before drawing starts, except that "small", "csmall", "tiles"
  // and "grid" can meet a bad character halfway.
  bool Command(const std::vector<std::string>& lines, size_t& n, std::string& what) {
    std::vector<std::string> w;
    std::vector<bool> q;
    if (!Tokenise(lines[n], w, q)) {
      what = "unclosed quote";
      return false;
    }
    const std::string& cmd = w[0];
    // The count leaves out the command word and must match exactly. Text with blanks therefore
    // needs quotes: GAME OVER without them counts as two values.
    auto need = [&](size_t count) {
      if (w.size() != count + 1) {
        what = cmd + " takes " + std::to_string(count) + " values";
        return false;
      }
      return true;
    };
    auto num = [&](size_t i, int& v) {
      try {
        size_t used;
        v = std::stoi(w[i], &used);
        // stoi stops quietly at the first character that is not a digit, so "12x" would pass as 12
        // without this test. Its own exceptions, for no number or one out of range, end in the
        // same message.
        if (used != w[i].size()) throw std::invalid_argument("");
      } catch (...) {
        what = "not a number: " + w[i];
        return false;
      }
      return true;
    };
    auto colour = [&](size_t i, int& c) {
      c = w[i].size() == 1 ? ColourValue(w[i][0]) : -1;
      if (c < 0) what = "not a colour digit: " + w[i];
      return c >= 0;
    };
    int a, b, c, d, e;
    if (cmd == "origin") {
      // The new origin replaces the old one and is not added to it; "origin 0 0" returns to
      // picture coordinates.
      return need(2) && num(1, ox_) && num(2, oy_);
    } else if (cmd == "fill" || cmd == "box" || cmd == "line") {
      if (!need(5) || !num(1, a) || !num(2, b) || !num(3, c) || !num(4, d) || !colour(5, e))
        return false;
      if (cmd == "fill") {
        // The corners are inclusive and may come in either order.
        for (int y = std::min(b, d); y <= std::max(b, d); ++y)
          for (int x = std::min(a, c); x <= std::max(a, c); ++x) Plot(x, y, e);
      } else if (cmd == "box") {
        Line(a, b, c, b, e), Line(a, d, c, d, e), Line(a, b, a, d, e), Line(c, b, c, d, e);
      } else {
        Line(a, b, c, d, e);
      }
      return true;
    } else if (cmd == "text" || cmd == "small") {
      if (!need(4) || !num(1, a) || !num(2, b) || !colour(3, c)) return false;
      if (cmd == "small") return Small(a, b, c, w[4], what);
      Text(a, b, c, -1, w[4]);
      return true;
    } else if (cmd == "textbg") {
      if (!need(5) || !num(1, a) || !num(2, b) || !colour(3, c) || !colour(4, d)) return false;
      Text(a, b, c, d, w[5]);
      return true;
    } else if (cmd == "ctext" || cmd == "csmall") {
      // Centred between x1 and x2.
      if (!need(5) || !num(1, a) || !num(2, b) || !num(3, c) || !colour(4, d)) return false;
      int width = cmd == "ctext" ? static_cast<int>(w[5].size()) * 8 : SmallWidth(w[5]);
      // Both ends count, hence the + 1: between 0 and 319 a text of four characters is 32 wide and
      // starts at (320 - 32) / 2 = 144. A text wider than the span starts left of x1 and sticks
      // out on both sides.
      int x = a + (b - a + 1 - width) / 2;
      if (cmd == "csmall") return Small(x, c, d, w[5], what);
      Text(x, c, d, -1, w[5]);
      return true;
    } else if (cmd == "big") {
      if (!need(5) || !num(1, a) || !num(2, b) || !num(3, c)) return false;
      // Big relies on this check, as it does not look at whether the ink was found.
      if (c < 1 || !ValidInk(w[4])) {
        what = "big needs a scale of 1 or more and a colour or sprite";
        return false;
      }
      Big(a, b, c, w[4], w[5]);
      return true;
    } else if (cmd == "sprite") {
      if (!need(3) || !num(1, a) || !num(2, b)) return false;
      auto it = src_.sprites.find(w[3]);
      if (it == src_.sprites.end()) {
        what = "no sprite " + w[3];
        return false;
      }
      DrawSprite(a, b, it->second);
      return true;
    } else if (cmd == "tiles") {
      // A row of tile sprites named by single characters; a blank skips a square.
      if (!need(3) || !num(1, a) || !num(2, b)) return false;
      for (size_t i = 0; i < w[3].size(); ++i) {
        if (w[3][i] == ' ') continue;
        auto key = keys_.find(w[3][i]);
        // A key goes before a sprite whose name is that same character. Blanks were skipped above,
        // so a key for the blank has no effect here.
        auto it = src_.sprites.find(key != keys_.end() ? key->second : std::string(1, w[3][i]));
        if (it == src_.sprites.end()) {
          what = std::string("no sprite ") + w[3][i];
          return false;
        }
        DrawSprite(a + static_cast<int>(i) * 8, b, it->second);
      }
      return true;
    } else if (cmd == "tilefill") {
      if (!need(5) || !num(1, a) || !num(2, b) || !num(3, c) || !num(4, d)) return false;
      auto it = src_.sprites.find(w[5]);
      if (it == src_.sprites.end()) {
        what = "no sprite " + w[5];
        return false;
      }
      // The pattern starts at the rectangle's own top left corner, unlike a sprite used as ink,
      // which follows the picture. The corners must be given top left first; in the other order
      // the loops draw nothing.
      for (int y = b; y <= d; ++y)
        for (int x = a; x <= c; ++x) Plot(x, y, it->second[((y - b) & 7) * 8 + ((x - a) & 7)]);
      return true;
    } else if (cmd == "grid") {
      // Pixel rows follow until "end": colour digits, '.' leaves the pixel as it is.
      if (!need(2) || !num(1, a) || !num(2, b)) return false;
      int row = 0;
      // Rows are taken as they come: an empty one still moves down a pixel row, and a '#' is a bad
      // colour here, not a comment. Rows may differ in length, and indentation is dropped.
      for (++n; n < lines.size() && Trim(lines[n]) != "end"; ++n, ++row) {
        std::string t = Trim(lines[n]);
        for (size_t i = 0; i < t.size(); ++i) {
          if (t[i] == '.') continue;
          int col = ColourValue(t[i]);
          if (col < 0) {
            what = "grid row " + std::to_string(row + 1) + ": bad colour " + t[i];
            return false;
          }
          Plot(a + static_cast<int>(i), b + row, col);
        }
      }
      if (n >= lines.size()) {
        what = "grid without end";
        return false;
      }
      return true;
    } else if (cmd == "key") {
      // key C NAME: in later "tiles" rows the character C draws the sprite NAME.
      if (!need(2) || w[1].size() != 1 || !src_.sprites.count(w[2])) {
        what = "key needs one character and a sprite name";
        return false;
      }
      keys_[w[1][0]] = w[2];
      return true;
    } else if (cmd == "flash") {
      if (!need(4) || !num(1, a) || !num(2, b) || !num(3, c) || !num(4, d)) return false;
      // Draws nothing. The origin is added now because the list is read later in picture
      // coordinates, as ComposeTitle does when it compares pixels with it.
      flashes_.push_back({ox_ + a, oy_ + b, ox_ + c, oy_ + d});
      return true;
    }
    what = "unknown command " + cmd;
    return false;
  }
};

}  // namespace

// Reads the sprites first, then the small font, and stops at the first error; what was loaded by
// then stays in out.
bool LoadArtSources(const std::string& dir, ArtSources& out, std::string& error) {
  // Sprites: "sprite NAME [comment]" then eight rows of eight colour digits.
  std::string path = dir + "/sprites.txt";
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (IsBlankOrComment(lines[n])) continue;
    std::istringstream words(lines[n]);
    std::string kw, name;
    words >> kw >> name;
    if (kw != "sprite" || name.empty()) {
      error = path + ":" + std::to_string(n + 1) + ": expected: sprite NAME";
      return false;
    }
    if (out.sprites.count(name)) {
      error = path + ":" + std::to_string(n + 1) + ": sprite " + name + " given twice";
      return false;
    }
    Sprite s{};
    for (int r = 0; r < 8; ++r) {
      // The eight rows must follow directly, with no blank or comment line between. When the file
      // ends too soon the row is taken as empty and fails the length test.
      ++n;
      std::string row = n < lines.size() ? Trim(lines[n]) : "";
      bool ok = row.size() == 8;
      for (int b = 0; ok && b < 8; ++b) {
        int c = ColourValue(row[b]);
        ok = c >= 0;
        s[r * 8 + b] = static_cast<uint8_t>(c);
      }
      if (!ok) {
        error = path + ":" + std::to_string(n + 1) + ": sprite " + name +
                " needs 8 rows of 8 colour digits";
        return false;
      }
    }
    out.sprites[name] = s;
  }
  // Small font: "glyph C" (C a character, or "space") then seven rows of 'X' and '.'.
  path = dir + "/font7.txt";
  if (!ReadLines(path, lines, error)) return false;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (IsBlankOrComment(lines[n])) continue;
    std::istringstream words(lines[n]);
    std::string kw, name;
    words >> kw >> name;
    // Zero stands for an unusable name: none at all, or more than one character other than
    // "space".
    char ch = name == "space" ? ' ' : (name.size() == 1 ? name[0] : 0);
    if (kw != "glyph" || ch == 0) {
      error = path + ":" + std::to_string(n + 1) + ": expected: glyph C";
      return false;
    }
    std::vector<std::string> rows;
    for (int r = 0; r < 7; ++r) {
      ++n;
      std::string row = n < lines.size() ? Trim(lines[n]) : "";
      // The first row sets the width and the other six must match it, which Small and SmallWidth
      // depend on.
      bool ok = !row.empty() && row.find_first_not_of("X.") == std::string::npos &&
                (rows.empty() || row.size() == rows[0].size());
      if (!ok) {
        error = path + ":" + std::to_string(n + 1) + ": glyph " + name +
                " needs 7 rows of 'X' and '.' of one width";
        return false;
      }
      rows.push_back(row);
    }
    // A later glyph for the same character replaces the earlier one, whereas a repeated sprite
    // name is an error.
    out.smallFont[ch] = rows;
  }
  return true;
}

bool RunScene(const std::string& path, const ArtSources& src, Picture& pic,
              std::vector<FlashRect>& flashes, std::string& error) {
  // A new Scene for each file means that no origin or key carries over from one picture to the
  // next.
  Scene scene(src, pic, flashes);
  return scene.Run(path, error);
}

}  // namespace qtod::art
