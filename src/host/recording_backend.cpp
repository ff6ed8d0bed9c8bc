// The recorder and the replayer: decorators of a backend that count its calls and
// note or make the changes each call brings to the machine.
#include "host/recording_backend.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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

// A data file as it is now: its digest and size, or absent.
RecordedFile LookAtFile(const std::string& name) {
  RecordedFile f;
  f.name = name;
  ReadOnlyFile file(name);
  std::string bytes;
  f.present = file.IsOpen() && file.Read(kDigestedBytes, bytes);
  if (f.present) {
    f.size = file.Size();
    f.digest = DigestBytes(bytes);
  }
  return f;
}

class RecordingBackend : public HostBackend {
 public:
  RecordingBackend(std::unique_ptr<HostBackend> inner, Recording header, std::string path)
      : inner_(std::move(inner)), rec_(std::move(header)), path_(std::move(path)) {}

  bool OpenGraphics(Machine& m) override { return inner_->OpenGraphics(m); }

  void Pump(Machine& m) override {
    Call(m, m.nowMs, [&] { inner_->Pump(m); });
  }
  void Sleep(Machine& m, double ms) override {
    Call(m, m.nowMs + std::max(ms, 0.0), [&] { inner_->Sleep(m, ms); });
  }
  void Idle(Machine& m, double ms) override {
    Call(m, m.nowMs + std::max(ms, 0.0), [&] { inner_->Idle(m, ms); });
  }
  void IdleUntil(Machine& m, double stepMs, double untilMs) override {
    Call(m, m.nowMs + std::max(stepMs, 0.0), [&] { inner_->IdleUntil(m, stepMs, untilMs); });
  }
  void SleepUntilKey(Machine& m, double stepMs, double untilMs) override {
    Call(m, m.nowMs + std::max(std::min(stepMs, untilMs - m.nowMs), 0.0),
         [&] { inner_->SleepUntilKey(m, stepMs, untilMs); });
  }

  int32_t SecondsSinceMidnight() override {
    const int32_t s = inner_->SecondsSinceMidnight();
    if (!seedTaken_) rec_.seedSeconds = s;
    seedTaken_ = true;
    return s;
  }
  uint8_t HostLockBits() override {
    rec_.startFlags = inner_->HostLockBits();
    return rec_.startFlags;
  }
  void QueueNote(Machine& m, const Note& note) override { inner_->QueueNote(m, note); }
  void FileLookedAt(const std::string& name) override {
    // Only the first look counts: what the run found before it changed anything.
    const std::string key = Upper(name);
    for (const RecordedFile& f : rec_.files) {
      if (Upper(f.name) == key) return;
    }
    rec_.files.push_back(LookAtFile(name));
  }
  void SetStateSource(std::function<std::string()> source) override {
    inner_->SetStateSource(std::move(source));
  }
  std::optional<std::array<std::string_view, 2>> LevelsNote() const override {
    return inner_->LevelsNote();
  }

  void Finish(Machine& m) override {
    inner_->Finish(m);
    if (path_.empty()) return;
    rec_.totalCalls = calls_;
    try {
      WriteWholeFile(path_, FormatRecording(rec_));
    } catch (const BasicError& e) {
      std::fprintf(stderr, "quarrytod: cannot write the recording %s (error %d)\n", path_.c_str(),
                   e.number);
    }
    path_.clear();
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
    if (m.nowMs != expectedMs) {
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

  std::unique_ptr<HostBackend> inner_;
  Recording rec_;
  std::string path_;
  uint64_t calls_ = 0;
  bool seedTaken_ = false;
};

class ReplayBackend : public HostBackend {
 public:
  ReplayBackend(std::unique_ptr<HostBackend> viewer, Recording rec)
      : viewer_(std::move(viewer)), rec_(std::move(rec)) {}

  bool OpenGraphics(Machine& m) override { return viewer_ ? viewer_->OpenGraphics(m) : true; }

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
  void QueueNote(Machine& m, const Note& note) override {
    if (viewer_) viewer_->QueueNote(m, note);
  }
  void SetStateSource(std::function<std::string()> source) override {
    if (viewer_) viewer_->SetStateSource(std::move(source));
  }
  void Finish(Machine& m) override {
    if (viewer_) viewer_->Finish(m);
  }

 private:
  // One call of the recorded run: the viewer shows it at its pace (a wait lasts
  // until the moment the recorded one ended), then the recorded changes are made.
  void Call(Machine& m, double expectedMs, bool waits) {
    const uint64_t n = ++calls_;
    for (std::size_t i = next_; i < rec_.events.size() && rec_.events[i].call == n; ++i) {
      if (rec_.events[i].kind == RecordedEvent::Kind::Clock) expectedMs = rec_.events[i].ms;
    }
    if (viewer_) {
      // What the viewer's keyboard typed is taken back, for only the recording types
      // into a replay; a pause or a close of the viewer's window still works.
      const auto keys = m.keyBuffer;
      const int head = m.keyHead, count = m.keyCount;
      const uint64_t arrived = m.keysArrived;
      const uint8_t flags = m.flagByte;
      if (waits) {
        viewer_->Sleep(m, expectedMs - m.nowMs);
      } else {
        viewer_->Pump(m);
      }
      m.keyBuffer = keys;
      m.keyHead = head;
      m.keyCount = count;
      m.keysArrived = arrived;
      m.flagByte = flags;
    }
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
      }
    }
  }

  std::unique_ptr<HostBackend> viewer_;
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

}  // namespace qtod
