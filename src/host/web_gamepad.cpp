// The page's gamepad events through the key map, beside its key events.
#include "host/web_gamepad.h"

namespace qtod {
namespace {

constexpr std::string_view kPrefix = "Gamepad";

// Relies on the stick's directions and centre standing together in PhysicalKey.
bool IsStick(PhysicalKey key) {
  return key >= PhysicalKey::StickUp && key <= PhysicalKey::StickCentre;
}

}  // namespace

std::optional<PhysicalKey> GamepadControlOfCode(std::string_view code) {
  if (code.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::optional<PhysicalKey> key = FindPhysicalKey(code.substr(kPrefix.size()));
  // A keyboard key's name behind the prefix is no gamepad control; the test needs the gamepad
  // controls to stand from DpadUp on in PhysicalKey.
  if (!key || *key < PhysicalKey::DpadUp) return std::nullopt;
  return key;
}

bool ApplyWebInputEvent(Machine& m, const KeyMap& map, const WebKeyEvent& event) {
  const std::optional<PhysicalKey> control = GamepadControlOfCode(event.code);
  if (!control) return ApplyWebKeyEvent(m, map, event);
  // Releasing a control types nothing, whereas a keyboard release still goes to ApplyWebKeyEvent
  // above for its shift states.
  if (!event.down) return false;
  const KeyAction action = ResolveKey(map, *control);
  if (action.kind == KeyAction::Kind::Pause) return true;
  TypeKeyAction(m, action);
  return false;
}

bool EndsWebPause(const WebKeyEvent& event) {
  // Repeats do not count, so a key still held down from before the pause cannot end it.
  if (!event.down || event.repeat || IsModifierCode(event.code)) return false;
  const std::optional<PhysicalKey> control = GamepadControlOfCode(event.code);
  return !control || !IsStick(*control);
}

}  // namespace qtod
