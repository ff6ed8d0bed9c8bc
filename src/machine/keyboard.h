// Keyboard services: the buffer of typed-ahead keys, polling, function-key texts,
// the BIOS keyboard flag byte with its lock bits and the keypad's NumLock rule,
// and timed waits that a key ends.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace qtod {

// PC scan codes of the keys the game and its tests name.
namespace scan {
constexpr uint8_t kEscape = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C, kSpace = 0x39;
constexpr uint8_t kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
constexpr uint8_t kF11 = 0x85, kF12 = 0x86;
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B, kCentre = 0x4C;
constexpr uint8_t kRight = 0x4D, kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51;
constexpr uint8_t kInsert = 0x52, kDelete = 0x53;
}  // namespace scan

constexpr uint8_t kFlagInsert = 0x80, kFlagCapsLock = 0x40, kFlagNumLock = 0x20,
                  kFlagScrollLock = 0x10;

// Puts one keystroke into the buffer (dropped when the buffer is full).
void PushKeyStroke(Machine& m, KeyStroke key);
// A key of the numeric keypad (digit 0..9) as the keyboard gives it: the digit while
// NumLock is on, the matching cursor key (0 then scan code) while it is off.
KeyStroke KeypadKeyStroke(int digit, bool numLock);
// Pushes that keystroke under the machine's NumLock state.
void PushKeypadKey(Machine& m, int digit);

// Returns at once: "" when no key waits, one character for an ordinary key, "\0"
// followed by the scan code for a key without a character, or the next character
// of a function key's text.
std::string PollKey(Machine& m);
// The same, but with keepF1 F1 comes as itself ("\0" and its scan code) whatever
// text it was given: play's hint key works also after the editor programmed it.
std::string PollKey(Machine& m, bool keepF1);
// Waits for the next keystroke and removes it from the buffer (no function-key
// texts), without reacting to Ctrl-Break.
KeyStroke ReadKeyStroke(Machine& m);
// Takes the oldest keystroke from the buffer when one waits, without waiting and
// without pumping the backend; false when the buffer is empty.
bool TakeWaitingKeyStroke(Machine& m, KeyStroke& key);
// Gives F n (1..10) a text to produce when pressed; empty removes it.
void SetFunctionKeyText(Machine& m, int n, const std::string& text);

// Waits up to seconds whole seconds; a key that arrives during the wait ends it and
// stays in the buffer. A key already waiting does not end it.
void TimedWait(Machine& m, int seconds);
// Called by every loop that polls until a key comes: lets time pass without spinning.
// A window sleeps until a key arrives; a virtual clock moves on by a short step.
void IdleWait(Machine& m);
// The same for a loop that also has a moment of its own to keep (untilMs on the
// machine clock): a window sleeps until a key arrives or that moment comes.
void IdleWaitUntil(Machine& m, double untilMs);

// Every keyboard and screen service pumps the backend through this.
void PumpHost(Machine& m);

}  // namespace qtod
