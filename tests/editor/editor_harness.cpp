// The editor tests' machine: backend, patterned pictures, text read-back, files.
#include "editor_harness.h"

#include <array>
#include <cstdlib>

#include "display/display.h"
#include "editor/editor.h"
#include "host/host.h"
#include "level/tiles.h"
#include "machine/keyboard.h"
#include "machine/screen.h"

namespace qtod::editortest {

// Builds the machine the editor tests run on and reads its screen back. SetUp installs a host,
// paints a distinct pattern into each sprite and panel buffer and frames the board; FreshEditor
// then puts the editor in its starting state. Keys swaps in a new CountingHost, which wraps the
// headless backend, whenever a test needs another key script. The checks work from pixels:
// CellShows and PanelStripShown go through PictureAt, which decodes the captured buffers, and
// TextAt matches cells against the font. Because the patterns avoid colour 0, a cleared area
// cannot pass for a picture.
CountingHost::CountingHost(const std::string& keys) {
  HostOptions options;
  options.headless = true;
  options.keys = keys;
  std::string error;
  inner_ = MakeHeadlessBackend(options, error);
  if (!inner_) ADD_FAILURE() << "no headless backend: " << error;
}

void CountingHost::QueueNote(Machine& m, const Note& note) {
  // Other frequencies pass through uncounted, so music does not disturb the beep count.
  if (note.frequency == 800) ++beeps;  // the standard alert tone
  inner_->QueueNote(m, note);
}

// A group in braces counts as one key and a doubled brace as one literal brace, so neither is
// split by a wait. For example, "a{F2}" becomes "a{WAIT 1}{F2}{WAIT 1}".
std::string Spaced(const std::string& keys) {
  std::string out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '{' && i + 1 < keys.size() && keys[i + 1] != '{') {
      std::size_t end = keys.find('}', i);
      out += keys.substr(i, end - i + 1);
      i = end;
    } else if (keys[i] == '{') {
      out += "{{";
      ++i;
    } else {
      out += keys[i];
    }
    out += "{WAIT 1}";
  }
  return out;
}

namespace {

// Pattern of picture n at pixel (x, y): no two tile sprites agree everywhere.
int Pattern(int n, int x, int y) {
  // The remainder is 0 to 14, so adding 1 gives colours 1 to 15 and never 0. For n = 1 at (0, 0)
  // the sum is 7 + (1 * 2 * 4) / 4 = 9, which gives colour 10.
  return 1 + (n * 7 + x * 3 + y * 5 + ((x + 1) * (y + 2) * (n + 3)) / 4) % 15;
}

// Paints a patterned rectangle on page 0 and captures it into the buffer.
void Patterned(Machine& m, int n, int width, int height, std::span<uint16_t> buffer) {
  // CaptureImage is given no page, so the page that SetPixel paints on is made the active one
  // first.
  SetActivePage(m, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixel(m, 0, x, y, Pattern(n, x, y));
  CaptureImage(m, 0, 0, width - 1, height - 1, buffer);
}

// Words 0 and 1 hold width and height; then each row stores its four planes one after another, low
// byte of a word first. With width 35 a plane row takes (35 + 7) / 8 = 5 bytes, so pixel (9, 1) in
// plane 2 lies in byte (4 + 2) * 5 + 1 = 31, the high byte of word 17, under mask 0x40.
int BufferPixel(std::span<const uint16_t> b, int x, int y) {
  const int rowBytes = (b[0] + 7) / 8;
  int attr = 0;
  for (int plane = 0; plane < 4; ++plane) {
    const int index = (y * 4 + plane) * rowBytes + x / 8;
    const uint16_t word = b[2 + index / 2];
    const uint8_t byte = static_cast<uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
    if (byte & (0x80 >> (x % 8))) attr |= 1 << plane;
  }
  return attr;
}

}  // namespace

void EditorTest::SetUp() {
  workDir_.emplace();
  dir = workDir_->path();
  ASSERT_FALSE(dir.empty());

  Keys("");
  Machine& m = p->machine;
  SetGraphicsMode(m);
  DisplayState& d = p->display;
  for (int i = 0; i < kTileSpriteCount; ++i) Patterned(m, 100 + i, 8, 8, d.TileSprites[i]);
  Patterned(m, 1, 320, 40, d.EditorStatusStrip);
  Patterned(m, 2, 35, 7, d.WallWalkFlagOff);
  Patterned(m, 3, 35, 7, d.WallWalkFlagOn);
  Patterned(m, 4, 27, 7, d.DrawModeOff);
  Patterned(m, 5, 27, 7, d.DrawModeOn);
  // Page 0 is still active and holds the last pattern painted, which must not remain on screen.
  ClearScreen(m);
  p->shell.MaxLevel = 14;
  // Rows and columns 0 and 41 form a wall frame around the playable 1 to 40. The erase leaves it
  // alone, so it is laid once here.
  for (int i = 0; i <= 41; ++i) {
    p->level.Board[0][i] = p->level.Board[41][i] = tile::kSolWall;
    p->level.Board[i][0] = p->level.Board[i][41] = tile::kSolWall;
  }
}

void EditorTest::TearDown() {
  // The machine holds a plain pointer to the object host_ owns, so it is cleared before that
  // object goes.
  p->machine.host = nullptr;
  host_.reset();
  workDir_.reset();
}

void EditorTest::Keys(const std::string& timeline) {
  // A fresh timeline starts on a fresh clock with an empty keyboard and loudspeaker.
  Machine& m = p->machine;
  m.nowMs = 0;
  m.keyHead = m.keyCount = 0;
  m.pendingKeyText.clear();
  m.noteQueue.clear();
  m.musicEndMs = 0;
  auto fresh = std::make_unique<CountingHost>(timeline);
  // The machine is pointed at the new host first; the assignment below destroys the old one.
  p->machine.host = fresh.get();
  host_ = std::move(fresh);
}

bool EditorTest::RunEditorOn(const std::string& timeline) {
  Keys(timeline);
  return Until([&] { RunEditor(*p, p->editor); });
}

void EditorTest::FreshEditor() {
  EditorState& e = p->editor;
  DisplayState& d = p->display;
  e.CurrentTile = tile::kBlank;
  e.DrawMode = 0;
  e.CursorCol = e.CursorRow = 1;
  e.LegendSuppressed = 0;
  d.CurrentPage = 1;
  d.ViewTop = 1;
  d.ViewLeft = 1;
  for (int n = 1; n <= 10; ++n)
    SetFunctionKeyText(p->machine, n, std::string(1, e.FKeyTiles[n - 1]));
  SetPages(p->machine, 1, 1);
  // Comes last because the erase also redraws, and so needs the tile, legend flag and pages set
  // above.
  EraseBoard(*p, EraseQuestion::kWithoutAsking);
}

// Tries the printable characters on each 8 by 8 cell and takes any nonzero colour as ink, so text
// colour does not matter. Row 24, column 29 starts at pixel (224, 184). A cell that matches no
// character yields a question mark.
std::string EditorTest::TextAt(int page, int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const int x0 = 8 * (column - 1 + i);
    const int y0 = 8 * (row - 1);
    char found = '?';
    for (int c = 32; c < 127 && found == '?'; ++c) {
      bool same = true;
      for (int r = 0; r < 8 && same; ++r)
        for (int b = 0; b < 8 && same; ++b) {
          const bool ink = (FontRow(static_cast<uint8_t>(c), r) & (0x80 >> b)) != 0;
          same = ink == (GetPixel(p->machine, page, x0 + b, y0 + r) != 0);
        }
      if (same) found = static_cast<char>(c);
    }
    text += found;
  }
  return text;
}

bool EditorTest::PictureAt(int page, int x, int y, std::span<const uint16_t> picture) const {
  return PictureAt(page, x, y, picture, picture[0], picture[1]);
}

bool EditorTest::PanelStripShown(int page) const {
  // The top-left 30 by 20 pixels end at x = 29, y = 179, just short of the draw mode picture at
  // (35, 180).
  return PictureAt(page, 0, 160, p->display.EditorStatusStrip, 30, 20);
}

bool EditorTest::PictureAt(int page, int x, int y, std::span<const uint16_t> picture, int width,
                           int height) const {
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px)
      if (GetPixel(p->machine, page, x + px, y + py) != BufferPixel(picture, px, py)) return false;
  return true;
}

bool EditorTest::CellShows(int page, int x, int y, char tile) const {
  std::span<const uint16_t> sprite = SpriteFor(*p, std::string(1, tile));
  // A character without a sprite must count as not shown, and PictureAt would read its size from
  // the empty span.
  if (sprite.empty()) return false;
  return PictureAt(page, 8 * x, 8 * y, sprite);
}

::testing::AssertionResult EditorTest::TableRuleHolds() const {
  const LevelState& l = p->level;
  const int count = p->editor.TeleporterCount;
  // Teleporters come in pairs, so an odd count already breaks the rule.
  if (count < 0 || count > 20 || count % 2 != 0)
    return ::testing::AssertionFailure() << "TeleporterCount " << count;
  // Counts how many slots name each cell, indexed by row, then column like the board.
  std::array<std::array<int, 42>, 42> named{};
  for (int k = 1; k <= 20; ++k) {
    const int c = l.TeleporterCol[k], r = l.TeleporterRow[k];
    if (k > count) {
      if (c != 0 || r != 0) return ::testing::AssertionFailure() << "slot " << k << " not empty";
      continue;
    }
    // The range tests stand first so that Board is not indexed with a bad slot value.
    if (c < 1 || c > 40 || r < 1 || r > 40 || l.Board[r][c] != tile::kTeleporter)
      return ::testing::AssertionFailure() << "slot " << k << " names no teleporter";
    ++named[r][c];
  }
  // The reverse check: a teleporter must be named exactly once and other cells not at all. Two
  // slots naming the same cell give 2 and fail, as does a teleporter with no slot.
  for (int r = 1; r <= 40; ++r)
    for (int c = 1; c <= 40; ++c)
      if ((l.Board[r][c] == tile::kTeleporter ? 1 : 0) != named[r][c])
        return ::testing::AssertionFailure()
               << "cell (" << c << ", " << r << ") named " << named[r][c] << " times";
  return ::testing::AssertionSuccess();
}

void EditorTest::WriteFile(const std::string& name, const std::string& bytes) const {
  workDir_->Write(name, bytes);
}

std::string EditorTest::ReadFile(const std::string& name) const {
  return workDir_->Read(name);
}

// Missing rows become 40 Blanks and missing slots "0,0", so empty lists describe an erased level.
// The list's first slot is slot 1 of the table, and each line ends in CR LF.
std::string LevelBytes(const std::vector<std::string>& rows,
                       const std::vector<std::pair<int, int>>& slots, int noWallWalk) {
  std::string out;
  for (int r = 0; r < 40; ++r) {
    std::string row = r < static_cast<int>(rows.size()) ? rows[r] : "";
    row.resize(40, tile::kBlank);
    out += "\"" + row + "\"\r\n";
  }
  for (int k = 0; k < 20; ++k) {
    const auto slot = k < static_cast<int>(slots.size()) ? slots[k] : std::pair<int, int>{0, 0};
    out += std::to_string(slot.first) + "," + std::to_string(slot.second) + "\r\n";
  }
  out += std::to_string(noWallWalk) + "\r\n";
  return out;
}

}  // namespace qtod::editortest
