// The window backend on SDL2: a window that shows the graphics and the text screen
// scaled by a whole factor, PC keystrokes made from SDL key events and gamepads
// through the key map, the emulated lock keys, the pause, real-time sleeps and the
// loudspeaker as a square wave on the audio device. With sdl_input and sdl_look,
// the only files of the program that talk to SDL.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/errors.h"
#include "platform/host.h"
#include "platform/key_mapping.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sdl_input.h"
#include "platform/sdl_look.h"
#include "platform/timeline.h"
#include "platform/wav_file.h"
#include "platform/window_test_hooks.h"

namespace qtod {
namespace {

constexpr int kAudioRate = 44100;
constexpr double kPresentIntervalMs = 1000.0 / 60.0;
constexpr double kRefreshMs = 250.0;
constexpr double kBlinkHalfPeriodMs = 267.0;
constexpr double kSleepSliceMs = 10.0;
constexpr double kMaxSilenceGapMs = 2000.0;
constexpr int kPauseWaitMs = 250;  // a paused window looks for events this often

// The US-layout characters of the main keyboard block by SDL scancode, unshifted
// and shifted.
struct TypedKey {
  SDL_Scancode code;
  char plain;
  char shifted;
};
constexpr TypedKey kTypedKeys[] = {
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},           {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},           {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},           {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_SEMICOLON, ';', ':'},
    {SDL_SCANCODE_APOSTROPHE, '\'', '"'}, {SDL_SCANCODE_GRAVE, '`', '~'},
    {SDL_SCANCODE_COMMA, ',', '<'},       {SDL_SCANCODE_PERIOD, '.', '>'},
    {SDL_SCANCODE_SLASH, '/', '?'},       {SDL_SCANCODE_SPACE, ' ', ' '},
};

// Keys without a character: 0 and their PC scan code.
struct ExtendedKey {
  SDL_Scancode code;
  uint8_t scan;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {SDL_SCANCODE_HOME, scan::kHome},     {SDL_SCANCODE_UP, scan::kUp},
    {SDL_SCANCODE_PAGEUP, scan::kPageUp}, {SDL_SCANCODE_LEFT, scan::kLeft},
    {SDL_SCANCODE_RIGHT, scan::kRight},   {SDL_SCANCODE_END, scan::kEnd},
    {SDL_SCANCODE_DOWN, scan::kDown},     {SDL_SCANCODE_PAGEDOWN, scan::kPageDown},
    {SDL_SCANCODE_INSERT, scan::kInsert}, {SDL_SCANCODE_DELETE, scan::kDelete},
    {SDL_SCANCODE_F11, scan::kF11},       {SDL_SCANCODE_F12, scan::kF12},
};

// Keypad digits by SDL scancode.
constexpr SDL_Scancode kKeypadDigits[10] = {
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};

class WindowBackend : public HostBackend {
 public:
  explicit WindowBackend(const HostOptions& options)
      : options_(options), start_(std::chrono::steady_clock::now()) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      videoInit_ = true;
      OpenWindow();
    } else {
      std::fprintf(stderr, "quarrytod: no display: %s\n", SDL_GetError());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audioInit_ = true;
      OpenAudio();
    }
    if (window_ != nullptr) gamepads_ = std::make_unique<Gamepads>();
  }

  ~WindowBackend() override {
    gamepads_.reset();
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    CloseWindow();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

  bool OpenGraphics(Machine& m) override {
    (void)m;
    return window_ != nullptr;
  }

  void Pump(Machine& m) override {
    UpdateClock(m);
    if (window_ == nullptr) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      HandleEvent(m, e);
      // The events after a pause's start belong to the pause: the next key ends it.
      if (pauseRequested_ && !closeRequested_) Pause(m);
    }
    if (closeRequested_) {
      closeRequested_ = false;
      CloseWindow();  // the run leaves through the closing screen, on stdout alone
      throw WindowClosed{};
    }
    ShowWindowTitle(window_, m, shownTitle_);
    MaybePresent(m);
  }

  void Sleep(Machine& m, double ms) override {
    UpdateClock(m);
    // Every sleep lasts at least what was asked, in whole milliseconds of SDL_Delay,
    // so a caller waiting for a moment never spins on its last fraction.
    const double target = m.nowMs + ms;
    for (;;) {
      Pump(m);
      double remaining = target - m.nowMs;
      if (remaining <= 0) break;
      SDL_Delay(static_cast<Uint32>(std::clamp(std::ceil(remaining), 1.0, kSleepSliceMs)));
      UpdateClock(m);
    }
  }

  void Idle(Machine& m, double ms) override {
    // Without a window no key can ever come.
    if (window_ == nullptr) throw WindowClosed{};
    Sleep(m, ms);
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
    UpdateClock(m);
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

  // The closing screen stays in the window until a key, a button, the close button
  // or the hold's end, whichever comes first.
  void Finish(Machine& m) override {
    if (window_ == nullptr || m.mode != ScreenMode::Text) return;
    UpdateClock(m);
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
  void PostClose() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }

  void PostKey(const std::string& name, bool shift, bool ctrl, Uint32 afterMs) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_GetScancodeFromName(name.c_str());
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    e.key.keysym.mod = static_cast<Uint16>((shift ? KMOD_LSHIFT : 0) | (ctrl ? KMOD_LCTRL : 0));
    if (window_ != nullptr) e.key.windowID = SDL_GetWindowID(window_);
    if (afterMs == 0) {
      SDL_PushEvent(&e);
      return;
    }
    // Later, from SDL's timer thread, as a key pressed while the program waits.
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
    if (window_ != nullptr) e.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&e);
  }

  std::string Title() const { return window_ != nullptr ? SDL_GetWindowTitle(window_) : ""; }
  int GamepadCount() const { return gamepads_ ? gamepads_->OpenCount() : 0; }

  bool HasWindow() const { return window_ != nullptr; }
  bool HasAudio() const { return audio_ != 0; }

 private:
  int BaseHeight() const { return options_.aspect ? 240 : 200; }

  void OpenWindow() {
    int scale = options_.scale;
    if (scale == 0) {
      SDL_Rect usable{0, 0, 640, 480};
      if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 640, 480};
      // Room for the window frame and title bar.
      scale = std::clamp(std::min(usable.w / 320, (usable.h - 40) / BaseHeight()), 1, 10);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Quarrytod", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               320 * scale, BaseHeight() * scale, flags);
    if (window_ == nullptr) {
      std::fprintf(stderr, "quarrytod: no window: %s\n", SDL_GetError());
      return;
    }
    SetWindowIcon(window_);
    // "auto" lets SDL choose; another name asks for that render driver first.
    if (options_.renderer != "auto" && options_.renderer != "software") {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, options_.renderer.c_str());
    }
    if (options_.renderer != "software") renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr) {
      graphicsTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, 320, 200);
      textTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, 640, 200);
    }
    if (renderer_ == nullptr || graphicsTexture_ == nullptr || textTexture_ == nullptr) {
      std::fprintf(stderr, "quarrytod: no renderer: %s\n", SDL_GetError());
      CloseWindow();
      return;
    }
    windowedW_ = 320 * scale;
    windowedH_ = BaseHeight() * scale;
    SDL_StopTextInput();  // keystrokes are made from key events alone
    fullscreen_ = options_.fullscreen;
    image_ = std::make_unique<ScreenImage>();
  }

  void CloseWindow() {
    if (graphicsTexture_ != nullptr) SDL_DestroyTexture(graphicsTexture_);
    if (textTexture_ != nullptr) SDL_DestroyTexture(textTexture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    graphicsTexture_ = textTexture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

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

  // The machine's clock is the host's since the start, less the time spent paused.
  void UpdateClock(Machine& m) {
    std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - start_;
    m.nowMs = std::max(m.nowMs, since.count() - pausedMs_);
  }

  // The machine stands still: its clock, its note queue (the sound device holds
  // what it has) and its key buffer. The window shows the banner and says so in its
  // title until a key, a gamepad button or a mouse click ends the pause; that press
  // is not typed. Closing the window ends the pause and the run.
  void Pause(Machine& m) {
    pauseRequested_ = false;
    const auto began = std::chrono::steady_clock::now();
    m.paused = true;
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 1);
    ShowWindowTitle(window_, m, shownTitle_);
    ForcePresent(m);
    SDL_Event e;
    while (m.paused && !closeRequested_) {
      if (!SDL_WaitEventTimeout(&e, kPauseWaitMs)) continue;
      const bool pressed = (e.type == SDL_KEYDOWN && !e.key.repeat && !IsModifier(e.key)) ||
                           e.type == SDL_MOUSEBUTTONDOWN || Gamepads::IsButtonPress(e);
      if (pressed) {
        if (gamepads_) gamepads_->Handle(e);
        m.paused = false;
      } else if (e.type == SDL_KEYDOWN) {
        if (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
          ToggleFullscreen();
        }
        ShiftStates(m, e.key.keysym.mod);
      } else if (e.type == SDL_QUIT || e.type == SDL_WINDOWEVENT) {
        HandleEvent(m, e);  // closing, the window's size
        pauseRequested_ = false;
      } else if (gamepads_) {
        gamepads_->Handle(e);  // a pad plugged in or out, a stick moved: nothing is typed
      }
      if (m.paused) ForcePresent(m);
    }
    m.paused = false;
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - began;
    pausedMs_ += spent.count();
    ShowWindowTitle(window_, m, shownTitle_);
    dirty_ = true;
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

  // Presents the screen now, whatever was shown last.
  void ForcePresent(Machine& m) {
    dirty_ = true;
    lastPresentMs_ = -1e300;
    MaybePresent(m);
  }

  // What a physical key or button does under the key map; true when it was done
  // here, false when the key is left to type as itself.
  bool PressPhysicalKey(Machine& m, PhysicalKey key) {
    const KeyAction action = ResolveKey(options_.keyMap, key);
    switch (action.kind) {
      case KeyAction::Kind::Usual:
        return false;
      case KeyAction::Kind::Pause:
        pauseRequested_ = true;
        return true;
      default:
        TypeKeyAction(m, action);
        return true;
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
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          dirty_ = true;
        }
        break;
      case SDL_KEYDOWN:
        KeyDown(m, e.key);
        break;
      case SDL_KEYUP:
        ShiftStates(m, e.key.keysym.mod);
        break;
      default:
        if (gamepads_) {
          if (std::optional<PhysicalKey> key = gamepads_->Handle(e)) PressPhysicalKey(m, *key);
        }
        break;
    }
  }

  // Bits 0-3 of the flag byte: right Shift, left Shift, Ctrl, Alt.
  static void ShiftStates(Machine& m, Uint16 mod) {
    uint8_t bits = 0;
    if (mod & KMOD_RSHIFT) bits |= 0x01;
    if (mod & KMOD_LSHIFT) bits |= 0x02;
    if (mod & KMOD_CTRL) bits |= 0x04;
    if (mod & KMOD_ALT) bits |= 0x08;
    m.flagByte = static_cast<uint8_t>((m.flagByte & 0xF0) | bits);
  }

  void KeyDown(Machine& m, const SDL_KeyboardEvent& k) {
    const SDL_Scancode code = k.keysym.scancode;
    const Uint16 mod = k.keysym.mod;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    ShiftStates(m, mod);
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
    if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && alt) {
      if (!k.repeat) ToggleFullscreen();
      return;
    }
    // A binding or the arrow mode decides first; with Ctrl or Alt held a key types
    // as itself (the Pause key pauses whatever is held).
    if (std::optional<PhysicalKey> key = PhysicalKeyOfScancode(code)) {
      if ((!ctrl && !alt) || *key == PhysicalKey::Pause) {
        if (k.repeat && *key == PhysicalKey::Pause) return;
        if (PressPhysicalKey(m, *key)) return;
      }
    }
    if (code == SDL_SCANCODE_PAUSE) return;  // an unbound Pause and Ctrl-Break type nothing
    for (int d = 0; d < 10; ++d) {
      if (code == kKeypadDigits[d]) {
        // Shift reverses NumLock on the keypad, as on the PC.
        if (shift) m.flagByte ^= kFlagNumLock;
        bool insertKey = !(m.flagByte & kFlagNumLock) && d == 0;
        PushKeypadKey(m, d);
        if (shift) m.flagByte ^= kFlagNumLock;
        if (insertKey) m.flagByte ^= kFlagInsert;
        return;
      }
    }
    switch (code) {
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
        Push(m, 13, scan::kEnter);
        return;
      case SDL_SCANCODE_ESCAPE:
        Push(m, 27, scan::kEscape);
        return;
      case SDL_SCANCODE_BACKSPACE:
        Push(m, 8, scan::kBackspace);
        return;
      case SDL_SCANCODE_TAB:
        Push(m, shift ? 0 : 9, scan::kTab);
        return;
      case SDL_SCANCODE_KP_PERIOD:
        if (m.flagByte & kFlagNumLock) {
          Push(m, '.', scan::kDelete);
        } else {
          Push(m, 0, scan::kDelete);
        }
        return;
      case SDL_SCANCODE_KP_PLUS:
        Push(m, '+', 0x4E);
        return;
      case SDL_SCANCODE_KP_MINUS:
        Push(m, '-', 0x4A);
        return;
      case SDL_SCANCODE_KP_MULTIPLY:
        Push(m, '*', 0x37);
        return;
      case SDL_SCANCODE_KP_DIVIDE:
        Push(m, '/', 0x35);
        return;
      default:
        break;
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
      int n = code - SDL_SCANCODE_F1;
      // Shift, Ctrl and Alt give the PC's own scan codes for F1..F10.
      uint8_t base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : scan::kF1;
      Push(m, 0, static_cast<uint8_t>(base + n));
      return;
    }
    for (const ExtendedKey& x : kExtendedKeys) {
      if (code == x.code) {
        if (code == SDL_SCANCODE_INSERT) m.flagByte ^= kFlagInsert;
        Push(m, 0, x.scan);
        return;
      }
    }
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
      char lower = static_cast<char>('a' + (code - SDL_SCANCODE_A));
      uint8_t pcScan = KeyStrokeForChar(static_cast<uint8_t>(lower)).scan;
      if (alt) {
        Push(m, 0, pcScan);
      } else if (ctrl) {
        Push(m, static_cast<uint8_t>(lower - 'a' + 1), pcScan);
      } else {
        bool upper = shift != ((m.flagByte & kFlagCapsLock) != 0);
        Push(m, static_cast<uint8_t>(upper ? lower - 'a' + 'A' : lower), pcScan);
      }
      return;
    }
    for (const TypedKey& t : kTypedKeys) {
      if (code == t.code) {
        if (ctrl || alt) return;
        uint8_t ch = static_cast<uint8_t>(shift ? t.shifted : t.plain);
        Push(m, ch, KeyStrokeForChar(static_cast<uint8_t>(t.plain)).scan);
        return;
      }
    }
  }

  static void Push(Machine& m, uint8_t ch, uint8_t pcScan) {
    PushKeyStroke(m, KeyStroke{ch, pcScan});
  }

  void ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
      SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      // Not every window manager gives the old size back by itself.
      if (windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    }
    dirty_ = true;
  }

  void MaybePresent(Machine& m) {
    const bool text = m.mode == ScreenMode::Text;
    const bool blinkOn = static_cast<long>(m.nowMs / kBlinkHalfPeriodMs) % 2 == 0;
    const bool changed = dirty_ || m.screenVersion != shownVersion_ || m.palette != shownPalette_ ||
                         text != shownText_ || (text && blinkOn != shownBlink_);
    const double sinceMs = m.nowMs - lastPresentMs_;
    // A slow refresh shows even a change that was not announced.
    if ((!changed && sinceMs < kRefreshMs) || sinceMs < kPresentIntervalMs) return;
    lastPresentMs_ = m.nowMs;
    shownVersion_ = m.screenVersion;
    shownPalette_ = m.palette;
    shownText_ = text;
    shownBlink_ = blinkOn;
    dirty_ = false;
    RenderScreen(m, *image_, blinkOn);
    SDL_Texture* texture = text ? textTexture_ : graphicsTexture_;
    SDL_UpdateTexture(texture, nullptr, image_->pixels.data(),
                      image_->width * static_cast<int>(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dest = PictureRect();
    SDL_RenderCopy(renderer_, texture, nullptr, &dest);
    if (m.paused) DrawPausedBanner(renderer_, dest);
    SDL_RenderPresent(renderer_);
  }

  // Where the picture goes in the window: the largest whole multiple of the 320 by
  // 200 (or 4:3) picture that fits, centred; a smaller window gets the picture fitted.
  SDL_Rect PictureRect() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const int bw = 320, bh = BaseHeight();
    int scale = std::min(w / bw, h / bh);
    int pw = bw * scale, ph = bh * scale;
    if (scale < 1) {
      pw = std::min(w, h * bw / bh);
      ph = pw * bh / bw;
    }
    return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
  }

  HostOptions options_;
  std::chrono::steady_clock::time_point start_;
  bool videoInit_ = false;
  bool audioInit_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphicsTexture_ = nullptr;
  SDL_Texture* textTexture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  std::unique_ptr<ScreenImage> image_;
  std::unique_ptr<Gamepads> gamepads_;
  bool closeRequested_ = false;
  bool pauseRequested_ = false;
  double pausedMs_ = 0;  // host time spent paused, which the machine's clock skips
  std::string shownTitle_ = "Quarrytod";
  bool fullscreen_ = false;
  int windowedW_ = 0;
  int windowedH_ = 0;
  bool dirty_ = true;
  uint64_t shownVersion_ = ~uint64_t{0};
  std::array<uint8_t, 16> shownPalette_{};
  bool shownText_ = false;
  bool shownBlink_ = false;
  double lastPresentMs_ = -1000.0;
};

WindowBackend* AsWindow(HostBackend& backend) {
  return dynamic_cast<WindowBackend*>(&backend);
}

}  // namespace

std::unique_ptr<HostBackend> MakeWindowBackend(const HostOptions& options) {
  return std::make_unique<WindowBackend>(options);
}

bool WindowIsOpenForTest(HostBackend& backend) {
  WindowBackend* w = AsWindow(backend);
  return w != nullptr && w->HasWindow();
}

void PostWindowCloseForTest(HostBackend& backend) {
  if (WindowBackend* w = AsWindow(backend)) w->PostClose();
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

}  // namespace qtod
