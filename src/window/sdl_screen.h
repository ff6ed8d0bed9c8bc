// The window's picture on SDL: the window itself, and the way what changed on the
// screen reaches it. The software path scales the changed rectangles by nearest
// neighbour into the window's own surface and hands just those to the window
// system; the accelerated path (asked for, or for the 4:3 picture, or where the
// window has no surface of its own) updates those rectangles of a texture and lets
// the renderer scale the whole picture. The path is picked once, when the window
// opens. Only the window backend includes this.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/presenter.h"
#include "host/window_look.h"
#include "machine/screen_changes.h"

namespace qtod {

class WindowScreen : public ShownScreen {
 public:
  WindowScreen() = default;
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;
  ~WindowScreen() override { Close(); }

  // Opens the window; false (with a message on stderr) when none could be made.
  bool Open(const HostOptions& options);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Window() const { return window_; }
  bool Software() const { return software_; }

  void ToggleFullscreen();
  // The window system resized or uncovered the window.
  void WindowEvent(const SDL_WindowEvent& e);
  // The next present shows the whole picture again.
  void ShowAllAgain() { resized_ = true; }

  // Whether the window shows something else than the machine's screen now (with
  // blinking ink in the given phase).
  bool Behind(const Machine& m, bool blinkPhaseOn) const override;
  // Brings the window up to the machine's screen, sending the window system only
  // what changed; returns whether it presented anything.
  bool Present(Machine& m, bool blinkPhaseOn) override;
  // A hint's overlay laid over the picture from the next present on (none: taken away).
  void SetOverlay(const HostOverlay* overlay);
  bool HasOverlay() const { return hasOverlay_; }
  // Window pixels the last present sent.
  long LastPresentPixels() const { return lastPresentPixels_; }
  // What the window shows, as 0xRRGGBB pixels row by row (for tests).
  std::vector<uint32_t> ReadPixels(int& width, int& height);

 private:
  bool OpenRenderer(bool softwareOnly);
  SDL_Rect PicturePlace(int outputW, int outputH) const;
  // Each lays the overlay, or else the paused banner while the machine is paused,
  // over the picture.
  bool PresentSoftware(const std::vector<PictureRect>& rects, bool paused);
  bool PresentAccelerated(const std::vector<PictureRect>& rects, bool paused);
  // Scales one rectangle of the picture into the window surface; returns where it went.
  SDL_Rect ScaleIntoSurface(const PictureRect& r);
  void LayOut();

  HostOptions options_;
  SDL_Window* window_ = nullptr;
  bool software_ = false;
  SDL_Surface* surface_ = nullptr;  // software path: the window's own surface
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphicsTexture_ = nullptr;
  SDL_Texture* textTexture_ = nullptr;
  std::array<uint32_t, 16> pixelOf_{};  // colour number -> pixel value of the target
  ShownPicture picture_;
  uint64_t shownVersion_ = ~uint64_t{0};
  bool resized_ = true;  // lay the picture out anew and send the whole window
  bool exposed_ = false;
  bool fullscreen_ = false;
  int windowedW_ = 0;
  int windowedH_ = 0;
  // Software layout: where the picture goes, and which picture column and row each
  // window column and row of it shows.
  SDL_Rect dest_{};
  int layoutWidth_ = 0;
  std::vector<int> sourceX_;
  std::vector<int> sourceY_;
  std::vector<uint32_t> texels_;  // accelerated path: a rectangle on its way to a texture
  long lastPresentPixels_ = 0;
  bool hasOverlay_ = false;
  HostPicture overlay_;
};

}  // namespace qtod
