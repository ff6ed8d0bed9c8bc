// The browser backend: the page's canvas shows the screen (only the rows that
// changed), the page's key events become PC keystrokes through the key map, the
// loudspeaker sounds on the page's square wave and the clock is the page's, held
// still while the tab is hidden or the Pause key holds the machine. With a key timeline
// (index.html?keys=...) the headless machine runs the game instead, on its virtual clock, kept to
// the pace of that clock and shown on the page; at the timeline's end the page shows the state dump
// and the screen. Browser build only: natively this file compiles to nothing.
#ifdef __EMSCRIPTEN__

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/changed_rows.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "platform/timeline.h"
#include "platform/web_keys.h"
#include "platform/web_page.h"
#include "platform/window_look.h"

namespace qtod {
namespace {

constexpr double kPresentIntervalMs = 1000.0 / 60.0;
constexpr double kRefreshMs = 250.0;
constexpr double kBlinkHalfPeriodMs = 267.0;
constexpr double kSleepSliceMs = 10.0;
// A timeline run running behind its clock still lets the page draw this often.
constexpr double kTimelineYieldMs = 30.0;
// The state-dump event put at the end of a timeline to mark it.
constexpr const char* kTimelineEndEvent = "{STATE /tmp/.timeline-end.json}";

// The canvas: what the screen shows, drawn when it changed, row runs that differ only.
class PageScreen {
 public:
  // Draws the screen when it may have changed, at most once a display frame.
  void MaybeShow(const Machine& m) {
    const bool text = m.mode == ScreenMode::Text;
    const bool blinkOn = static_cast<long>(m.nowMs / kBlinkHalfPeriodMs) % 2 == 0;
    const bool changed = m.screenVersion != shownVersion_ || m.palette != shownPalette_ ||
                         text != shownText_ || (text && blinkOn != shownBlink_);
    const double sinceMs = m.nowMs - lastShownMs_;
    // A slow refresh shows even a change that was not announced.
    if ((!changed && sinceMs < kRefreshMs) || sinceMs < kPresentIntervalMs) return;
    Show(m, blinkOn);
  }

  // Draws the screen now, with blinking text in the given phase.
  void Show(const Machine& m, bool blinkOn) {
    lastShownMs_ = m.nowMs;
    shownVersion_ = m.screenVersion;
    shownPalette_ = m.palette;
    shownText_ = m.mode == ScreenMode::Text;
    shownBlink_ = blinkOn;
    RenderScreen(m, *image_, blinkOn);
    for (const RowRun& run : TakeChangedRows(*image_, *shown_)) {
      const int width = image_->width;
      rgba_.resize(static_cast<std::size_t>(run.count) * width * 4);
      const uint32_t* from = image_->pixels.data() + static_cast<std::size_t>(run.first) * width;
      for (std::size_t i = 0; i < rgba_.size() / 4; ++i) {
        rgba_[4 * i] = static_cast<uint8_t>(from[i] >> 16);
        rgba_[4 * i + 1] = static_cast<uint8_t>(from[i] >> 8);
        rgba_[4 * i + 2] = static_cast<uint8_t>(from[i]);
        rgba_[4 * i + 3] = 255;
      }
      page::ShowRows(rgba_.data(), width, image_->height, run.first, run.count);
    }
  }

 private:
  std::unique_ptr<ScreenImage> image_ = std::make_unique<ScreenImage>();
  std::unique_ptr<ScreenImage> shown_ = std::make_unique<ScreenImage>();  // what the canvas has
  std::vector<uint8_t> rgba_;
  uint64_t shownVersion_ = ~uint64_t{0};
  std::array<uint8_t, 16> shownPalette_{};
  bool shownText_ = false;
  bool shownBlink_ = false;
  double lastShownMs_ = -1000.0;
};

// A player at the page: its keys, its clock, its loudspeaker.
class WebBackend : public HostBackend {
 public:
  explicit WebBackend(const KeyMap& keyMap) : keyMap_(keyMap), startMs_(page::Now()) {}

  bool OpenGraphics(Machine& m) override {
    (void)m;
    return true;
  }

  void Pump(Machine& m) override {
    UpdateClock(m);
    if (page::Hidden()) PauseWhileHidden(m);
    WebKeyEvent event;
    while (page::NextKeyEvent(keyCode_, event)) {
      // The keys after the pause's start belong to the pause: the next one ends it.
      if (ApplyWebKeyEvent(m, keyMap_, event)) Pause(m);
    }
    screen_.MaybeShow(m);
  }

  void Sleep(Machine& m, double ms) override {
    UpdateClock(m);
    // As in the window: every sleep lasts at least what was asked, in slices that
    // let keys in and the screen out.
    const double target = m.nowMs + ms;
    for (;;) {
      Pump(m);
      const double remaining = target - m.nowMs;
      if (remaining <= 0) break;
      page::Wait(std::clamp(std::ceil(remaining), 1.0, kSleepSliceMs));
      UpdateClock(m);
    }
  }

  void Idle(Machine& m, double ms) override { Sleep(m, ms); }

  int32_t SecondsSinceMidnight() override { return page::SecondsOfDay(); }

  // The page cannot see the keyboard's lights before a key is pressed: all off.
  uint8_t HostLockBits() override { return 0; }

  void QueueNote(Machine& m, const Note& note) override {
    UpdateClock(m);
    page::SoundNote(note, m.nowMs);
  }

  void Finish(Machine& m) override {
    screen_.Show(m, true);
    page::ProgramEnded(m.exitStatus, false);
  }

 private:
  void UpdateClock(Machine& m) { m.nowMs = std::max(m.nowMs, page::Now() - startMs_ - pausedMs_); }

  // The machine stands still (its clock, its notes, its keys) under the "PAUSED"
  // banner until a key is pressed; that press is not typed.
  void Pause(Machine& m) {
    const double began = page::Now();
    m.paused = true;
    screen_.Show(m, true);
    const HostPicture banner = PausedBanner();
    page::ShowPaused(&banner);
    WebKeyEvent event;
    while (m.paused) {
      if (!page::NextKeyEvent(keyCode_, event)) {
        page::WaitForKeyEvent();
        continue;
      }
      m.flagByte = static_cast<uint8_t>((m.flagByte & 0xF0) | (event.shifts & 0x0F));
      if (event.down && !event.repeat && !IsModifierCode(event.code)) m.paused = false;
    }
    page::ShowPaused(nullptr);
    pausedMs_ += page::Now() - began;
    UpdateClock(m);
  }

  // A hidden tab holds the game still: its clock leaves out the time spent hidden.
  void PauseWhileHidden(Machine& m) {
    const double hiddenAt = page::Now();
    page::WaitUntilVisible();
    pausedMs_ += page::Now() - hiddenAt;
    UpdateClock(m);
  }

  KeyMap keyMap_;
  double startMs_;
  double pausedMs_ = 0;  // time spent paused or hidden, which the machine's clock skips
  std::string keyCode_;
  PageScreen screen_;
};

// The headless machine with its key timeline, shown on the page.
class WebTimelineBackend : public HostBackend {
 public:
  WebTimelineBackend(std::unique_ptr<HostBackend> machine, int stateEvents)
      : machine_(std::move(machine)), stateEvents_(stateEvents), startMs_(page::Now()) {
    lastYieldMs_ = startMs_;
  }

  bool OpenGraphics(Machine& m) override { return machine_->OpenGraphics(m); }

  void Pump(Machine& m) override {
    current_ = &m;
    machine_->Pump(m);
    KeepPace(m);
  }

  void Sleep(Machine& m, double ms) override {
    current_ = &m;
    machine_->Sleep(m, ms);
    KeepPace(m);
  }

  void Idle(Machine& m, double ms) override {
    current_ = &m;
    machine_->Idle(m, ms);
    KeepPace(m);
  }

  int32_t SecondsSinceMidnight() override { return machine_->SecondsSinceMidnight(); }
  uint8_t HostLockBits() override { return machine_->HostLockBits(); }
  void QueueNote(Machine& m, const Note& note) override { machine_->QueueNote(m, note); }

  void SetStateSource(std::function<std::string()> source) override {
    stateSource_ = std::move(source);
    machine_->SetStateSource([this] { return StateForEvent(); });
  }

  void Finish(Machine& m) override {
    machine_->Finish(m);
    screen_.Show(m, true);
    page::ProgramEnded(m.exitStatus, !ended_);
  }

 private:
  // Every {STATE} of the timeline asks for the state; the one after the timeline's own
  // is the mark of its end.
  std::string StateForEvent() {
    std::string state = stateSource_ ? stateSource_() : std::string("{}");
    if (++stateEventsSeen_ > stateEvents_ && !ended_ && current_ != nullptr) {
      ended_ = true;
      screen_.Show(*current_, true);  // the screen as a {SHOT} takes it
      page::TimelineEnded(state);
    }
    return state;
  }

  // The run keeps the pace of its machine clock: the page waits out the time the
  // clock is ahead of the page's, and gets its turn now and then when it is behind.
  void KeepPace(Machine& m) {
    screen_.MaybeShow(m);
    const double now = page::Now();
    const double aheadMs = m.nowMs - (now - startMs_);
    if (aheadMs >= 1.0) {
      page::Wait(aheadMs);
    } else if (now - lastYieldMs_ >= kTimelineYieldMs) {
      page::Wait(0);
    } else {
      return;
    }
    lastYieldMs_ = page::Now();
  }

  std::unique_ptr<HostBackend> machine_;
  std::function<std::string()> stateSource_;
  int stateEvents_;
  int stateEventsSeen_ = 0;
  bool ended_ = false;
  Machine* current_ = nullptr;
  double startMs_;
  double lastYieldMs_;
  PageScreen screen_;
};

}  // namespace

std::unique_ptr<HostBackend> MakeWebBackend(const HostOptions& options, std::string& error) {
  if (!options.headless) return std::make_unique<WebBackend>(options.keyMap);
  std::vector<TimelineEvent> events;
  if (!ParseTimeline(options.keys, events, error)) return nullptr;
  const int stateEvents =
      static_cast<int>(std::count_if(events.begin(), events.end(), [](const TimelineEvent& e) {
        return e.kind == TimelineEvent::Kind::State;
      }));
  HostOptions marked = options;
  marked.keys += kTimelineEndEvent;
  std::unique_ptr<HostBackend> machine = MakeHeadlessBackend(marked, error);
  if (!machine) return nullptr;
  return std::make_unique<WebTimelineBackend>(std::move(machine), stateEvents);
}

}  // namespace qtod

#endif
