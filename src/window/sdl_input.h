// The window backend's input besides the keyboard (sdl_keys.h): the gamepads
// through SDL's game-controller API, opened and closed as they are plugged in and
// out. Only the window backend includes this.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "host/key_mapping.h"

namespace qtod {

// The gamepads that are plugged in. Each one's d-pad and buttons are physical keys;
// its left stick gives StickUp, StickDown, StickLeft or StickRight when it is pushed
// far enough one way, and StickCentre when it is let go again.
class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes a gamepad event: a pad plugged in or out, or a control moved. Returns the
  // physical key that the event presses, if any.
  std::optional<PhysicalKey> Handle(const SDL_Event& e);
  // Whether the event is a gamepad button being pressed.
  static bool IsButtonPress(const SDL_Event& e) { return e.type == SDL_CONTROLLERBUTTONDOWN; }
  int OpenCount() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::optional<PhysicalKey> stick;  // the direction the left stick points, if any
    int x = 0, y = 0;
  };
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id);
  Pad* Find(SDL_JoystickID id);
  std::optional<PhysicalKey> StickMoved(Pad& pad);

  bool ready_ = false;
  std::vector<Pad> pads_;
};

}  // namespace qtod
