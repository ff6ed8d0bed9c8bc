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
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/config_file.h"
#include "host/forwarding_backend.h"
#include "host/host.h"
#include "host/presenter.h"
#include "host/timeline.h"
#include "host/wall_clock.h"
#include "host/web_gamepad.h"
#include "host/web_keys.h"
#include "host/window_look.h"
#include "machine/screen.h"
#include "machine/screen_changes.h"
#include "web/web_page.h"
#include "web/web_panel.h"

namespace qtod {
namespace {

constexpr double kPresentIntervalMs = 1000.0 / 60.0;
// A timeline run running behind its clock still lets the page draw this often.
constexpr double kTimelineYieldMs = 30.0;
// The state-dump event put at the end of a timeline to mark it.
constexpr const char* kTimelineEndEvent = "{STATE /tmp/.timeline-end.json}";

// The canvas: what the screen shows, brought up to date through the screen's change
// marks, the changed rectangles alone put on the canvas.
class PageScreen : public ShownScreen {
 public:
  // Whether the canvas shows something else than the machine's screen now.
  bool Behind(const Machine& m, bool blinkOn) const override {
    if (!picture_->valid || m.screenVersion != shownVersion_) return true;
    return m.mode == ScreenMode::Text && picture_->blinkPhaseOn != blinkOn && HasBlinkingText(m);
  }

  // Draws what changed now, with blinking text in the given phase.
  bool Present(Machine& m, bool blinkOn) override {
    shownVersion_ = m.screenVersion;
    for (const PictureRect& r : UpdateShownPicture(m, *picture_, blinkOn)) {
      rgba_.resize(static_cast<std::size_t>(r.w) * r.h * 4);
      std::size_t i = 0;
      for (int y = r.y; y < r.y + r.h; ++y) {
        const uint8_t* colour = picture_->colours.data() + y * picture_->width + r.x;
        for (int x = 0; x < r.w; ++x, i += 4) {
          const uint32_t rgb = StandardColour(colour[x]);
          rgba_[i] = static_cast<uint8_t>(rgb >> 16);
          rgba_[i + 1] = static_cast<uint8_t>(rgb >> 8);
          rgba_[i + 2] = static_cast<uint8_t>(rgb);
          rgba_[i + 3] = 255;
        }
      }
      page::ShowRect(rgba_.data(), picture_->width, picture_->height, r);
    }
    return true;
  }

 private:
  std::unique_ptr<ShownPicture> picture_ = std::make_unique<ShownPicture>();
  std::vector<uint8_t> rgba_;
  uint64_t shownVersion_ = ~uint64_t{0};
};

// Where the page keeps the levels, said on the closing screen.
constexpr std::array<std::string_view, 2> kPageLevelsNote = {
    "Your levels are the files TOD00.SCR to TOD99.SCR kept in this browser;",
    "the page's Level files buttons download them and upload others.",
};

// A player at the page: its keys and gamepads, its loudspeaker, and the page's clock,
// which the machine's clock follows as in the window: it moves only by what the
// program waits for, and the page sleeps in real time to keep it in step.
class WebBackend : public RealTimeBackend {
 public:
  explicit WebBackend(const HostOptions& options) : options_(options), startMs_(page::Now()) {
    page::ShowSettings(options_, SettingsFile());
  }

  bool OpenGraphics(Machine& m) override {
    (void)m;
    return true;
  }

  void Pump(Machine& m) override {
    if (page::Hidden()) {
      PauseWhileHidden();
      if (options_.pauseOnFocusLoss) Pause(m);
    }
    const int requests = page::TakeRequests();
    if (requests & page::kSettingsChanged) ReadSettingsAgain(m);
    if ((requests & page::kStateWanted) && stateSource_) page::GiveState(stateSource_());
    WebKeyEvent event;
    while (page::NextKeyEvent(keyCode_, event)) {
      // The keys after the pause's start belong to the pause: the next one ends it.
      if (ApplyWebInputEvent(m, options_.keyMap, event)) Pause(m);
    }
    // A note laid over the screen goes when its time is up.
    if (page::Now() >= overlayEndMs_) {
      page::ShowPaused(nullptr);
      overlayEndMs_ = kNoTimeLimit;
    }
    presenter_.MaybePresent(m, screen_, WallMs());
  }

  void SetStateSource(std::function<std::string()> source) override {
    stateSource_ = std::move(source);
  }

  std::optional<std::array<std::string_view, 2>> LevelsNote() const override {
    return kPageLevelsNote;
  }

  int32_t SecondsSinceMidnight() override { return page::SecondsOfDay(); }

  // The page cannot see the keyboard's lights before a key is pressed: all off.
  uint8_t HostLockBits() override { return 0; }

  void QueueNote(Machine& m, const Note& note) override { page::SoundNote(note, m.nowMs); }

  bool Finish(Machine& m) override {
    screen_.Present(m, true);
    page::ProgramEnded(m.exitStatus, false);
    return true;
  }

 private:
  double HostMs() const override { return page::Now() - startMs_; }

  double NextShowMoment(const Machine& m, double wall) const override {
    return presenter_.NextShowMoment(m, screen_, wall);
  }
  void WaitForEvent(Machine& m, double timeoutMs) override {
    (void)m;  // the key events are taken by the next pump
    page::WaitForKeyEvent(timeoutMs);
  }

  // The machine stands still (its clock, its notes, its keys) under the "PAUSED"
  // banner until a key is pressed; that press is not typed.
  void Pause(Machine& m) {
    const HostPicture banner = PausedBanner();
    Hold(m, banner);
  }

  // A hint's overlay holds the machine as a pause does; F1 once more asks for more.
  OverlayEnd HoldOverlay(Machine& m, const HostOverlay& overlay) override {
    const std::string code = Hold(m, OverlayPicture(overlay));
    return code == "F1" ? OverlayEnd::Again : OverlayEnd::Key;
  }

  // An overlay laid over the screen while the program goes on; the sound goes on.
  void ShowOverlay(Machine& m, const HostOverlay& overlay) override {
    screen_.Present(m, true);
    if (overlay.lines.empty() && overlay.cells.empty()) {
      page::ShowPaused(nullptr);
    } else {
      const HostPicture picture = OverlayPicture(overlay);
      page::ShowPaused(&picture, false);
    }
    overlayEndMs_ = overlay.seconds > 0 ? page::Now() + overlay.seconds * 1000.0 : kNoTimeLimit;
  }

  // Holds the machine under a picture until a key is pressed (see
  // RealTimeBackend::HoldPaused); returns the key's code.
  std::string Hold(Machine& m, const HostPicture& picture) {
    heldPicture_ = &picture;
    holdEnding_.clear();
    HoldPaused(m);
    heldPicture_ = nullptr;
    return holdEnding_;
  }

  void PauseBegins(Machine& m) override {
    screen_.Present(m, true);
    page::ShowPaused(heldPicture_);
  }

  bool TakePauseEvent(Machine& m) override {
    WebKeyEvent event;
    if (!page::NextKeyEvent(keyCode_, event)) {
      page::WaitForKeyEvent(-1);
      return false;
    }
    m.flagByte = static_cast<uint8_t>((m.flagByte & 0xF0) | (event.shifts & 0x0F));
    if (!EndsWebPause(event)) return false;
    holdEnding_ = std::string(event.code);
    return true;
  }

  void PauseEnds(Machine& m) override {
    (void)m;
    page::ShowPaused(nullptr);
  }

  // A hidden tab holds the game still: its clock leaves out the time spent hidden.
  void PauseWhileHidden() {
    const double hiddenAt = page::Now();
    page::WaitUntilVisible();
    pausedMs_ += page::Now() - hiddenAt;
  }

  std::string SettingsFile() const {
    return options_.configFile.empty() ? UserSettingsPath() : options_.configFile;
  }

  // The page's settings panel changed the settings file: it is read as at the start,
  // over the defaults and under the address's own settings, and what it says applies
  // from now on. Its warnings go where the start's went, to the page's console.
  void ReadSettingsAgain(Machine& m) {
    HostOptions fresh;
    fresh.configFile = options_.configFile;
    fresh.commandLineSettings = options_.commandLineSettings;
    std::vector<std::string> warnings;
    LoadHostSettings(fresh, warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "quarrytod: %s\n", w.c_str());
    options_.keyMap = fresh.keyMap;
    options_.volume = fresh.volume;
    options_.pauseOnFocusLoss = fresh.pauseOnFocusLoss;
    options_.pacePercent = m.pacePercent = fresh.pacePercent;
    page::ShowSettings(options_, SettingsFile());
  }

  HostOptions options_;
  double startMs_;
  double overlayEndMs_ = kNoTimeLimit;  // page time a shown note is taken away
  std::string keyCode_;
  const HostPicture* heldPicture_ = nullptr;  // what a hold shows
  std::string holdEnding_;                    // the code of the key that ended it
  PageScreen screen_;
  Presenter presenter_{kPresentIntervalMs};
  std::function<std::string()> stateSource_;
};

// The headless machine with its key timeline, shown on the page.
class WebTimelineBackend : public ForwardingBackend {
 public:
  WebTimelineBackend(std::unique_ptr<HostBackend> machine, int stateEvents)
      : ForwardingBackend(std::move(machine)), stateEvents_(stateEvents), startMs_(page::Now()) {
    lastYieldMs_ = startMs_;
  }

  void Pump(Machine& m) override {
    Paced(m, [&] { ForwardingBackend::Pump(m); });
  }
  void Sleep(Machine& m, double ms) override {
    Paced(m, [&] { ForwardingBackend::Sleep(m, ms); });
  }
  void Idle(Machine& m, double ms) override {
    Paced(m, [&] { ForwardingBackend::Idle(m, ms); });
  }
  void IdleUntil(Machine& m, double stepMs, double untilMs) override {
    Paced(m, [&] { ForwardingBackend::IdleUntil(m, stepMs, untilMs); });
  }
  void SleepUntilKey(Machine& m, double stepMs, double untilMs) override {
    Paced(m, [&] { ForwardingBackend::SleepUntilKey(m, stepMs, untilMs); });
  }

  OverlayEnd HoldOverlay(Machine& m, const HostOverlay& overlay) override {
    current_ = &m;
    return ForwardingBackend::HoldOverlay(m, overlay);
  }

  void SetStateSource(std::function<std::string()> source) override {
    stateSource_ = std::move(source);
    ForwardingBackend::SetStateSource([this] { return StateForEvent(); });
  }

  bool Finish(Machine& m) override {
    const bool written = ForwardingBackend::Finish(m);
    screen_.Present(m, true);
    page::ProgramEnded(m.exitStatus, !ended_);
    return written;
  }

 private:
  // Every {STATE} of the timeline asks for the state; the one after the timeline's own
  // is the mark of its end.
  std::string StateForEvent() {
    std::string state = stateSource_ ? stateSource_() : std::string("{}");
    if (++stateEventsSeen_ > stateEvents_ && !ended_ && current_ != nullptr) {
      ended_ = true;
      screen_.Present(*current_, true);  // the screen as a {SHOT} takes it
      page::TimelineEnded(state);
    }
    return state;
  }

  // One call of the machine's, then the pace kept.
  template <typename Call>
  void Paced(Machine& m, Call&& call) {
    current_ = &m;
    call();
    KeepPace(m);
  }

  // The run keeps the pace of its machine clock: the page waits out the time the
  // clock is ahead of the page's, and gets its turn now and then when it is behind.
  void KeepPace(Machine& m) {
    presenter_.MaybePresent(m, screen_, m.nowMs);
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

  std::function<std::string()> stateSource_;
  int stateEvents_;
  int stateEventsSeen_ = 0;
  bool ended_ = false;
  Machine* current_ = nullptr;
  double startMs_;
  double lastYieldMs_;
  PageScreen screen_;
  Presenter presenter_{kPresentIntervalMs};
};

}  // namespace

std::unique_ptr<HostBackend> MakeWebBackend(const HostOptions& options, std::string& error) {
  if (!options.headless) return std::make_unique<WebBackend>(options);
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
