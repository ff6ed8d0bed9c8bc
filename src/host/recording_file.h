// A recording: everything a run took from outside the program, so that the run can
// be played again exactly. The header says which program made it, the time of day
// that seeded the random generator, the command-line tail, the host settings the
// game could see and a digest of every data file the run read; then come the input
// events, each stamped with the backend call (poll, sleep or idle) at which the
// program took notice of it. The text form is our own, one item a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qtod {

constexpr const char* kRecordingMagic = "quarrytod-recording";
constexpr int kRecordingFormatVersion = 1;
// The program a recording names as its maker.
constexpr const char* kRecordedProgramVersion = "Quarrytod 1.1";
// The largest recording file --replay reads: hours of play. A larger one is refused.
constexpr std::size_t kRecordingFileBound = 64 * 1024 * 1024;

// The recorder notes at least every this many backend calls (the clock, when
// nothing else happened), so a recording whose calls lie further apart, or whose
// end lies further after its last event, comes from no run: it is refused. So no
// recording makes a replay run longer than its events imply and one such gap.
constexpr uint64_t kMaxCallsBetweenEvents = 4096;

// One data file the run read, by its name as the game asked for it.
struct RecordedFile {
  std::string name;
  bool present = true;  // false: the file was looked for and not found
  uint64_t digest = 0;
  uint64_t size = 0;
};

// A data file the run saved (a level from the editor): what its last save left in
// it, and the bytes it held when the run first looked at it, so that a replay can
// put them back; none when it was not there or was larger than the recorder keeps.
struct SavedFile {
  std::string name;
  uint64_t digest = 0;
  uint64_t size = 0;
  bool originalKept = false;
  std::string original;
};
// The largest file whose first bytes a recorder keeps for a save over it: a level
// is never larger.
constexpr std::size_t kKeptOriginalBytes = 64 * 1024;

// One input event. `call` counts the backend's calls from the start of the run.
struct RecordedEvent {
  // Again: a hint's overlay held at this call was ended by F1, asking for more.
  enum class Kind : uint8_t { Key, Flags, Clock, Close, Again };
  Kind kind = Kind::Key;
  uint64_t call = 0;
  uint8_t ch = 0;    // Key: the character (0 for none)
  uint8_t scan = 0;  // Key: the scan code; Flags: the new flag byte
  double ms = 0;     // Clock: where the machine clock stood after the call
};

// A host setting that changes what the game sees, as "name value".
struct RecordedSetting {
  std::string name;
  std::string value;
};

struct Recording {
  std::string programVersion;
  int32_t seedSeconds = 0;  // seconds since midnight that seeded the generator
  std::string commandTail;
  uint8_t startFlags = 0;  // the lock states at start, as flag-byte bits
  std::vector<RecordedSetting> settings;
  std::vector<RecordedFile> files;
  std::vector<SavedFile> saves;
  std::vector<RecordedEvent> events;
  uint64_t totalCalls = 0;  // backend calls in the whole run
};

// The digest of a file's bytes (64-bit FNV-1a): enough to tell a changed file.
uint64_t DigestBytes(std::string_view bytes);

std::string FormatRecording(const Recording& rec);
// False with a message naming the line when the text is damaged or cut short.
bool ParseRecording(std::string_view text, Recording& rec, std::string& error);

}  // namespace qtod
