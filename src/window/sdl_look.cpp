// The window's icon, title and paused banner on SDL.
#include "window/sdl_look.h"

#include <algorithm>

#include "host/window_look.h"

namespace qtod {
namespace {

// The icon's size: SDL takes one picture and the desktop scales it; 64 pixels
// keep each of the sprite's pixels a clean square at 32 as well.
constexpr int kIconSize = 64;

// The surface borrows the picture's pixels without copying them, so the picture must outlive it
// and the caller must free it. Null means that SDL could not make it.
SDL_Surface* SurfaceOf(const HostPicture& picture) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.pixels.data()),
                                            picture.width, picture.height, 32, picture.width * 4,
                                            SDL_PIXELFORMAT_ARGB8888);
}

// Where the banner goes: in the middle of the picture, at its own whole scale.
SDL_Rect BannerPlace(const HostPicture& banner, const SDL_Rect& picture) {
  // Whole division keeps the banner's pixels square: a picture 960 wide gives scale 3, and one
  // under 320 still gets 1.
  const int scale = std::max(1, picture.w / 320);
  const int w = banner.width * scale, h = banner.height * scale;
  return SDL_Rect{picture.x + (picture.w - w) / 2, picture.y + (picture.h - h) / 2, w, h};
}

}  // namespace

void SetWindowIcon(SDL_Window* window) {
  HostPicture icon = WindowIcon(kIconSize);
  if (SDL_Surface* surface = SurfaceOf(icon)) {
    SDL_SetWindowIcon(window, surface);
    // SDL keeps its own copy of the icon, so the surface can go before the pixels it borrows from
    // icon.
    SDL_FreeSurface(surface);
  }
}

void ShowWindowTitle(SDL_Window* window, const Machine& m, std::string& shown) {
  std::string title = WindowTitle(m);
  // The caller keeps shown between calls, so SDL is asked only when the text differs.
  if (title == shown) return;
  SDL_SetWindowTitle(window, title.c_str());
  shown = std::move(title);
}

void DrawPausedBanner(SDL_Renderer* renderer, const SDL_Rect& picture) {
  HostPicture banner = PausedBanner();
  SDL_Surface* surface = SurfaceOf(banner);
  if (surface == nullptr) return;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  // The texture has its own copy of the pixels, so the surface is finished with even if making the
  // texture failed.
  SDL_FreeSurface(surface);
  if (texture == nullptr) return;
  const SDL_Rect where = BannerPlace(banner, picture);
  SDL_RenderCopy(renderer, texture, nullptr, &where);
  SDL_DestroyTexture(texture);
}

void DrawPausedBanner(SDL_Surface* target, const SDL_Rect& picture) {
  HostPicture banner = PausedBanner();
  SDL_Surface* surface = SurfaceOf(banner);
  if (surface == nullptr) return;
  // Not const, because SDL_BlitScaled writes the clipped rectangle back into it.
  SDL_Rect where = BannerPlace(banner, picture);
  SDL_BlitScaled(surface, nullptr, target, &where);
  SDL_FreeSurface(surface);
}

void DrawOverlay(SDL_Renderer* renderer, const HostPicture& overlay, const SDL_Rect& picture) {
  SDL_Surface* surface = SurfaceOf(overlay);
  if (surface == nullptr) return;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture == nullptr) return;
  // Blending makes the copy heed alpha, so the picture below shows through where the overlay's
  // alpha is 0.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer, texture, nullptr, &picture);
  SDL_DestroyTexture(texture);
}

void DrawOverlay(SDL_Surface* target, const HostPicture& overlay, const SDL_Rect& picture) {
  SDL_Surface* surface = SurfaceOf(overlay);
  if (surface == nullptr) return;
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  // A copy, since the blit may change its rectangle and the caller's picture is const.
  SDL_Rect where = picture;
  SDL_BlitScaled(surface, nullptr, target, &where);
  SDL_FreeSurface(surface);
}

}  // namespace qtod
