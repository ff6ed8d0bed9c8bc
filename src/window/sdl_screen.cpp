// The window's picture on SDL: opening the window on the software or the
// accelerated path, and presenting only the rectangles of the picture that changed.
#include "window/sdl_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machine/screen.h"
#include "window/sdl_look.h"

namespace qtod {
namespace {

int BaseHeight(const HostOptions& options) {
  return options.aspect ? 240 : 200;
}

// The first of the window's columns (or rows) that shows picture column x or later,
// when source picture columns fill dest window columns.
int DestStart(int x, int source, int dest) {
  return (x * dest + source - 1) / source;
}

}  // namespace

bool WindowScreen::Open(const HostOptions& options) {
  options_ = options;
  int scale = options.scale;
  if (scale == 0) {
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 640, 480};
    // Room for the window frame and title bar.
    scale = std::clamp(std::min(usable.w / 320, (usable.h - 40) / BaseHeight(options)), 1, 10);
  }
  // The window's own surface must be the window system's (shared memory on X11), not
  // a texture that SDL would keep behind it: that costs a whole GL stack.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  windowedW_ = 320 * scale;
  windowedH_ = BaseHeight(options) * scale;
  window_ = SDL_CreateWindow("Quarrytod", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             windowedW_, windowedH_, flags);
  if (window_ == nullptr) {
    std::fprintf(stderr, "quarrytod: no window: %s\n", SDL_GetError());
    return false;
  }
  fullscreen_ = options.fullscreen;
  // The 4:3 picture has rows of two heights; the renderer scales it. Everything else
  // is whole pixels of the window, drawn in software unless a renderer is named.
  const std::string& asked = options.renderer;
  const bool software = asked == "software" || (asked == "auto" && !options.aspect);
  if (asked != "auto" && asked != "software" && asked != "gpu") {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, asked.c_str());
  }
  if (software) {
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ != nullptr && surface_->format->BytesPerPixel == 4) {
      software_ = true;
    } else {
      // A window system without a surface of the window's own: the renderer does it.
      // A window that gave out its surface takes no renderer: make it anew.
      surface_ = nullptr;
      SDL_DestroyWindow(window_);
      window_ = SDL_CreateWindow("Quarrytod", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 windowedW_, windowedH_, flags);
      if (window_ == nullptr) {
        std::fprintf(stderr, "quarrytod: no window: %s\n", SDL_GetError());
        return false;
      }
    }
  }
  if (!software_ && !OpenRenderer(asked == "software")) {
    std::fprintf(stderr, "quarrytod: no renderer: %s\n", SDL_GetError());
    Close();
    return false;
  }
  SDL_StopTextInput();  // keystrokes are made from key events alone
  picture_ = ShownPicture{};
  resized_ = true;
  return true;
}

bool WindowScreen::OpenRenderer(bool softwareOnly) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (!softwareOnly) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return false;
  graphicsTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  textTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kPictureMaxWidth, kScreenHeight);
  for (int c = 0; c < 16; ++c) pixelOf_[c] = 0xFF000000u | StandardColour(c);
  return graphicsTexture_ != nullptr && textTexture_ != nullptr;
}

void WindowScreen::Close() {
  if (graphicsTexture_ != nullptr) SDL_DestroyTexture(graphicsTexture_);
  if (textTexture_ != nullptr) SDL_DestroyTexture(textTexture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  graphicsTexture_ = textTexture_ = nullptr;
  renderer_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
  software_ = false;
}

void WindowScreen::ToggleFullscreen() {
  if (window_ == nullptr) return;
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // Not every window manager gives the old size back by itself.
    if (windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  }
  resized_ = true;
}

void WindowScreen::WindowEvent(const SDL_WindowEvent& e) {
  if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
  if (e.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
}

bool WindowScreen::Behind(const Machine& m, bool blinkPhaseOn) const {
  if (window_ == nullptr) return false;
  if (resized_ || exposed_ || m.screenVersion != shownVersion_) return true;
  return m.mode == ScreenMode::Text && picture_.blinkPhaseOn != blinkPhaseOn && HasBlinkingText(m);
}

bool WindowScreen::Present(Machine& m, bool blinkPhaseOn) {
  lastPresentPixels_ = 0;
  if (window_ == nullptr) return false;
  shownVersion_ = m.screenVersion;
  std::vector<PictureRect> rects = UpdateShownPicture(m, picture_, blinkPhaseOn);
  if (resized_) {
    // The whole picture, laid out anew.
    rects.assign(1, PictureRect{0, 0, picture_.width, picture_.height});
  } else if (rects.empty() && !exposed_) {
    return false;
  }
  return software_ ? PresentSoftware(rects, m.paused) : PresentAccelerated(rects, m.paused);
}

void WindowScreen::SetOverlay(const HostOverlay* overlay) {
  hasOverlay_ = overlay != nullptr;
  overlay_ = hasOverlay_ ? OverlayPicture(*overlay) : HostPicture{};
  resized_ = true;  // the next present sends the whole window, with or without it
}

// Where the picture goes in a window of the given size: the largest whole multiple of
// the 320 by 200 (or 4:3) picture that fits, centred; a smaller window gets the
// picture fitted.
SDL_Rect WindowScreen::PicturePlace(int w, int h) const {
  const int bw = 320, bh = BaseHeight(options_);
  int scale = std::min(w / bw, h / bh);
  int pw = bw * scale, ph = bh * scale;
  if (scale < 1) {
    pw = std::max(1, std::min(w, h * bw / bh));
    ph = std::max(1, pw * bh / bw);
  }
  return SDL_Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

void WindowScreen::LayOut() {
  dest_ = PicturePlace(surface_->w, surface_->h);
  layoutWidth_ = picture_.width;
  sourceX_.resize(dest_.w);
  sourceY_.resize(dest_.h);
  for (int x = 0; x < dest_.w; ++x) sourceX_[x] = x * picture_.width / dest_.w;
  for (int y = 0; y < dest_.h; ++y) sourceY_[y] = y * picture_.height / dest_.h;
  for (int c = 0; c < 16; ++c) {
    const uint32_t rgb = StandardColour(c);
    pixelOf_[c] = SDL_MapRGB(surface_->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
}

SDL_Rect WindowScreen::ScaleIntoSurface(const PictureRect& r) {
  const int x0 = DestStart(r.x, picture_.width, dest_.w);
  const int x1 = DestStart(r.x + r.w, picture_.width, dest_.w);
  const int y0 = DestStart(r.y, picture_.height, dest_.h);
  const int y1 = DestStart(r.y + r.h, picture_.height, dest_.h);
  auto* base = static_cast<uint8_t*>(surface_->pixels);
  const uint32_t* previous = nullptr;
  int previousSource = -1;
  for (int y = y0; y < y1; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(base + (dest_.y + y) * surface_->pitch) + dest_.x;
    if (sourceY_[y] == previousSource) {
      // A window row that shows the same picture row as the one above: a copy.
      std::memcpy(line + x0, previous + x0, (x1 - x0) * sizeof(uint32_t));
      continue;
    }
    const uint8_t* colours = picture_.colours.data() + sourceY_[y] * picture_.width;
    for (int x = x0; x < x1; ++x) line[x] = pixelOf_[colours[sourceX_[x]]];
    previous = line;
    previousSource = sourceY_[y];
  }
  return SDL_Rect{dest_.x + x0, dest_.y + y0, x1 - x0, y1 - y0};
}

bool WindowScreen::PresentSoftware(const std::vector<PictureRect>& rects, bool paused) {
  if (resized_ || surface_ == nullptr) {
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) return false;
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    LayOut();
  } else if (layoutWidth_ != picture_.width) {
    LayOut();
  }
  const bool whole = resized_ || exposed_;
  resized_ = exposed_ = false;
  if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
  std::vector<SDL_Rect> sent;
  sent.reserve(rects.size());
  for (const PictureRect& r : rects) {
    SDL_Rect d = ScaleIntoSurface(r);
    if (d.w > 0 && d.h > 0) sent.push_back(d);
  }
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  const bool over = hasOverlay_ || paused;
  if (hasOverlay_) {
    DrawOverlay(surface_, overlay_, dest_);
  } else if (paused) {
    DrawPausedBanner(surface_, dest_);
  }
  int result = 0;
  if (whole || over) {
    result = SDL_UpdateWindowSurface(window_);
    lastPresentPixels_ = static_cast<long>(surface_->w) * surface_->h;
  } else {
    if (sent.empty()) return false;
    result = SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
    for (const SDL_Rect& d : sent) lastPresentPixels_ += static_cast<long>(d.w) * d.h;
  }
  // A surface the window system has taken back is fetched and filled anew next time.
  if (result != 0) resized_ = true;
  return true;
}

bool WindowScreen::PresentAccelerated(const std::vector<PictureRect>& rects, bool paused) {
  resized_ = exposed_ = false;
  SDL_Texture* texture = picture_.mode == ScreenMode::Text ? textTexture_ : graphicsTexture_;
  for (const PictureRect& r : rects) {
    texels_.resize(static_cast<std::size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; ++y) {
      const uint8_t* colours = picture_.colours.data() + (r.y + y) * picture_.width + r.x;
      for (int x = 0; x < r.w; ++x) texels_[y * r.w + x] = pixelOf_[colours[x]];
    }
    const SDL_Rect area{r.x, r.y, r.w, r.h};
    SDL_UpdateTexture(texture, &area, texels_.data(), r.w * static_cast<int>(sizeof(uint32_t)));
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect dest = PicturePlace(w, h);
  const SDL_Rect source{0, 0, picture_.width, picture_.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture, &source, &dest);
  if (hasOverlay_) {
    DrawOverlay(renderer_, overlay_, dest);
  } else if (paused) {
    DrawPausedBanner(renderer_, dest);
  }
  SDL_RenderPresent(renderer_);
  lastPresentPixels_ = static_cast<long>(w) * h;
  return true;
}

std::vector<uint32_t> WindowScreen::ReadPixels(int& width, int& height) {
  width = height = 0;
  std::vector<uint32_t> pixels;
  if (window_ == nullptr) return pixels;
  if (software_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return pixels;
    width = surface->w;
    height = surface->h;
    pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < width; ++x) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(line[x], surface->format, &r, &g, &b);
        pixels[y * width + x] = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
      }
    }
    return pixels;
  }
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  pixels.resize(static_cast<std::size_t>(width) * height);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           width * static_cast<int>(sizeof(uint32_t))) != 0) {
    width = height = 0;
    return {};
  }
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

}  // namespace qtod
