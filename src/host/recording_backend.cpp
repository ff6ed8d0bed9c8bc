// The recorder and the replayer: decorators of a backend that count its calls and
// note or make the changes each call brings to the machine.
#include "host/recording_backend.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "host/forwarding_backend.h"
#include "machine/errors.h"
#include "machine/files.h"
#include "machine/keyboard.h"

namespace qtod {
namespace {

// What a backend call can change in the machine, taken before the call.
struct Before {
  uint64_t keysArrived;
  uint8_t flags;
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The digest of a data file covers its first megabyte: more than any reader of the
// game takes in (a larger level or help file is damaged data, a plane file is read
// no further than its header's length).
constexpr std::size_t kDigestedBytes = 1024 * 1024;

// A data file as it is now: its digest and size, or absent; its bytes go to `bytes`
// when it is asked for and the file is no larger than a recorder keeps.
RecordedFile LookAtFile(const std::string& name, std::string* bytes = nullptr) {
  RecordedFile f;
  f.name = name;
  ReadOnlyFile file(name);
  std::string read;
  f.present = file.IsOpen() && file.Read(kDigestedBytes, read);
  if (f.present) {
    f.size = file.Size();
    f.digest = DigestBytes(read);
    if (bytes != nullptr && f.size <= kKeptOriginalBytes) *bytes = std::move(read);
  }
  return f;
}

bool SameFile(const RecordedFile& a, const RecordedFile& b) {
  return a.present == b.present && (!a.present || (a.digest == b.digest && a.size == b.size));
}

// The file of that name in a list, whatever the case, or null.
template <typename Files>
auto FindFile(Files& files, const std::string& name) -> decltype(files.data()) {
  const std::string key = Upper(name);
  for (auto& f : files) {
    if (Upper(f.name) == key) return &f;
  }
  return nullptr;
}

// Whether a file that differs from the recorded first look is what the recorded
// run's own last save left there, and the recording can put back what it held.
bool IsTheRunsOwnSave(const Recording& rec, const RecordedFile& first, const RecordedFile& now) {
  const SavedFile* saved = FindFile(rec.saves, first.name);
  return saved != nullptr && now.present && now.digest == saved->digest &&
         now.size == saved->size && (!first.present || saved->originalKept);
}

class RecordingBackend : public ForwardingBackend {
 public:
  RecordingBackend(std::unique_ptr<HostBackend> inner, Recording header, std::string path)
      : ForwardingBackend(std::move(inner)), rec_(std::move(header)), path_(std::move(path)) {}

  void Pump(Machine& m) override {
    Call(m, m.nowMs, [&] { ForwardingBackend::Pump(m); });
  }
  void Sleep(Machine& m, double ms) override {
    Call(m, m.nowMs + std::max(ms, 0.0), [&] { ForwardingBackend::Sleep(m, ms); });
  }
  void Idle(Machine& m, double ms) override {
    Call(m, m.nowMs + std::max(ms, 0.0), [&] { ForwardingBackend::Idle(m, ms); });
  }
  void IdleUntil(Machine& m, double stepMs, double untilMs) override {
    Call(m, m.nowMs + std::max(stepMs, 0.0),
         [&] { ForwardingBackend::IdleUntil(m, stepMs, untilMs); });
  }
  void SleepUntilKey(Machine& m, double stepMs, double untilMs) override {
    Call(m, m.nowMs + std::max(std::min(stepMs, untilMs - m.nowMs), 0.0),
         [&] { ForwardingBackend::SleepUntilKey(m, stepMs, untilMs); });
  }

  int32_t SecondsSinceMidnight() override {
    const int32_t s = ForwardingBackend::SecondsSinceMidnight();
    if (!seedTaken_) rec_.seedSeconds = s;
    seedTaken_ = true;
    return s;
  }
  uint8_t HostLockBits() override {
    rec_.startFlags = ForwardingBackend::HostLockBits();
    return rec_.startFlags;
  }
  void FileLookedAt(const std::string& name) override {
    // Only the first look counts: what the run found before it changed anything.
    if (FindFile(rec_.files, name) != nullptr) return;
    std::string bytes;
    rec_.files.push_back(LookAtFile(name, &bytes));
    firstBytes_.push_back(std::move(bytes));
  }
  void FileSaved(const std::string& name) override {
    FileLookedAt(name);
    const RecordedFile now = LookAtFile(name);
    const std::size_t first =
        static_cast<std::size_t>(FindFile(rec_.files, name) - rec_.files.data());
    SavedFile* saved = FindFile(rec_.saves, name);
    if (saved == nullptr) {
      SavedFile f;
      f.name = rec_.files[first].name;
      f.originalKept = rec_.files[first].present && rec_.files[first].size <= kKeptOriginalBytes;
      if (f.originalKept) f.original = firstBytes_[first];
      rec_.saves.push_back(std::move(f));
      saved = &rec_.saves.back();
    }
    saved->digest = now.digest;
    saved->size = now.size;
  }
  // A held overlay is a call of its own; how it ended is noted with it.
  OverlayEnd HoldOverlay(Machine& m, const HostOverlay& overlay) override {
    OverlayEnd end = OverlayEnd::Key;
    Call(m, m.nowMs, [&] { end = Inner().HoldOverlay(m, overlay); });
    if (end == OverlayEnd::Again) rec_.events.push_back({RecordedEvent::Kind::Again, calls_, 0, 0});
    return end;
  }

  bool Finish(Machine& m) override {
    bool written = ForwardingBackend::Finish(m);
    if (path_.empty()) return written;
    rec_.totalCalls = calls_;
    std::string error;
    if (!WriteOutputFile(path_, FormatRecording(rec_), error)) {
      std::fprintf(stderr, "quarrytod: the recording is lost: %s\n", error.c_str());
      written = false;
    }
    path_.clear();
    return written;
  }

 private:
  template <typename F>
  void Call(Machine& m, double expectedMs, F&& call) {
    const uint64_t n = ++calls_;
    const Before before{m.keysArrived, m.flagByte};
    try {
      call();
    } catch (const WindowClosed&) {
      Note(m, n, before, expectedMs);
      rec_.events.push_back({RecordedEvent::Kind::Close, n, 0, 0});
      throw;
    }
    Note(m, n, before, expectedMs);
  }

  void Note(const Machine& m, uint64_t n, const Before& before, double expectedMs) {
    // A long stretch without input gets a note of the clock now and then, which the
    // replay makes as it stands, so the reader can bound every stretch.
    const uint64_t lastNoted = rec_.events.empty() ? 0 : rec_.events.back().call;
    if (m.nowMs != expectedMs || n - lastNoted >= kMaxCallsBetweenEvents) {
      RecordedEvent e{RecordedEvent::Kind::Clock, n, 0, 0};
      e.ms = m.nowMs;
      rec_.events.push_back(e);
    }
    if (m.flagByte != before.flags) {
      rec_.events.push_back({RecordedEvent::Kind::Flags, n, 0, m.flagByte});
    }
    // The new keystrokes are the last ones in the buffer: no backend takes keys.
    const int added = static_cast<int>(m.keysArrived - before.keysArrived);
    for (int i = added; i > 0; --i) {
      const KeyStroke& k = m.keyBuffer[(m.keyHead + m.keyCount - i) % kKeyBufferSize];
      rec_.events.push_back({RecordedEvent::Kind::Key, n, k.ch, k.scan});
    }
  }

  Recording rec_;
  std::vector<std::string> firstBytes_;  // what each of rec_.files held, when kept
  std::string path_;
  uint64_t calls_ = 0;
  bool seedTaken_ = false;
};

// The viewer shows the run and keeps its pace; everything else comes from the
// recording.
class ReplayBackend : public ForwardingBackend {
 public:
  ReplayBackend(std::unique_ptr<HostBackend> viewer, Recording rec)
      : ForwardingBackend(std::move(viewer)), rec_(std::move(rec)) {}

  void Pump(Machine& m) override { Call(m, m.nowMs, false); }
  void Sleep(Machine& m, double ms) override { Call(m, m.nowMs + std::max(ms, 0.0), true); }
  void Idle(Machine& m, double ms) override { Sleep(m, ms); }
  // A wait for a key took one step, or as long as the recording's clock says.
  void IdleUntil(Machine& m, double stepMs, double untilMs) override {
    (void)untilMs;
    Sleep(m, stepMs);
  }
  void SleepUntilKey(Machine& m, double stepMs, double untilMs) override {
    Sleep(m, std::min(stepMs, untilMs - m.nowMs));
  }

  int32_t SecondsSinceMidnight() override { return rec_.seedSeconds; }
  uint8_t HostLockBits() override { return rec_.startFlags; }
  // The viewer shows a held overlay for as long as the recorded hold lasted on the
  // machine's clock; it ends as the recorded one did.
  OverlayEnd HoldOverlay(Machine& m, const HostOverlay& overlay) override {
    Inner().ShowOverlay(m, overlay);
    const bool again = Call(m, m.nowMs, true);
    Inner().ShowOverlay(m, HostOverlay{});
    return again ? OverlayEnd::Again : OverlayEnd::Key;
  }

 private:
  // One call of the recorded run: the viewer shows it at its pace (a wait lasts
  // until the moment the recorded one ended), then the recorded changes are made.
  // True when a held overlay was ended by F1 at this call.
  bool Call(Machine& m, double expectedMs, bool waits) {
    bool again = false;
    const uint64_t n = ++calls_;
    for (std::size_t i = next_; i < rec_.events.size() && rec_.events[i].call == n; ++i) {
      if (rec_.events[i].kind == RecordedEvent::Kind::Clock) expectedMs = rec_.events[i].ms;
    }
    // What the viewer's keyboard typed is taken back, for only the recording types
    // into a replay; a pause or a close of the viewer's window still works.
    const auto keys = m.keyBuffer;
    const int head = m.keyHead, count = m.keyCount;
    const uint64_t arrived = m.keysArrived;
    const uint8_t flags = m.flagByte;
    if (waits) {
      ForwardingBackend::Sleep(m, expectedMs - m.nowMs);
    } else {
      ForwardingBackend::Pump(m);
    }
    m.keyBuffer = keys;
    m.keyHead = head;
    m.keyCount = count;
    m.keysArrived = arrived;
    m.flagByte = flags;
    m.nowMs = expectedMs;
    // The recording is used up: the run was cut off here.
    if (n > rec_.totalCalls) throw WindowClosed{};
    while (next_ < rec_.events.size() && rec_.events[next_].call == n) {
      const RecordedEvent& e = rec_.events[next_++];
      switch (e.kind) {
        case RecordedEvent::Kind::Key:
          PushKeyStroke(m, KeyStroke{e.ch, e.scan});
          break;
        case RecordedEvent::Kind::Flags:
          m.flagByte = e.scan;
          break;
        case RecordedEvent::Kind::Clock:
          m.nowMs = e.ms;
          break;
        case RecordedEvent::Kind::Close:
          throw WindowClosed{};
        case RecordedEvent::Kind::Again:
          again = true;
          break;
      }
    }
    return again;
  }

  Recording rec_;
  std::size_t next_ = 0;
  uint64_t calls_ = 0;
};

}  // namespace

Recording RecordingHeader(const HostOptions& options) {
  Recording header;
  header.programVersion = kRecordedProgramVersion;
  header.commandTail = options.commandTail;
  header.settings.push_back({"pace", std::to_string(options.pacePercent)});
  // The keys are recorded as they were typed, after the arrow mode and the
  // bindings; the mode is noted for whoever reads the recording.
  header.settings.push_back({"arrows", options.keyMap.arrows == ArrowMode::Pc ? "pc" : "keypad"});
  // A run in a folder that takes no saves: its replay must refuse them too.
  if (options.savesRefused) header.settings.push_back({"saves", "refused"});
  return header;
}

std::unique_ptr<HostBackend> MakeRecordingBackend(std::unique_ptr<HostBackend> inner,
                                                  Recording header, std::string path) {
  return std::make_unique<RecordingBackend>(std::move(inner), std::move(header), std::move(path));
}

std::unique_ptr<HostBackend> MakeReplayBackend(std::unique_ptr<HostBackend> viewer, Recording rec) {
  return std::make_unique<ReplayBackend>(std::move(viewer), std::move(rec));
}

bool CheckRecordedFiles(const Recording& rec, std::string& message) {
  for (const RecordedFile& f : rec.files) {
    const RecordedFile now = LookAtFile(f.name);
    if (!SameFile(now, f) && IsTheRunsOwnSave(rec, f, now)) continue;
    if (now.present != f.present) {
      message = f.name + (f.present ? " is missing" : " was not there when it was recorded");
      return false;
    }
    if (now.digest != f.digest || now.size != f.size) {
      message = f.name + " differs from the recorded one";
      return false;
    }
  }
  return true;
}

bool PutBackFilesBeforeTheirSaves(const Recording& rec, std::string& error) {
  for (const RecordedFile& f : rec.files) {
    const RecordedFile now = LookAtFile(f.name);
    if (SameFile(now, f) || !IsTheRunsOwnSave(rec, f, now)) continue;
    const std::string name = ResolveFileName(f.name);
    if (!f.present) {
      if (::unlink(name.c_str()) != 0) {
        error = "cannot remove " + name + " from the replay's folder";
        return false;
      }
    } else if (!WriteOutputFile(name, FindFile(rec.saves, f.name)->original, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace qtod
