// The emulated PC the game runs on: display memory with its planes and pages, the
// palette, the text screen, the keyboard buffer and flag byte, the loudspeaker's
// note queue, the random generator and the clock. It is one plain struct so the
// whole machine can be copied, compared and dumped; every host-layer service works
// on it. The backend (window or headless) is reached through `host` only.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qtod {

class HostBackend;

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kPageCount = 8;
constexpr int kPageStride = 0x2000;   // bytes between pages in each plane
constexpr int kPlaneBytes = 0x10000;  // one plane of the 64 KiB display window
constexpr int kRowBytes = 40;         // bytes per pixel row of one plane
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellColumns = kScreenWidth / 8;  // 8 by 8 cells of a graphics page
constexpr int kCellRows = kScreenHeight / 8;
constexpr int kKeyBufferSize = 64;
// A wait for a key without a time limit.
constexpr double kNoTimeLimit = 1e300;

enum class ScreenMode : uint8_t { Text, Graphics };

// The part of the program on screen, as the window's title names it.
enum class HostScreen : uint8_t { Game, Editor };

// One cell of the 80 by 25 text screen: character and colour attribute
// (low nibble foreground, bits 4-6 background, bit 7 blink).
struct TextCell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
};

// One mark per 8 by 8 cell of the screen: 25 rows of 40 graphics cells or of 80
// text cells.
using CellMarks = std::array<std::bitset<kTextColumns>, kTextRows>;

// One keystroke as the keyboard buffer holds it: its character (0 for a key
// without one) and its PC scan code.
struct KeyStroke {
  uint8_t ch = 0;
  uint8_t scan = 0;
};

// One queued loudspeaker note: frequency in Hz (0 for a rest), start on the
// machine clock, how long it sounds and how long its whole slot lasts (ms, fractional).
struct Note {
  int32_t frequency = 0;
  double startMs = 0;
  double soundMs = 0;
  double totalMs = 0;
};

// The music-string player's settings, carried from string to string.
struct MusicState {
  int tempo = 120;
  int length = 4;
  int octave = 4;
  bool background = false;
};

struct Machine {
  // Display.
  ScreenMode mode = ScreenMode::Text;
  // Display memory: for each byte offset of the planes, the bytes of planes 0 to 3
  // side by side, so that a tile's pixel row is one four-byte store. Routines that
  // walk one plane take it through a PlaneLine.
  std::array<std::array<uint8_t, 4>, kPlaneBytes> planes{};
  uint8_t planeMask = 0x0F;  // planes that display-memory writes reach
  int activePage = 0;
  int visiblePage = 0;
  std::array<uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  int textColour = 15;       // attribute of printed text
  int backgroundColour = 0;  // graphics: colour shown for attribute 0; text: cell background
  int cursorRow = 1;         // text cursor, 1-based
  int cursorCol = 1;
  std::array<TextCell, kTextColumns * kTextRows> textScreen{};
  uint64_t screenVersion = 0;  // bumped on every change that can alter what is shown
  // The cells written since the window last looked, on each graphics page and on the
  // text screen; the window clears them as it shows the screen.
  std::array<CellMarks, kPageCount> pageChanges{};
  CellMarks textChanges{};
  // The tile image each cell of each graphics page shows, as the tag PutTileImage
  // last put it there with, or 0 once anything else has written into the cell.
  std::array<std::array<uint8_t, kCellColumns * kCellRows>, kPageCount> cellTags{};

  // Keyboard.
  std::array<KeyStroke, kKeyBufferSize> keyBuffer{};
  int keyHead = 0;
  int keyCount = 0;
  uint64_t keysArrived = 0;  // keystrokes ever put into the buffer; timed waits watch it
  std::array<std::string, 10> functionKeyText{};
  std::string pendingKeyText;  // rest of a function-key text, one character per poll
  uint8_t flagByte = 0;        // bit 7 Insert, 6 CapsLock, 5 NumLock, 4 ScrollLock

  // Clock: milliseconds since start on the host's clock (virtual when headless),
  // and the time of day at start.
  double nowMs = 0;
  int32_t startSecondsOfDay = 0;

  // Random generator state.
  uint32_t randomState = 0;

  // Loudspeaker.
  MusicState music{};
  std::deque<Note> noteQueue{};
  double musicEndMs = 0;  // when the last queued note ends

  // Exit status the closing screen will return (1 after an error screen).
  int exitStatus = 0;

  // Host settings and states the game itself never reads: the pace of play in per
  // cent (empty loops and the tick's base wait last 100 / pacePercent times their
  // normal length), the pause (the clock, the note queue and the key buffer stand
  // still while it lasts) and the screen the window's title names.
  int pacePercent = 100;
  bool paused = false;
  HostScreen hostScreen = HostScreen::Game;
  // The disk is write-protected: the run directory is the shipped data, which the
  // program said it cannot save into, so every level save fails.
  bool savesRefused = false;
  // Nobody sees this machine's screen (the solver's working copies): the image
  // puts and filled boxes, all that play draws, make their checks but write no
  // display memory and tell the window of no change. Play never reads the screen
  // back, so it runs the same.
  bool drawingOff = false;
  // Text-mode output goes to the standard output as well, where scripts and tests
  // read it; a run the program makes inside itself (a proof's recording) keeps quiet.
  bool textToTerminal = true;

  HostBackend* host = nullptr;  // every machine gets its backend before it is used
};

// One plane of display memory from a byte offset on: [i] is the plane's byte i
// further on, and += moves along the plane.
template <typename Byte>
struct PlaneLineOf {
  Byte* at;
  Byte& operator[](std::ptrdiff_t i) const { return at[4 * i]; }
  PlaneLineOf& operator+=(std::ptrdiff_t n) {
    at += 4 * n;
    return *this;
  }
};
using PlaneLine = PlaneLineOf<uint8_t>;
inline PlaneLine PlaneFrom(Machine& m, int plane, std::size_t offset) {
  return {m.planes[offset].data() + plane};
}
inline PlaneLineOf<const uint8_t> PlaneFrom(const Machine& m, int plane, std::size_t offset) {
  return {m.planes[offset].data() + plane};
}

// What the host lays over the picture while a hint is shown: a few lines of text
// and the screen cells (x 0..39, y 0..19 of the visible play page) of a way to mark.
struct HostOverlay {
  std::vector<std::string> lines;
  std::vector<std::pair<int, int>> cells;
  double seconds = 0;  // a shown overlay the host takes away after this long (0: never)
};

// How a held overlay ended: by any key, or by the hint key (F1) once more.
enum class OverlayEnd : uint8_t { Key, Again };

// What a backend supplies: a screen, keys, sleep and sound. Chosen once at start-up.
class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // Open the 320 by 200 graphics display; false when there is no usable display.
  virtual bool OpenGraphics(Machine& m) = 0;
  // Deliver keys that have arrived, show the screen if it changed. Never blocks,
  // but a pause begun here lasts until a key or button ends it. Throws WindowClosed
  // when the window was closed.
  virtual void Pump(Machine& m) = 0;
  // Sleep for ms milliseconds of the machine clock, keeping the window responsive;
  // keys that arrive meanwhile go into the buffer.
  virtual void Sleep(Machine& m, double ms) = 0;
  // The program is waiting for a key: sleep a little (ms). A headless run whose
  // timeline is used up ends here as a window close would.
  virtual void Idle(Machine& m, double ms) = 0;
  // The same with the moment the waiting loop has to keep: untilMs on the machine
  // clock (kNoTimeLimit: none). A backend on the real clock sleeps until a keystroke
  // arrives or that moment comes; a virtual clock moves on by stepMs, so a key is
  // seen in the step it falls in.
  virtual void IdleUntil(Machine& m, double stepMs, double untilMs) {
    (void)untilMs;
    Idle(m, stepMs);
  }
  // A timed wait that a key ends, with the clocks as for IdleUntil; unlike a wait for
  // a key it never ends the run.
  virtual void SleepUntilKey(Machine& m, double stepMs, double untilMs) {
    Sleep(m, std::min(stepMs, untilMs - m.nowMs));
  }
  // Seconds since midnight on the host clock (fixed by --time when headless).
  virtual int32_t SecondsSinceMidnight() = 0;
  // The host's lock states as flag-byte bits (7 Insert, 6 Caps, 5 Num, 4 Scroll).
  virtual uint8_t HostLockBits() = 0;
  // A note was queued on the loudspeaker.
  virtual void QueueNote(Machine& m, const Note& note) = 0;
  // Where {STATE FILE} in a headless timeline gets the program-wide state as JSON.
  virtual void SetStateSource(std::function<std::string()> source) { (void)source; }
  // The game looked for one of its data files (it looks before every read): a
  // recorder notes what the file held the first time.
  virtual void FileLookedAt(const std::string& name) { (void)name; }
  // Shows the overlay and holds the machine as a pause does until a key or button
  // comes; that key is not typed. Without a screen there is nothing to wait for.
  virtual OverlayEnd HoldOverlay(Machine& m, const HostOverlay& overlay) {
    (void)m;
    (void)overlay;
    return OverlayEnd::Key;
  }
  // Shows the overlay without holding (a search's progress) and keeps the window
  // answering; an empty overlay takes it away.
  virtual void ShowOverlay(Machine& m, const HostOverlay& overlay) {
    (void)m;
    (void)overlay;
  }
  // The game saved one of its data files (a level from the editor): a recorder
  // notes what the run left in it.
  virtual void FileSaved(const std::string& name) { (void)name; }
  // The closing screen's two lines on where the player's levels are kept, for a host
  // that keeps them elsewhere than in folders; none: the game's own lines.
  virtual std::optional<std::array<std::string_view, 2>> LevelsNote() const { return std::nullopt; }
  // The run is over: flush anything the backend writes (a headless WAV file).
  // False when a file the run was asked to write could not be written (the
  // backend has said so on the error output).
  virtual bool Finish(Machine& m) {
    (void)m;
    return true;
  }
};

}  // namespace qtod
