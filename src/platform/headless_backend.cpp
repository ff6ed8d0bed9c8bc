// The headless machine for tests, tools and scripts: no window and no audio device;
// a virtual clock that moves only when the program sleeps or waits, instantly; keys
// from a timeline; screenshots, state dumps and the loudspeaker as a WAV file.
#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/png_file.h"
#include "platform/screen.h"
#include "platform/timeline.h"
#include "platform/wav_file.h"

namespace qtod {
namespace {

constexpr double kQuietEndMs = 10 * 60 * 1000.0;  // ten minutes after the last event
constexpr int kWavSampleRate = 22050;
constexpr int32_t kSecondsPerDay = 24 * 60 * 60;

int32_t ParseTimeOfDay(const std::string& hhmmss) {
  int h = 12, m = 0, s = 0;
  std::sscanf(hhmmss.c_str(), "%d:%d:%d", &h, &m, &s);
  return h * 3600 + m * 60 + s;
}

class HeadlessBackend : public HostBackend {
 public:
  HeadlessBackend(const HostOptions& options, std::vector<TimelineEvent> events)
      : events_(std::move(events)),
        startSeconds_(ParseTimeOfDay(options.timeOfDay)),
        wavFile_(options.wavFile) {
    lastEventMs_ = events_.empty() ? 0 : events_.back().atMs;
  }

  bool OpenGraphics(Machine& m) override {
    (void)m;
    return true;
  }

  void Pump(Machine& m) override { Deliver(m); }

  void Sleep(Machine& m, double ms) override {
    const double target = m.nowMs + (ms > 0 ? ms : 0);
    // Events inside the sleep happen at their own times, in order.
    while (next_ < events_.size() && events_[next_].atMs <= target) {
      if (events_[next_].atMs > m.nowMs) m.nowMs = events_[next_].atMs;
      Deliver(m);
    }
    m.nowMs = target;
    Deliver(m);
    clockMs_ = m.nowMs;
    // Ten quiet minutes end the run once; the closing screen may then sleep on.
    if (!quietEndReported_ && next_ == events_.size() && m.nowMs > lastEventMs_ + kQuietEndMs) {
      quietEndReported_ = true;
      throw WindowClosed{};
    }
  }

  void Idle(Machine& m, double ms) override {
    Deliver(m);
    // The timeline is used up and the program waits for a key that can never come.
    if (next_ == events_.size() && m.keyCount == 0 && m.pendingKeyText.empty()) {
      throw WindowClosed{};
    }
    Sleep(m, ms);
  }

  int32_t SecondsSinceMidnight() override {
    return (startSeconds_ + static_cast<int32_t>(clockMs_ / 1000.0)) % kSecondsPerDay;
  }

  uint8_t HostLockBits() override { return 0; }

  void QueueNote(Machine& m, const Note& note) override {
    (void)m;
    if (!wavFile_.empty()) notes_.push_back(note);
  }

  void SetStateSource(std::function<std::string()> source) override {
    stateSource_ = std::move(source);
  }

  void Finish(Machine& m) override {
    (void)m;
    if (wavFile_.empty()) return;
    std::string error;
    if (!WriteWavFile(wavFile_, RenderNotes(notes_, kWavSampleRate), kWavSampleRate, error)) {
      std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
    }
    wavFile_.clear();
  }

 private:
  // Carries out every event whose time has come.
  void Deliver(Machine& m) {
    clockMs_ = m.nowMs;
    while (next_ < events_.size() && events_[next_].atMs <= m.nowMs) {
      const TimelineEvent& ev = events_[next_++];
      switch (ev.kind) {
        case TimelineEvent::Kind::Key:
          // The Insert key toggles the Insert state of the flag byte, as on the PC.
          if (ev.key.ch == 0 && ev.key.scan == scan::kInsert) m.flagByte ^= kFlagInsert;
          PushKeyStroke(m, ev.key);
          break;
        case TimelineEvent::Kind::Keypad:
          // So does keypad 0 while it is the Insert key (NumLock off).
          if (ev.digit == 0 && !(m.flagByte & kFlagNumLock)) m.flagByte ^= kFlagInsert;
          PushKeypadKey(m, ev.digit);
          break;
        case TimelineEvent::Kind::Shot:
          SaveShot(m, ev.file);
          break;
        case TimelineEvent::Kind::State:
          SaveState(ev.file);
          break;
        case TimelineEvent::Kind::Close:
          throw WindowClosed{};
      }
    }
  }

  void SaveShot(const Machine& m, const std::string& file) {
    auto image = std::make_unique<ScreenImage>();
    RenderScreen(m, *image);
    std::string error;
    if (!WritePngFile(file, *image, error)) std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
  }

  void SaveState(const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << (stateSource_ ? stateSource_() : std::string("{}")) << '\n';
    if (!out) std::fprintf(stderr, "quarrytod: cannot write %s\n", file.c_str());
  }

  std::vector<TimelineEvent> events_;
  std::size_t next_ = 0;
  double lastEventMs_ = 0;
  bool quietEndReported_ = false;
  double clockMs_ = 0;
  int32_t startSeconds_;
  std::string wavFile_;
  std::vector<Note> notes_;
  std::function<std::string()> stateSource_;
};

}  // namespace

std::unique_ptr<HostBackend> MakeHeadlessBackend(const HostOptions& options, std::string& error) {
  std::vector<TimelineEvent> events;
  if (!ParseTimeline(options.keys, events, error)) return nullptr;
  for (TimelineEvent& ev : events) ev.file = StartFolderPath(options, ev.file);
  return std::make_unique<HeadlessBackend>(options, std::move(events));
}

}  // namespace qtod
