// The window backend on SDL2: the window (its picture is drawn by sdl_screen), SDL
// key events and gamepads through the key map (the keystrokes by host/pc_keys), the
// emulated lock keys, the pause, sleeps on the real clock that wake only when
// something is due, and the loudspeaker as a square wave on the audio device. With
// sdl_screen, sdl_keys, sdl_input and sdl_look, the only files that talk to SDL.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/key_mapping.h"
#include "host/pc_keys.h"
#include "host/presenter.h"
#include "host/wall_clock.h"
#include "host/wav_file.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/screen_changes.h"
#include "window/sdl_input.h"
#include "window/sdl_keys.h"
#include "window/sdl_look.h"
#include "window/sdl_screen.h"
#include "window/window_test_hooks.h"

namespace qtod {
namespace {

constexpr int kAudioRate = 44100;
constexpr int kDefaultRefreshHz = 60;
constexpr double kMaxSilenceGapMs = 2000.0;
constexpr int kPauseWaitMs = 250;  // a paused window looks for events this often

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// How long one refresh of the window's display lasts.
double RefreshMs(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  int hz = kDefaultRefreshHz;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  return 1000.0 / hz;
}

// Starts SDL's video with what it and the libraries under it print held back, so
// that without a display the player reads first what to do about it; returns
// whether it started, and what was printed meanwhile in *noise.
bool StartVideoHoldingNoise(std::string& noise) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  std::FILE* held = saved >= 0 ? std::tmpfile() : nullptr;
  if (held != nullptr) ::dup2(::fileno(held), STDERR_FILENO);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (held != nullptr) {
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    std::rewind(held);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, held)) > 0;)
      noise.append(buffer, n);
    std::fclose(held);
  }
  if (saved >= 0) ::close(saved);
  return started;
}

// The first thing a player without a display reads: what to set, or what was set
// and could not be reached.
std::string NoDisplayAdvice() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = SDL_getenv(variable);
    if (value != nullptr && *value != '\0') {
      named += (named.empty() ? "" : " or ") + std::string(variable) + "=" + value;
    }
  }
  const std::string without = ", or use --headless to run without a window";
  if (named.empty()) {
    return "no display found: set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to open the "
           "window" +
           without;
  }
  return "no display found at " + named + ": check that it is running and reachable" + without;
}

class WindowBackend : public RealTimeBackend {
 public:
  explicit WindowBackend(const HostOptions& options)
      : options_(options), start_(std::chrono::steady_clock::now()) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::string noise, noDisplay;
    if (StartVideoHoldingNoise(noise)) {
      videoInit_ = true;
      const char* driver = SDL_GetCurrentVideoDriver();
      if (VideoDriverShowsNothing(driver != nullptr ? driver : "", SDL_getenv("SDL_VIDEODRIVER"))) {
        // SDL fell back to a driver nobody can see: that is no display at all.
        noDisplay = std::string("SDL found only its ") + driver + " video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit_ = false;
      }
    } else {
      noDisplay = SDL_GetError();
    }
    if (!noDisplay.empty()) {
      std::fprintf(stderr, "quarrytod: %s\nquarrytod: %s\n", NoDisplayAdvice().c_str(),
                   noDisplay.c_str());
    }
    std::fputs(noise.c_str(), stderr);
    if (videoInit_ && screen_.Open(options)) {
      SetWindowIcon(screen_.Window());
      presenter_.SetFrameMs(RefreshMs(screen_.Window()));
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audioInit_ = true;
      OpenAudio();
    }
    if (screen_.IsOpen()) gamepads_ = std::make_unique<Gamepads>();
  }

  ~WindowBackend() override {
    gamepads_.reset();
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    screen_.Close();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  bool OpenGraphics(Machine& m) override {
    (void)m;
    return screen_.IsOpen();
  }

  void Pump(Machine& m) override {
    if (!screen_.IsOpen()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) TakeEvent(m, e);
    CloseIfAsked();
    ShowWindowTitle(screen_.Window(), m, shownTitle_);
    MaybePresent(m);
  }

  // The machine's clock moves only by what the program waits for, as on the virtual
  // clock of the headless machine; the window sleeps in real time to keep it in step
  // with the wall clock (see RealTimeBackend). So a run depends only on its keys and
  // the waits they ended, and a recording of them plays it again exactly.
  void IdleUntil(Machine& m, double stepMs, double untilMs) override {
    // Without a window no key can ever come.
    if (!screen_.IsOpen()) throw WindowClosed{};
    RealTimeBackend::IdleUntil(m, stepMs, untilMs);
  }

  int32_t SecondsSinceMidnight() override {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  }

  uint8_t HostLockBits() override {
    if (!videoInit_) return 0;
    SDL_Keymod mod = SDL_GetModState();
    uint8_t bits = 0;
    if (mod & KMOD_CAPS) bits |= kFlagCapsLock;
    if (mod & KMOD_NUM) bits |= kFlagNumLock;
    if (mod & KMOD_SCROLL) bits |= kFlagScrollLock;
    return bits;  // Insert starts off
  }

  void QueueNote(Machine& m, const Note& note) override {
    if (audio_ == 0) return;
    std::vector<int16_t> samples;
    // Keep the note at its place on the machine clock: a gap before it stays silent;
    // when the queue has run dry the note simply starts now.
    double queuedMs = SDL_GetQueuedAudioSize(audio_) / 2.0 * 1000.0 / kAudioRate;
    double gapMs = note.startMs - (m.nowMs + queuedMs);
    if (gapMs > 1.0) {
      AppendNoteSamples(samples, Note{0, 0, 0, std::min(gapMs, kMaxSilenceGapMs)}, kAudioRate);
    }
    AppendNoteSamples(samples, note, kAudioRate);
    if (options_.volume < 100) {
      for (int16_t& sample : samples) sample = static_cast<int16_t>(sample * options_.volume / 100);
    }
    if (!samples.empty()) {
      SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * 2));
    }
  }

  bool Finish(Machine& m) override {
    HoldClosingScreen(m);
    return true;
  }

  // The closing screen stays in the window until a key, a button, the close button
  // or the hold's end, whichever comes first.
  void HoldClosingScreen(Machine& m) {
    if (!screen_.IsOpen() || m.mode != ScreenMode::Text) return;
    ForcePresent(m);
    const Uint32 until =
        SDL_GetTicks() + static_cast<Uint32>(std::max(0.0, options_.closingHoldMs));
    for (;;) {
      const Sint32 left = static_cast<Sint32>(until - SDL_GetTicks());
      if (left <= 0) return;
      SDL_Event e;
      if (!SDL_WaitEventTimeout(&e, std::min<Sint32>(left, kPauseWaitMs))) continue;
      if (gamepads_) gamepads_->Handle(e);
      if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN ||
          Gamepads::IsButtonPress(e) ||
          (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        return;
      }
      if (e.type == SDL_WINDOWEVENT) ForcePresent(m);
    }
  }

  // Test hooks: events as the window system would deliver them.
  void PostClose(Uint32 afterMs) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    PushLater(e, afterMs);
  }

  void PostKey(const std::string& name, bool shift, bool ctrl, Uint32 afterMs) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_GetScancodeFromName(name.c_str());
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    e.key.keysym.mod = static_cast<Uint16>((shift ? KMOD_LSHIFT : 0) | (ctrl ? KMOD_LCTRL : 0));
    if (screen_.IsOpen()) e.key.windowID = SDL_GetWindowID(screen_.Window());
    PushLater(e, afterMs);
  }

  // The event now, or afterMs later from SDL's timer thread, as if it came while the
  // program waits. Events put off go in the order of their moments, whatever the
  // load on the computer: one thread pushes them all.
  static void PushLater(const SDL_Event& e, Uint32 afterMs) {
    if (afterMs == 0) {
      SDL_Event now = e;
      SDL_PushEvent(&now);
      return;
    }
    auto* later = new SDL_Event(e);
    SDL_AddTimer(
        afterMs,
        [](Uint32, void* param) -> Uint32 {
          auto* event = static_cast<SDL_Event*>(param);
          SDL_PushEvent(event);
          delete event;
          return 0;
        },
        later);
  }

  void PostFocusLoss() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    if (screen_.IsOpen()) e.window.windowID = SDL_GetWindowID(screen_.Window());
    SDL_PushEvent(&e);
  }

  std::string Title() const { return screen_.IsOpen() ? SDL_GetWindowTitle(screen_.Window()) : ""; }
  int GamepadCount() const { return gamepads_ ? gamepads_->OpenCount() : 0; }

  bool HasWindow() const { return screen_.IsOpen(); }
  std::vector<uint32_t> ReadPixels(int& width, int& height) {
    return screen_.ReadPixels(width, height);
  }
  WindowStats Stats() const {
    return WindowStats{presents_, sleeps_, screen_.LastPresentPixels(), screen_.Software()};
  }

 private:
  void OpenAudio() {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
  }

  double HostMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
  }

  // One event from the window system; the events after a pause's start belong to
  // the pause: the next key ends it.
  void TakeEvent(Machine& m, const SDL_Event& e) {
    HandleEvent(m, e);
    if (pauseRequested_ && !closeRequested_) Pause(m);
  }

  void CloseIfAsked() {
    if (!closeRequested_) return;
    closeRequested_ = false;
    screen_.Close();  // the run leaves through the closing screen, on stdout alone
    throw WindowClosed{};
  }

  void WaitForEvent(Machine& m, double timeoutMs) override {
    ++sleeps_;
    if (!screen_.IsOpen()) {
      // No window, no events: the time simply passes.
      SDL_Delay(static_cast<Uint32>(timeoutMs < 0 ? INT_MAX : std::min(timeoutMs, 1e9)));
      return;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs < 0 ? -1 : static_cast<int>(std::min(timeoutMs, 1e9))) ==
        1) {
      TakeEvent(m, e);
    }
    CloseIfAsked();
  }

  double NextShowMoment(const Machine& m, double wall) const override {
    if (!screen_.IsOpen()) return kNoTimeLimit;
    return presenter_.NextShowMoment(m, screen_, wall);
  }

  // The machine stands still: its clock, its note queue (the sound device holds
  // what it has) and its key buffer. The window shows the banner and says so in its
  // title until a key, a gamepad button or a mouse click ends the pause; that press
  // is not typed. Closing the window ends the pause and the run.
  void Pause(Machine& m) { Hold(m); }

  // A hint's overlay holds the machine as a pause does; F1 once more asks for more.
  OverlayEnd HoldOverlay(Machine& m, const HostOverlay& overlay) override {
    if (!screen_.IsOpen()) return OverlayEnd::Key;
    screen_.SetOverlay(&overlay);
    const SDL_Event e = Hold(m);
    screen_.SetOverlay(nullptr);
    ForcePresent(m);
    CloseIfAsked();
    const bool f1 = e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F1;
    return f1 ? OverlayEnd::Again : OverlayEnd::Key;
  }

  // An overlay shown while the program goes on (a search's progress, a note with the
  // level's result). The window's events stay queued for the next pump, so no key
  // arrives here.
  void ShowOverlay(Machine& m, const HostOverlay& overlay) override {
    if (!screen_.IsOpen()) return;
    const bool none = overlay.lines.empty() && overlay.cells.empty();
    screen_.SetOverlay(none ? nullptr : &overlay);
    overlayEndMs_ = overlay.seconds > 0 ? HostMs() + overlay.seconds * 1000.0 : kNoTimeLimit;
    SDL_PumpEvents();
    ForcePresent(m);
  }

  // Holds the machine until a press ends the hold (see RealTimeBackend::HoldPaused);
  // returns the event that did.
  SDL_Event Hold(Machine& m) {
    pauseRequested_ = false;
    holdEnding_ = SDL_Event{};
    HoldPaused(m);
    return holdEnding_;
  }

  void PauseBegins(Machine& m) override {
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 1);
    ShowWindowTitle(screen_.Window(), m, shownTitle_);
    ForcePresent(m);
  }

  bool TakePauseEvent(Machine& m) override {
    if (closeRequested_) return true;
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, kPauseWaitMs)) return false;
    const bool pressed = (e.type == SDL_KEYDOWN && !e.key.repeat && !IsModifier(e.key)) ||
                         e.type == SDL_MOUSEBUTTONDOWN || Gamepads::IsButtonPress(e);
    if (pressed) {
      if (gamepads_) gamepads_->Handle(e);
      holdEnding_ = e;
      return true;
    }
    if (e.type == SDL_KEYDOWN) {
      if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
        ToggleFullscreen();
      }
      SetShiftStates(m, e.key.keysym.mod);
    } else if (e.type == SDL_QUIT || e.type == SDL_WINDOWEVENT) {
      HandleEvent(m, e);  // closing, the window's size
      pauseRequested_ = false;
    } else if (gamepads_) {
      gamepads_->Handle(e);  // a pad plugged in or out, a stick moved: nothing is typed
    }
    ForcePresent(m);
    return closeRequested_;
  }

  void PauseEnds(Machine& m) override {
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
    ShowWindowTitle(screen_.Window(), m, shownTitle_);
    ForcePresent(m);  // without the banner
  }

  static bool IsModifier(const SDL_KeyboardEvent& k) {
    switch (k.keysym.scancode) {
      case SDL_SCANCODE_LSHIFT:
      case SDL_SCANCODE_RSHIFT:
      case SDL_SCANCODE_LCTRL:
      case SDL_SCANCODE_RCTRL:
      case SDL_SCANCODE_LALT:
      case SDL_SCANCODE_RALT:
      case SDL_SCANCODE_LGUI:
      case SDL_SCANCODE_RGUI:
        return true;
      default:
        return false;
    }
  }

  // Presents the whole screen now, whatever was shown last.
  void ForcePresent(Machine& m) {
    screen_.ShowAllAgain();
    presenter_.PresentNextAtOnce();
    MaybePresent(m);
  }

  // What a gamepad control does under the key map.
  void PressGamepadControl(Machine& m, PhysicalKey key) {
    const KeyAction action = ResolveKey(options_.keyMap, key);
    if (action.kind == KeyAction::Kind::Pause) {
      pauseRequested_ = true;
    } else {
      TypeKeyAction(m, action);
    }
  }

  void HandleEvent(Machine& m, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && options_.pauseOnFocusLoss) {
          pauseRequested_ = true;
        }
        screen_.WindowEvent(e.window);
        break;
      case SDL_KEYDOWN:
        KeyDown(m, e.key);
        break;
      case SDL_KEYUP:
        SetShiftStates(m, e.key.keysym.mod);
        break;
      default:
        if (gamepads_) {
          if (std::optional<PhysicalKey> key = gamepads_->Handle(e)) PressGamepadControl(m, *key);
        }
        break;
    }
  }

  void KeyDown(Machine& m, const SDL_KeyboardEvent& k) {
    const SDL_Scancode code = k.keysym.scancode;
    const Uint16 mod = k.keysym.mod;
    SetShiftStates(m, mod);
    // Lock keys toggle the emulated states only; the host's own lights stay as they are.
    if (code == SDL_SCANCODE_NUMLOCKCLEAR || code == SDL_SCANCODE_CAPSLOCK ||
        code == SDL_SCANCODE_SCROLLLOCK) {
      if (!k.repeat) {
        m.flagByte ^= code == SDL_SCANCODE_NUMLOCKCLEAR ? kFlagNumLock
                      : code == SDL_SCANCODE_CAPSLOCK   ? kFlagCapsLock
                                                        : kFlagScrollLock;
      }
      return;
    }
    if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (mod & KMOD_ALT)) {
      if (!k.repeat) ToggleFullscreen();
      return;
    }
    const std::optional<PhysicalKey> key = PhysicalKeyOfScancode(code);
    if (key && PressKeyboardKey(m, options_.keyMap, *key, k.repeat)) pauseRequested_ = true;
  }

  void ToggleFullscreen() { screen_.ToggleFullscreen(); }

  // At most one present per refresh of the display, and none when nothing changed.
  void MaybePresent(Machine& m) {
    // A note laid over the picture goes when its time is up.
    if (screen_.HasOverlay() && HostMs() >= overlayEndMs_) {
      screen_.SetOverlay(nullptr);
      overlayEndMs_ = kNoTimeLimit;
    }
    // The window's own moments (blinking, refreshes) go by the wall clock.
    if (presenter_.MaybePresent(m, screen_, WallMs())) ++presents_;
  }

  HostOptions options_;
  std::chrono::steady_clock::time_point start_;
  bool videoInit_ = false;
  bool audioInit_ = false;
  WindowScreen screen_;
  SDL_AudioDeviceID audio_ = 0;
  std::unique_ptr<Gamepads> gamepads_;
  bool closeRequested_ = false;
  bool pauseRequested_ = false;
  double overlayEndMs_ = kNoTimeLimit;  // host time a shown note is taken away
  std::string shownTitle_ = "Quarrytod";
  Presenter presenter_{1000.0 / kDefaultRefreshHz};
  SDL_Event holdEnding_{};  // the press that ended the last hold
  long presents_ = 0;
  long sleeps_ = 0;
};

WindowBackend* AsWindow(HostBackend& backend) {
  return dynamic_cast<WindowBackend*>(&backend);
}

}  // namespace

std::unique_ptr<HostBackend> MakeWindowBackend(const HostOptions& options) {
  return std::make_unique<WindowBackend>(options);
}

bool VideoDriverShowsNothing(std::string_view driver, const char* requested) {
  constexpr std::string_view kUnseen[] = {"offscreen", "dummy", "evdev"};
  if (std::none_of(std::begin(kUnseen), std::end(kUnseen),
                   [&](std::string_view name) { return SameName(name, driver); })) {
    return false;
  }
  // SDL_VIDEODRIVER may name several drivers, separated by commas.
  std::string_view asked = requested != nullptr ? requested : "";
  while (!asked.empty()) {
    const std::size_t comma = asked.find(',');
    if (SameName(asked.substr(0, comma), driver)) return false;
    asked = comma == std::string_view::npos ? std::string_view{} : asked.substr(comma + 1);
  }
  return true;
}

bool WindowIsOpenForTest(HostBackend& backend) {
  WindowBackend* w = AsWindow(backend);
  return w != nullptr && w->HasWindow();
}

void PostWindowCloseForTest(HostBackend& backend, int afterMs) {
  if (WindowBackend* w = AsWindow(backend)) w->PostClose(static_cast<Uint32>(std::max(0, afterMs)));
}

void PostWindowKeyForTest(HostBackend& backend, const std::string& keyName, bool shift, bool ctrl,
                          int afterMs) {
  if (WindowBackend* w = AsWindow(backend)) {
    w->PostKey(keyName, shift, ctrl, static_cast<Uint32>(std::max(0, afterMs)));
  }
}

void PostWindowFocusLossForTest(HostBackend& backend) {
  if (WindowBackend* w = AsWindow(backend)) w->PostFocusLoss();
}

std::string WindowTitleForTest(HostBackend& backend) {
  WindowBackend* w = AsWindow(backend);
  return w != nullptr ? w->Title() : "";
}

int WindowGamepadCountForTest(HostBackend& backend) {
  WindowBackend* w = AsWindow(backend);
  return w != nullptr ? w->GamepadCount() : 0;
}

std::vector<uint32_t> WindowPixelsForTest(HostBackend& backend, int& width, int& height) {
  width = height = 0;
  WindowBackend* w = AsWindow(backend);
  return w != nullptr ? w->ReadPixels(width, height) : std::vector<uint32_t>{};
}

WindowStats WindowStatsForTest(HostBackend& backend) {
  WindowBackend* w = AsWindow(backend);
  return w != nullptr ? w->Stats() : WindowStats{};
}

}  // namespace qtod
