// Placeholders for host-layer services not yet written; each is removed when it is built.
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/numbers.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/textfile.h"
#include "platform/timing.h"

namespace qtod {

void SetGraphicsMode(Machine& m) {
  m.mode = ScreenMode::Graphics;
}
void SetTextMode(Machine& m) {
  m.mode = ScreenMode::Text;
}
void SetPages(Machine& m, int active, int visible) {
  m.activePage = active;
  m.visiblePage = visible;
}
void SetActivePage(Machine& m, int active) {
  m.activePage = active;
}
void ClearScreen(Machine& m) {
  (void)m;
}
void Locate(Machine& m, int row, int col) {
  m.cursorRow = row;
  m.cursorCol = col;
}
void PrintText(Machine& m, std::string_view text, bool endLine) {
  (void)m;
  (void)text;
  (void)endLine;
}
void PrintNumber(Machine& m, long value, bool endLine) {
  (void)m;
  (void)value;
  (void)endLine;
}
void SetTextColour(Machine& m, int colour) {
  m.textColour = colour;
}
void SetTextColour(Machine& m, int colour, int background) {
  m.textColour = colour;
  m.backgroundColour = background;
}
void SetPaletteEntry(Machine& m, int attribute, int colour) {
  m.palette[attribute] = colour;
}
void ResetPalette(Machine& m) {
  for (int i = 0; i < 16; ++i) m.palette[i] = i;
}
void PaletteBlack(Machine& m) {
  for (int i = 0; i < 16; ++i) m.palette[i] = 0;
}
void PaletteDefault(Machine& m) {
  ResetPalette(m);
}
void CaptureImage(Machine& m, int x1, int y1, int x2, int y2, std::span<uint16_t> buffer) {
  (void)m;
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  (void)buffer;
}
void PutImage(Machine& m, int x, int y, std::span<const uint16_t> buffer) {
  (void)m;
  (void)x;
  (void)y;
  (void)buffer;
}
void FilledBox(Machine& m, int x1, int y1, int x2, int y2, int attribute) {
  (void)m;
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  (void)attribute;
}
void DrawLine(Machine& m, double x1, double y1, double x2, double y2, int attribute) {
  (void)m;
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  (void)attribute;
}
int GetPixel(const Machine& m, int page, int x, int y) {
  (void)m;
  (void)page;
  (void)x;
  (void)y;
  return 0;
}
void SetPixel(Machine& m, int page, int x, int y, int attribute) {
  (void)m;
  (void)page;
  (void)x;
  (void)y;
  (void)attribute;
}
void SetPlaneMask(Machine& m, uint8_t mask) {
  m.planeMask = mask;
}
void WriteDisplayMemory(Machine& m, uint32_t offset, std::span<const uint8_t> bytes) {
  (void)m;
  (void)offset;
  (void)bytes;
}
void RenderScreen(const Machine& m, ScreenImage& out, bool blinkPhaseOn) {
  (void)m;
  (void)out;
  (void)blinkPhaseOn;
}
uint32_t StandardColour(int colour) {
  (void)colour;
  return 0;
}
uint8_t FontRow(uint8_t c, int r) {
  (void)c;
  (void)r;
  return 0;
}

void PushKeyStroke(Machine& m, KeyStroke key) {
  (void)m;
  (void)key;
}
void PushKeypadKey(Machine& m, int digit) {
  (void)m;
  (void)digit;
}
std::string PollKey(Machine& m) {
  (void)m;
  return "";
}
KeyStroke ReadKeyStroke(Machine& m) {
  (void)m;
  throw WindowClosed{};
}
void SetFunctionKeyText(Machine& m, int n, const std::string& text) {
  m.functionKeyText[n - 1] = text;
}
void TimedWait(Machine& m, int seconds) {
  (void)m;
  (void)seconds;
}
void IdleWait(Machine& m) {
  (void)m;
  throw WindowClosed{};
}
void PumpHost(Machine& m) {
  (void)m;
}

void EmptyLoop(Machine& m, long passes) {
  (void)m;
  (void)passes;
}
void SleepMs(Machine& m, double ms) {
  (void)m;
  (void)ms;
}

bool ParseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
  (void)args;
  (void)out;
  (void)error;
  return true;
}
std::string FormCommandTail(const std::vector<std::string>& words) {
  (void)words;
  return "";
}
std::unique_ptr<HostBackend> MakeHeadlessBackend(const HostOptions& options, std::string& error) {
  (void)options;
  (void)error;
  return nullptr;
}
std::unique_ptr<HostBackend> MakeWindowBackend(const HostOptions& options) {
  (void)options;
  return nullptr;
}

}  // namespace qtod
