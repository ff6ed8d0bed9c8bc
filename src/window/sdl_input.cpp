// The gamepads: hot-plugging, the buttons, the d-pad and the left stick's
// directions.
#include "window/sdl_input.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/host.h"

namespace qtod {
namespace {

// How far the stick must be pushed to point one way, and how far back it must come
// to count as let go; the gap keeps a stick held near the edge from chattering.
constexpr int kStickPushed = 16000;
// Between the two limits StickMoved keeps the last direction. Both tests are strict, so exactly
// 16000 does not yet push and exactly 8000 does not yet let go.
constexpr int kStickLetGo = 8000;

struct ButtonKey {
  SDL_GameControllerButton button;
  PhysicalKey key;
};
// Read in both directions: Handle looks up the key of a pressed button, and the test hook finds
// the button for a named key. One row for each button keeps both unambiguous.
constexpr ButtonKey kButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, PhysicalKey::ButtonA},
    {SDL_CONTROLLER_BUTTON_B, PhysicalKey::ButtonB},
    {SDL_CONTROLLER_BUTTON_X, PhysicalKey::ButtonX},
    {SDL_CONTROLLER_BUTTON_Y, PhysicalKey::ButtonY},
    {SDL_CONTROLLER_BUTTON_BACK, PhysicalKey::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PhysicalKey::Guide},
    {SDL_CONTROLLER_BUTTON_START, PhysicalKey::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PhysicalKey::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PhysicalKey::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PhysicalKey::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PhysicalKey::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PhysicalKey::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PhysicalKey::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PhysicalKey::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PhysicalKey::DpadRight},
};

}  // namespace

Gamepads::Gamepads() : ready_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

// Closes the pads while the subsystem is still up, then quits it only if the constructor's start
// succeeded, since SDL counts starts and quits in pairs.
Gamepads::~Gamepads() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Open(int deviceIndex) {
  if (!ready_ || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  // A device index shifts as joysticks come and go, while the instance id stays with this
  // connection. Later events carry the id, so the pad is filed under it.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (Find(id) != nullptr) {  // already open: SDL counts the second opening
    SDL_GameControllerClose(controller);
    return;
  }
  pads_.push_back(Pad{controller, id, std::nullopt, 0, 0});
}

void Gamepads::Close(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
}

// The pointer leads into pads_, so it holds only until the next Open or Close changes the vector.
Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

// Compares the new direction with the one kept in the pad and reports only a change. With y at 0,
// x going 17000, 12000, 7000 gives StickRight, then nothing, then StickCentre.
std::optional<PhysicalKey> Gamepads::StickMoved(Pad& pad) {
  const int ax = std::abs(pad.x), ay = std::abs(pad.y);
  std::optional<PhysicalKey> points = pad.stick;
  if (std::max(ax, ay) > kStickPushed) {
    // The longer axis decides, and a tie goes to the horizontal. SDL's y grows downwards, so a
    // positive y is StickDown.
    if (ax >= ay) {
      points = pad.x > 0 ? PhysicalKey::StickRight : PhysicalKey::StickLeft;
    } else {
      points = pad.y > 0 ? PhysicalKey::StickDown : PhysicalKey::StickUp;
    }
  } else if (std::max(ax, ay) < kStickLetGo) {
    points.reset();
  }
  if (points == pad.stick) return std::nullopt;
  pad.stick = points;
  return points ? *points : PhysicalKey::StickCentre;
}

std::optional<PhysicalKey> Gamepads::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL's which is a device index; for a removed one, as for buttons and
      // axes, it is the instance id. That is why Open and Close take different numbers.
      Open(e.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
      if (Find(e.cbutton.which) == nullptr) return std::nullopt;
      for (const ButtonKey& b : kButtonKeys) {
        if (b.button == e.cbutton.button) return b.key;
      }
      return std::nullopt;
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(e.caxis.which);
      if (pad == nullptr) return std::nullopt;
      // An axis event carries one axis only, so each value is stored and the direction is judged
      // from the latest of both.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        pad->x = e.caxis.value;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pad->y = e.caxis.value;
      } else {
        return std::nullopt;
      }
      return StickMoved(*pad);
    }
    default:
      return std::nullopt;
  }
}

namespace {

// The device number of the joystick with this instance id, or -1.
int DeviceOf(int instance) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instance) return i;
  }
  return -1;
}

// Runs op on the virtual pad, opened for the while.
template <class Op>
void WithPad(int pad, Op&& op) {
  // Looked up afresh on each call, because the device number can change while the instance id does
  // not.
  const int device = DeviceOf(pad);
  if (device < 0) return;
  if (SDL_Joystick* joystick = SDL_JoystickOpen(device)) {
    op(joystick);
    // SDL counts openings, so this ends only the one made here and leaves a pad that Gamepads
    // holds open.
    SDL_JoystickClose(joystick);
  }
}

}  // namespace

int AttachVirtualGamepadForTest() {
  // With axes and buttons numbered as in SDL's controller enums, the hooks below can pass those
  // enum values as joystick indices. There are no hats: the d-pad goes through buttons.
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  return device < 0 ? -1 : SDL_JoystickGetDeviceInstanceID(device);
}

void SetVirtualGamepadButtonForTest(int pad, const std::string& button, bool down) {
  const std::optional<PhysicalKey> key = FindPhysicalKey(button);
  for (const ButtonKey& b : kButtonKeys) {
    // A name that gives no key, or a key that is no pad button, matches no row and changes
    // nothing.
    if (key && b.key == *key) {
      WithPad(pad,
              [&](SDL_Joystick* j) { SDL_JoystickSetVirtualButton(j, b.button, down ? 1 : 0); });
    }
  }
}

void SetVirtualGamepadStickForTest(int pad, int x, int y) {
  WithPad(pad, [&](SDL_Joystick* j) {
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
  });
}

void DetachVirtualGamepadForTest(int pad) {
  if (const int device = DeviceOf(pad); device >= 0) SDL_JoystickDetachVirtual(device);
}

}  // namespace qtod
