// The headless machine for tests, tools and scripts: no window and no audio device;
// a virtual clock that moves only when the program sleeps or waits, instantly; keys
// from a timeline, its named keys typed through the key map as the window's keys
// are; the pause; screenshots, state dumps and the loudspeaker as a WAV file.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "host/host.h"
#include "host/key_mapping.h"
#include "host/png_file.h"
#include "host/timeline.h"
#include "host/wav_file.h"
#include "machine/errors.h"
#include "machine/files.h"
#include "machine/keyboard.h"
#include "machine/screen.h"

namespace qtod {

int32_t ParseTimeOfDay(const std::string& hhmmss) {
  int h = 12, m = 0, s = 0;
  std::sscanf(hhmmss.c_str(), "%d:%d:%d", &h, &m, &s);
  return h * 3600 + m * 60 + s;
}

namespace {

constexpr double kQuietEndMs = 10 * 60 * 1000.0;  // ten minutes after the last event
constexpr int kWavSampleRate = 22050;
constexpr int32_t kSecondsPerDay = 24 * 60 * 60;

class HeadlessBackend : public HostBackend {
 public:
  // The timeline has been checked whole; its events are read from it as they come.
  HeadlessBackend(HostOptions&& options, double lastEventMs)
      : timeline_(std::move(options.keys)),
        options_(std::move(options)),
        keyMap_(options_.keyMap),
        lastEventMs_(lastEventMs),
        startSeconds_(ParseTimeOfDay(options_.timeOfDay)),
        wavFile_(options_.wavFile) {
    ReadNextEvent();
  }

  bool OpenGraphics(Machine& m) override {
    (void)m;
    return true;
  }

  void Pump(Machine& m) override { Deliver(m); }

  void Sleep(Machine& m, double ms) override {
    const double target = m.nowMs + (ms > 0 ? ms : 0);
    // Events inside the sleep happen at their own times, in order.
    while (pending_ && MachineMs(next_) <= target) {
      if (MachineMs(next_) > m.nowMs) m.nowMs = MachineMs(next_);
      Deliver(m);
    }
    m.nowMs = target;
    Deliver(m);
    clockMs_ = m.nowMs;
    // Ten quiet minutes end the run once; the closing screen may then sleep on.
    if (!quietEndReported_ && !pending_ && m.nowMs > lastEventMs_ - pausedMs_ + kQuietEndMs) {
      quietEndReported_ = true;
      throw WindowClosed{};
    }
  }

  void Idle(Machine& m, double ms) override {
    Deliver(m);
    // The timeline is used up and the program waits for a key that can never come.
    if (!pending_ && m.keyCount == 0 && m.pendingKeyText.empty()) {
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

  bool Finish(Machine& m) override {
    (void)m;
    if (!wavFile_.empty()) {
      std::string error;
      Report(WriteWavFile(wavFile_, RenderNotes(notes_, kWavSampleRate), kWavSampleRate, error),
             error);
      wavFile_.clear();
    }
    return written_;
  }

 private:
  // Takes the next event from the timeline's text, if there is one.
  void ReadNextEvent() {
    std::string error;
    pending_ = NextTimelineEvent(timeline_, reader_, next_, error) == TimelineStep::Event;
  }

  // The time on the machine's clock at which an event comes: the timeline runs on
  // the host's clock, which goes on while the machine is paused.
  double MachineMs(const TimelineEvent& ev) const { return ev.atMs - pausedMs_; }

  // Carries out every event whose time has come.
  void Deliver(Machine& m) {
    clockMs_ = m.nowMs;
    while (pending_ && MachineMs(next_) <= m.nowMs) {
      const TimelineEvent ev = std::move(next_);
      ReadNextEvent();
      switch (ev.kind) {
        case TimelineEvent::Kind::Key:
          PushKeyStroke(m, ev.key);
          break;
        case TimelineEvent::Kind::Physical: {
          KeyAction action = ResolveKey(keyMap_, ev.physical);
          if (action.kind == KeyAction::Kind::Usual) action = UsualKeyAction(ev.physical);
          if (action.kind == KeyAction::Kind::Pause) {
            Pause(m);
          } else {
            TypeKeyAction(m, action);
          }
          break;
        }
        case TimelineEvent::Kind::Shot:
        case TimelineEvent::Kind::State:
        case TimelineEvent::Kind::Close:
          Command(m, ev);
          break;
      }
    }
  }

  void Command(const Machine& m, const TimelineEvent& ev) {
    if (ev.kind == TimelineEvent::Kind::Shot) SaveShot(m, StartFolderPath(options_, ev.file));
    if (ev.kind == TimelineEvent::Kind::State) SaveState(StartFolderPath(options_, ev.file));
    if (ev.kind == TimelineEvent::Kind::Close) throw WindowClosed{};
  }

  // The machine stands still while the timeline goes on: shots and state dumps are
  // made, and the next key ends the pause without being typed. A timeline that
  // ends during the pause ends the run, as no key can come.
  void Pause(Machine& m) { HoldUntilKey(m); }

  // A hint's overlay holds the machine as a pause does; F1 once more asks for more.
  OverlayEnd HoldOverlay(Machine& m, const HostOverlay& overlay) override {
    (void)overlay;
    const TimelineEvent ev = HoldUntilKey(m);
    const bool f1 = ev.kind == TimelineEvent::Kind::Physical
                        ? ev.physical == PhysicalKey::F1
                        : ev.key.ch == 0 && ev.key.scan == scan::kF1;
    return f1 ? OverlayEnd::Again : OverlayEnd::Key;
  }

  // Holds the machine until a key event comes and returns it.
  TimelineEvent HoldUntilKey(Machine& m) {
    const bool wasPaused = m.paused;
    m.paused = true;
    while (true) {
      if (!pending_) throw WindowClosed{};
      TimelineEvent ev = std::move(next_);
      ReadNextEvent();
      pausedMs_ += std::max(0.0, MachineMs(ev) - m.nowMs);
      if (ev.kind == TimelineEvent::Kind::Key || ev.kind == TimelineEvent::Kind::Physical) {
        m.paused = wasPaused;
        return ev;
      }
      Command(m, ev);
    }
  }

  void SaveShot(const Machine& m, const std::string& file) {
    auto image = std::make_unique<ScreenImage>();
    RenderScreen(m, *image);
    std::string error;
    Report(WritePngFile(file, *image, error), error);
  }

  void SaveState(const std::string& file) {
    std::string error;
    Report(WriteOutputFile(file, (stateSource_ ? stateSource_() : std::string("{}")) + "\n", error),
           error);
  }

  // A file asked for that could not be written is told at once; the run goes on
  // and ends with a failure.
  void Report(bool written, const std::string& error) {
    if (written) return;
    std::fprintf(stderr, "quarrytod: %s\n", error.c_str());
    written_ = false;
  }

  std::string timeline_;
  HostOptions options_;  // the rest of the options: where shots and dumps go
  TimelineReader reader_;
  TimelineEvent next_;    // the next event, read ahead of its time
  bool pending_ = false;  // whether next_ holds one
  KeyMap keyMap_;
  double pausedMs_ = 0;  // host time spent paused so far
  double lastEventMs_ = 0;
  bool quietEndReported_ = false;
  double clockMs_ = 0;
  int32_t startSeconds_;
  std::string wavFile_;
  std::vector<Note> notes_;
  std::function<std::string()> stateSource_;
  bool written_ = true;  // every file asked for so far was written
};

}  // namespace

std::unique_ptr<HostBackend> MakeHeadlessBackend(HostOptions options, std::string& error) {
  double lastEventMs = 0;
  if (!CheckTimeline(options.keys, error, &lastEventMs)) return nullptr;
  return std::make_unique<HeadlessBackend>(std::move(options), lastEventMs);
}

}  // namespace qtod
