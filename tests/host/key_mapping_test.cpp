// The key map: what the arrow block, the keypad and the gamepad type by default and
// under the arrow mode, bindings winning over both, the names of keys and actions,
// and the typing of an action with the NumLock and Insert rules.
#include "host/key_mapping.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/timeline.h"
#include "machine/keyboard.h"

namespace qtod {
namespace {

// Follows a key from the physical key to the keystroke in the machine's buffer. ResolveKey looks a
// PhysicalKey up in a KeyMap and gives a KeyAction, and TypeKeyAction puts that action into the
// Machine's key buffer, with the machine's flags deciding what a keypad digit types.
// UsualKeyAction tells what a key types when the map leaves it to the keyboard. Keys and actions
// also have text names, which have to read back to the same value. The short helpers at the top
// only build the actions that the tables expect.
KeyAction Keypad(int digit) {
  return KeyAction::Keypad(digit);
}
// A fixed keystroke: character and scan code are settled here, whereas a Keypad action gets its
// character only when typed, from the NumLock flag.
KeyAction Stroke(KeyStroke s) {
  return KeyAction::Typing(s);
}
// For the actions that carry no key of their own: Usual, Nothing and Pause.
KeyAction Kind(KeyAction::Kind kind) {
  return KeyAction::Of(kind);
}

TEST(KeyMap, TheArrowBlockTypesTheKeypadInItsPlaceOrItsOwnKeys) {
  struct Case {
    PhysicalKey key;
    int digit;
  };
  // The digits follow the layout of the PC's numeric keypad, where 8 is up, 7 is Home and 3 is
  // PgDn.
  const Case cases[] = {
      {PhysicalKey::Up, 8},     {PhysicalKey::Down, 2},     {PhysicalKey::Left, 4},
      {PhysicalKey::Right, 6},  {PhysicalKey::Home, 7},     {PhysicalKey::End, 1},
      {PhysicalKey::PageUp, 9}, {PhysicalKey::PageDown, 3},
  };
  // Left as constructed, since a new KeyMap has to start in the keypad mode; setting the mode here
  // would hide a changed default.
  KeyMap keypad;
  KeyMap pc;
  pc.arrows = ArrowMode::Pc;
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveKey(keypad, c.key), Keypad(c.digit)) << PhysicalKeyName(c.key);
    EXPECT_EQ(ResolveKey(pc, c.key), Kind(KeyAction::Kind::Usual)) << PhysicalKeyName(c.key);
  }
  // Insert and Delete, the keypad and the letters are the keyboard's own in both modes.
  for (PhysicalKey k : {PhysicalKey::Insert, PhysicalKey::Delete, KeypadKey(8), LetterKey('z')}) {
    EXPECT_EQ(ResolveKey(keypad, k), Kind(KeyAction::Kind::Usual)) << PhysicalKeyName(k);
    EXPECT_EQ(ResolveKey(pc, k), Kind(KeyAction::Kind::Usual)) << PhysicalKeyName(k);
  }
  // Pause has an action of its own even with no binding, unlike the other keyboard keys here,
  // which are left as Usual.
  EXPECT_EQ(ResolveKey(keypad, PhysicalKey::Pause), Kind(KeyAction::Kind::Pause));
}

TEST(KeyMap, TheGamepadSteersDigsAndWallWalks) {
  struct Case {
    PhysicalKey key;
    KeyAction action;
  };
  // A stick that returns to the centre gives Nothing, so letting go of it types no key unless the
  // map binds one.
  const Case cases[] = {
      {PhysicalKey::DpadUp, Keypad(8)},
      {PhysicalKey::DpadDown, Keypad(2)},
      {PhysicalKey::DpadLeft, Keypad(4)},
      {PhysicalKey::DpadRight, Keypad(6)},
      {PhysicalKey::StickUp, Keypad(8)},
      {PhysicalKey::StickDown, Keypad(2)},
      {PhysicalKey::StickLeft, Keypad(4)},
      {PhysicalKey::StickRight, Keypad(6)},
      {PhysicalKey::StickCentre, Kind(KeyAction::Kind::Nothing)},
      {PhysicalKey::ButtonA, Stroke({'z', 0x2C})},
      {PhysicalKey::ButtonB, Stroke({'x', 0x2D})},
      {PhysicalKey::ButtonX, Stroke({'t', 0x14})},
      {PhysicalKey::ButtonY, Kind(KeyAction::Kind::Nothing)},
      {PhysicalKey::Start, Stroke({27, 0x01})},
      {PhysicalKey::Back, Stroke({'h', 0x23})},
      {PhysicalKey::Guide, Kind(KeyAction::Kind::Pause)},
      {PhysicalKey::LeftShoulder, Kind(KeyAction::Kind::Nothing)},
  };
  // The arrow mode is for the keyboard's arrow block alone. Under Pc the Up key becomes Usual, but
  // DpadUp still has to give keypad 8.
  for (ArrowMode mode : {ArrowMode::Keypad, ArrowMode::Pc}) {
    KeyMap map;
    map.arrows = mode;
    for (const Case& c : cases) {
      EXPECT_EQ(ResolveKey(map, c.key), c.action) << PhysicalKeyName(c.key);
    }
  }
}

TEST(KeyMap, ABindingWinsOverTheArrowModeAndTheDefaults) {
  // Bindings are indexed by the key's enum value. Down has none and so still follows the Pc mode,
  // which shows that binding Up changes no neighbour. A binding to Nothing is not the same as no
  // binding: it silences ButtonA, which would otherwise type z.
  KeyMap map;
  map.arrows = ArrowMode::Pc;
  map.bindings[static_cast<int>(PhysicalKey::Up)] = Keypad(8);
  map.bindings[static_cast<int>(LetterKey('w'))] = Keypad(8);
  map.bindings[static_cast<int>(PhysicalKey::ButtonA)] = Kind(KeyAction::Kind::Nothing);
  map.bindings[static_cast<int>(PhysicalKey::StickCentre)] = Keypad(5);
  EXPECT_EQ(ResolveKey(map, PhysicalKey::Up), Keypad(8));
  EXPECT_EQ(ResolveKey(map, PhysicalKey::Down), Kind(KeyAction::Kind::Usual));
  EXPECT_EQ(ResolveKey(map, LetterKey('w')), Keypad(8));
  EXPECT_EQ(ResolveKey(map, PhysicalKey::ButtonA), Kind(KeyAction::Kind::Nothing));
  EXPECT_EQ(ResolveKey(map, PhysicalKey::StickCentre), Keypad(5));
}

TEST(KeyNames, EveryKeyHasOneNameFoundInAnyCase) {
  std::set<std::string> seen;
  // Walks every enum value below the count, so a key added without a name, or with one already
  // taken, fails here. A shared name could lead back to only one of its keys.
  for (int k = 0; k < kPhysicalKeyCount; ++k) {
    const auto key = static_cast<PhysicalKey>(k);
    const std::string name = PhysicalKeyName(key);
    ASSERT_FALSE(name.empty()) << k;
    EXPECT_TRUE(seen.insert(name).second) << name;
    std::string lower;
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(FindPhysicalKey(name), key) << name;
    EXPECT_EQ(FindPhysicalKey(lower), key) << lower;
  }
  // These spellings must be found whatever name PhysicalKeyName gives the key.
  EXPECT_EQ(FindPhysicalKey("PgDn"), PhysicalKey::PageDown);
  EXPECT_EQ(FindPhysicalKey("KP7"), KeypadKey(7));
  EXPECT_EQ(FindPhysicalKey("StickCenter"), PhysicalKey::StickCentre);
  // The whole name has to match: "Upp" is not Up, "F01" is not F1, and function keys run from 1 to
  // 12.
  for (const char* bad : {"", "F0", "F13", "F01", "Keypad10", "Upp", "#", "Button A"}) {
    EXPECT_FALSE(FindPhysicalKey(bad)) << bad;
  }
}

TEST(KeyActionNames, NamesReadBackAndOnlyTypableKeystrokesHaveOne) {
  struct Case {
    const char* name;
    KeyAction action;
  };
  // Words are read in any case, but a single letter keeps its own: "z" and "Z" share scan code
  // 0x2C and differ in the character. Keys without a character, such as up, have 0 there and are
  // told apart by scan code alone.
  const Case cases[] = {
      {"keypad6", Keypad(6)},
      {"KP0", Keypad(0)},
      {"z", Stroke({'z', 0x2C})},
      {"Z", Stroke({'Z', 0x2C})},
      {"#", Stroke({'#', 0x04})},
      {"Escape", Stroke({27, 0x01})},
      {"space", Stroke({' ', 0x39})},
      {"up", Stroke({0, 0x48})},
      {"pagedown", Stroke({0, 0x51})},
      {"f10", Stroke({0, 0x44})},
      {"F12", Stroke({0, 0x86})},
      {"none", Kind(KeyAction::Kind::Nothing)},
      {"pause", Kind(KeyAction::Kind::Pause)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseKeyAction(c.name), c.action) << c.name;
    // The action is compared, not the text, because one action may have several spellings and
    // KeyActionName returns just one of them.
    EXPECT_EQ(ParseKeyAction(KeyActionName(c.action)), c.action) << c.name;
  }
  // Nothing else: no control characters, bytes outside ASCII, several keys at once
  // or keystrokes the keyboard has no key for.
  for (const char* bad : {"", " ", "\x01", "\x7F", "\xE9", "zz", "ctrl+c", "keypad10", "f0", "f13",
                          "usual", "scan 0x99"}) {
    // A lone blank is refused although the key can be typed; its name is "space". "usual" is
    // refused too, so it cannot be asked for by name.
    EXPECT_FALSE(ParseKeyAction(bad)) << bad;
  }
}

TEST(TypeKeyAction, KeypadFollowsNumLockAndTheInsertKeyTogglesInsert) {
  struct Case {
    KeyAction action;
    uint8_t flags;
    KeyStroke typed;
    bool insertToggled;
  };
  // Keypad 0 shows both rules: without NumLock it types Insert, character 0, and flips the insert
  // flag; with NumLock it types '0' under the same scan code and leaves the flag alone. The fixed
  // Insert keystroke flips it even with NumLock on.
  const Case cases[] = {
      {Keypad(8), kFlagNumLock, {'8', scan::kUp}, false},
      {Keypad(8), 0, {0, scan::kUp}, false},
      {Keypad(0), 0, {0, scan::kInsert}, true},
      {Keypad(0), kFlagNumLock, {'0', scan::kInsert}, false},
      {Stroke({0, scan::kInsert}), kFlagNumLock, {0, scan::kInsert}, true},
      {Stroke({'t', 0x14}), 0, {'t', 0x14}, false},
  };
  for (const Case& c : cases) {
    // A new machine each time, with its flags overwritten by the row's. No row sets the insert
    // bit, so finding it set afterwards means that it was toggled.
    Machine m;
    m.flagByte = c.flags;
    TypeKeyAction(m, c.action);
    ASSERT_EQ(m.keyCount, 1) << KeyActionName(c.action);
    EXPECT_EQ(m.keyBuffer[0].ch, c.typed.ch) << KeyActionName(c.action);
    EXPECT_EQ(m.keyBuffer[0].scan, c.typed.scan) << KeyActionName(c.action);
    EXPECT_EQ((m.flagByte & kFlagInsert) != 0, c.insertToggled) << KeyActionName(c.action);
  }
  // Neither action may leave anything in the buffer, as neither stands for a keystroke.
  Machine m;
  TypeKeyAction(m, Kind(KeyAction::Kind::Nothing));
  TypeKeyAction(m, Kind(KeyAction::Kind::Pause));
  EXPECT_EQ(m.keyCount, 0);
}

TEST(UsualKeyAction, NamedKeysTypeTheirOwnKeystrokes) {
  EXPECT_EQ(UsualKeyAction(PhysicalKey::Up), Stroke({0, scan::kUp}));
  EXPECT_EQ(UsualKeyAction(PhysicalKey::Escape), Stroke({27, scan::kEscape}));
  EXPECT_EQ(UsualKeyAction(FunctionKey(11)), Stroke({0, scan::kF11}));
  // The keypad keeps its digit action instead of a fixed keystroke, so NumLock can still decide
  // when it is typed.
  EXPECT_EQ(UsualKeyAction(KeypadKey(3)), Keypad(3));
  EXPECT_EQ(UsualKeyAction(LetterKey('q')), Stroke(KeyStrokeForChar('q')));
  EXPECT_EQ(UsualKeyAction(DigitKey(0)), Stroke(KeyStrokeForChar('0')));
  // A gamepad button has no keystroke of its own; the z it types by default comes from ResolveKey.
  EXPECT_EQ(UsualKeyAction(PhysicalKey::ButtonA), Kind(KeyAction::Kind::Nothing));
}

}  // namespace
}  // namespace qtod
