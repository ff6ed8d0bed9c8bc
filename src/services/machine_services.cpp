// The machine services below the ordinary screen and keyboard services: the
// file-exists test, the key wait restricted to allowed keys, the keyboard lock
// states in the flag byte, and the loader of one image file into display memory.
#include <cstdint>
#include <span>
#include <string>

#include "machine/files.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "services/services.h"

namespace qtod {

namespace {

constexpr uint8_t kImageMarker = 253;
constexpr std::size_t kImageHeaderBytes = 7;
constexpr uint32_t kDisplayMemoryStart = 0xA0000;
constexpr uint32_t kDisplayMemoryEnd = 0xB0000;  // one past AFFFFh
constexpr uint8_t kLockBits = kFlagInsert | kFlagCapsLock | kFlagNumLock | kFlagScrollLock;

int16_t Flag(bool on) {
  return on ? -1 : 0;
}

uint32_t Word(const std::string& bytes, std::size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8);
}

}  // namespace

int16_t FileExists(ServicesPart& p, std::string_view name) {
  p.machine.host->FileLookedAt(std::string(name));
  return Flag(HostFileReadable(name));
}

std::string WaitForKey(ServicesPart& p, std::string_view allowed) {
  for (;;) {
    KeyStroke key = ReadKeyStroke(p.machine);
    // A key without a character (function and cursor keys) is dropped, both bytes.
    if (key.ch == 0) continue;
    char ch = static_cast<char>(key.ch);
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (allowed.empty() || allowed.find(ch) != std::string_view::npos) return std::string(1, ch);
  }
}

void ReadLockStates(ServicesPart& p, int16_t& insert, int16_t& caps, int16_t& num,
                    int16_t& scroll) {
  const uint8_t flags = p.machine.flagByte;
  insert = Flag(flags & kFlagInsert);
  caps = Flag(flags & kFlagCapsLock);
  num = Flag(flags & kFlagNumLock);
  scroll = Flag(flags & kFlagScrollLock);
}

void WriteLockStates(ServicesPart& p, int insert, int caps, int num, int scroll) {
  uint8_t flags = p.machine.flagByte & static_cast<uint8_t>(~kLockBits);
  if (insert != 0) flags |= kFlagInsert;
  if (caps != 0) flags |= kFlagCapsLock;
  if (num != 0) flags |= kFlagNumLock;
  if (scroll != 0) flags |= kFlagScrollLock;
  p.machine.flagByte = flags;
}

void LoadImageFile(ServicesPart& p, std::string_view name) {
  ReadOnlyFile file(name);
  if (!file.IsOpen()) return;
  // The header first; the data only once the header has been found good, and never
  // more of it than the header's length, whatever the file holds after it.
  std::string header;
  if (!file.Read(kImageHeaderBytes, header) || header.size() < kImageHeaderBytes) return;
  if (static_cast<uint8_t>(header[0]) != kImageMarker) return;
  const uint32_t segment = Word(header, 1);
  const uint32_t offset = Word(header, 3);
  const uint32_t length = Word(header, 5);
  const uint32_t target = segment * 16 + offset;
  if (length == 0 || target < kDisplayMemoryStart || target + length > kDisplayMemoryEnd) return;
  // A file shorter than its header says gives what it holds; a read error keeps
  // what came before it.
  std::string data;
  file.Read(length, data);
  WriteDisplayMemory(
      p.machine, target - kDisplayMemoryStart,
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

}  // namespace qtod
