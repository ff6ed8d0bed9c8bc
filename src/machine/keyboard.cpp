// Keyboard services: the ring buffer of typed-ahead keystrokes, polling with the
// function-key texts, the keypad's NumLock rule, key waits and timed waits.
#include "machine/keyboard.h"

#include <algorithm>

#include "machine/errors.h"

namespace qtod {
namespace {

constexpr double kIdleMs = 10.0;

KeyStroke TakeKeyStroke(Machine& m) {
  KeyStroke key = m.keyBuffer[m.keyHead];
  m.keyHead = (m.keyHead + 1) % kKeyBufferSize;
  --m.keyCount;
  return key;
}

std::string TakePendingChar(Machine& m) {
  std::string out(1, m.pendingKeyText.front());
  m.pendingKeyText.erase(0, 1);
  return out;
}

}  // namespace

void PushKeyStroke(Machine& m, KeyStroke key) {
  if (m.keyCount >= kKeyBufferSize) return;  // a full buffer drops the key, as the PC did
  m.keyBuffer[(m.keyHead + m.keyCount) % kKeyBufferSize] = key;
  ++m.keyCount;
  ++m.keysArrived;
}

KeyStroke KeypadKeyStroke(int digit, bool numLock) {
  // Keypad scan codes by digit: 0 Ins, 1 End, 2 Down, 3 PgDn, 4 Left, 5 centre,
  // 6 Right, 7 Home, 8 Up, 9 PgUp.
  static constexpr uint8_t kKeypadScan[10] = {
      scan::kInsert, scan::kEnd,   scan::kDown, scan::kPageDown, scan::kLeft,
      scan::kCentre, scan::kRight, scan::kHome, scan::kUp,       scan::kPageUp};
  const uint8_t code = kKeypadScan[digit];
  return KeyStroke{static_cast<uint8_t>(numLock ? '0' + digit : 0), code};
}

void PushKeypadKey(Machine& m, int digit) {
  if (digit < 0 || digit > 9) return;
  PushKeyStroke(m, KeypadKeyStroke(digit, (m.flagByte & kFlagNumLock) != 0));
}

std::string PollKey(Machine& m) {
  return PollKey(m, false);
}

std::string PollKey(Machine& m, bool keepF1) {
  PumpHost(m);
  if (!m.pendingKeyText.empty()) return TakePendingChar(m);
  if (m.keyCount == 0) return "";
  KeyStroke key = TakeKeyStroke(m);
  if (key.ch != 0) return std::string(1, static_cast<char>(key.ch));
  const bool keep = keepF1 && key.scan == scan::kF1;
  if (!keep && key.scan >= scan::kF1 && key.scan < scan::kF1 + 10) {
    const std::string& text = m.functionKeyText[key.scan - scan::kF1];
    if (!text.empty()) {
      m.pendingKeyText = text;
      return TakePendingChar(m);
    }
  }
  std::string out(1, '\0');
  out += static_cast<char>(key.scan);
  return out;
}

KeyStroke ReadKeyStroke(Machine& m) {
  for (;;) {
    PumpHost(m);
    if (m.keyCount > 0) return TakeKeyStroke(m);
    IdleWait(m);
  }
}

bool TakeWaitingKeyStroke(Machine& m, KeyStroke& key) {
  if (m.keyCount == 0) return false;
  key = TakeKeyStroke(m);
  return true;
}

void SetFunctionKeyText(Machine& m, int n, const std::string& text) {
  if (n < 1 || n > 10) throw BasicError{kErrIllegalFunctionCall};
  m.functionKeyText[n - 1] = text;
}

void TimedWait(Machine& m, int seconds) {
  if (seconds <= 0) return;
  PumpHost(m);  // keys that came before the wait count as already waiting
  const uint64_t arrivedBefore = m.keysArrived;
  const double endMs = m.nowMs + seconds * 1000.0;
  for (;;) {
    PumpHost(m);
    if (m.keysArrived != arrivedBefore || m.nowMs >= endMs) return;
    m.host->SleepUntilKey(m, kIdleMs, endMs);
  }
}

void IdleWait(Machine& m) {
  IdleWaitUntil(m, kNoTimeLimit);
}

void IdleWaitUntil(Machine& m, double untilMs) {
  m.host->IdleUntil(m, kIdleMs, untilMs);
}

void PumpHost(Machine& m) {
  m.host->Pump(m);
}

}  // namespace qtod
