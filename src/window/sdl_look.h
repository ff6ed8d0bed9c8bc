// The window's icon, title, paused banner and hint overlay on SDL (the pictures themselves are
// made in window_look). Only the window backend includes this.
#pragma once

#include <SDL.h>

#include <string>

#include "host/window_look.h"
#include "machine/machine.h"

namespace qtod {

// Gives the window the player's icon.
void SetWindowIcon(SDL_Window* window);
// Sets the title for what the machine shows, when it has changed since shown.
void ShowWindowTitle(SDL_Window* window, const Machine& m, std::string& shown);
// Lays the banner "PAUSED" over the middle of the picture, at the picture's scale,
// through the renderer or onto the window's own surface.
void DrawPausedBanner(SDL_Renderer* renderer, const SDL_Rect& picture);
void DrawPausedBanner(SDL_Surface* target, const SDL_Rect& picture);
// Lays a screen-sized picture (a hint's overlay, see-through where its alpha is 0)
// over the whole picture, scaled with it.
void DrawOverlay(SDL_Renderer* renderer, const HostPicture& overlay, const SDL_Rect& picture);
void DrawOverlay(SDL_Surface* target, const HostPicture& overlay, const SDL_Rect& picture);

}  // namespace qtod
