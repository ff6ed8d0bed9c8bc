// The settings file: settings and bindings read from it, a line it cannot read
// reported by file and line while the rest applies, the defaults written on the
// first window run, the command line winning over the file, and where it lives.
#include "host/config_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

// Asks ResolveKey for the key's final action, so the tests see the binding and the arrow mode
// taken together, not the raw entry that the file set.
KeyAction Bound(const HostOptions& o, PhysicalKey key) {
  return ResolveKey(o.keyMap, key);
}

using testing::ScopedEnv;

// One bad line sits among good ones that each bend the form in some way: a section header, a
// carriage return before the line end, spaces around the whole line, and a value in capitals.
TEST(SettingsFile, BindingsApplyAndABadLineIsReportedByFileAndLine) {
  HostOptions o;
  std::vector<std::string> warnings;
  ApplySettingsText(o,
                    "# my keys\n"
                    "[keys]\n"
                    "Right = keypad6\n"
                    "W = keypad8\n"
                    "ButtonA = Q\n"
                    "Left = kepad4\n"  // the one bad line
                    "ButtonY = t\r\n"
                    "[settings]\n"
                    "  arrows = PC  \n"
                    "pace = 150\n",
                    "my.ini", warnings);
  ASSERT_EQ(warnings.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests a prefix. The
  // comment and the section header count as lines, which makes the Left line number 6.
  EXPECT_EQ(warnings[0].rfind("my.ini:6: ", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("kepad4"), std::string::npos) << warnings[0];
  EXPECT_EQ(KeyActionName(Bound(o, PhysicalKey::Right)), "keypad6");
  // The file says W and the test asks for the key of 'w': a letter key's name ignores case. A
  // typed character keeps its case, as Q and t below show.
  EXPECT_EQ(KeyActionName(Bound(o, LetterKey('w'))), "keypad8");
  EXPECT_EQ(KeyActionName(Bound(o, PhysicalKey::ButtonA)), "Q");
  EXPECT_EQ(KeyActionName(Bound(o, PhysicalKey::ButtonY)), "t");
  EXPECT_EQ(o.keyMap.arrows, ArrowMode::Pc);
  EXPECT_EQ(o.pacePercent, 150);
  // Left keeps what the arrow mode gives it.
  EXPECT_EQ(Bound(o, PhysicalKey::Left).kind, KeyAction::Kind::Usual);
}

// Some editors put a byte-order mark before the first line; it is no part of it.
TEST(SettingsFile, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  HostOptions o;
  std::vector<std::string> warnings;
  // The last hex escape ends at the p because p is no hex digit. A first line starting with a
  // letter from a to f would be swallowed into the escape and would need a split string.
  ApplySettingsText(o, "\xEF\xBB\xBFpace = 150\r\nvolume = 40\n", "bom.ini", warnings);
  // The message after << is evaluated only when the check fails, so warnings[0] is not touched
  // while the list is empty.
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(o.pacePercent, 150);
  EXPECT_EQ(o.volume, 40);
}

// The table asks only whether a line draws a warning, and the block after it checks the stored
// values. Limits are tested from both sides where they matter: scale takes 10 but not 11, pace 50
// but not 49. A number too big for 64 bits must be refused, not wrapped into range. Key lines such
// as "Up = none" are accepted with no section header before them.
TEST(SettingsFile, EverySettingReadsItsValuesAndRefusesOthers) {
  struct Case {
    const char* line;
    bool good;
  };
  const Case cases[] = {
      {"scale = 0", true},
      {"scale = 10", true},
      {"scale = 11", false},
      {"scale = -1", false},
      {"scale = 2.5", false},
      {"aspect = yes", true},
      {"aspect = maybe", false},
      {"fullscreen = on", true},
      {"renderer = opengl", true},
      {"renderer = a b", false},
      {"renderer = ../x", false},
      {"volume = 0", true},
      {"volume = 101", false},
      {"pace = 50", true},
      {"pace = 49", false},
      {"pace = 201", false},
      {"arrows = keypad", true},
      {"arrows = numpad", false},
      {"pause_on_focus_loss = no", true},
      {"pace = 99999999999999999999", false},
      {"Up = none", true},
      {"Up =", false},
      {"= z", false},
      {"Nokey = z", false},
      {"F1 = pause", true},
      {"just words", false},
      {"[other]", false},
      {"[Keys]", true},
      {"; a comment", true},
  };
  for (const Case& c : cases) {
    // Fresh options and warnings for each line, so that a warning from one case cannot count
    // against the next.
    HostOptions o;
    std::vector<std::string> warnings;
    ApplySettingsText(o, c.line, "s.ini", warnings);
    EXPECT_EQ(warnings.empty(), c.good) << c.line;
  }
  HostOptions o;
  std::vector<std::string> warnings;
  ApplySettingsText(o,
                    "scale = 3\naspect = yes\nfullscreen = yes\nrenderer = Software\n"
                    "volume = 40\npause_on_focus_loss = no\n",
                    "s.ini", warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.aspect);
  EXPECT_TRUE(o.fullscreen);
  // The renderer's name is stored in lower case, though the file wrote "Software".
  EXPECT_EQ(o.renderer, "software");
  EXPECT_EQ(o.volume, 40);
  EXPECT_FALSE(o.pauseOnFocusLoss);
}

TEST(SettingsFile, GarbageNeverStopsTheRestAndTheWarningsAreFew) {
  std::string text = "volume = 30\n";
  text += std::string(5000, 'x') + "\n";               // a line far too long
  text += std::string("\0\xFF\xFE = \x01\n", 8);       // bytes of a binary file
  for (int i = 0; i < 100; ++i) text += "nonsense\n";  // a flood of bad lines
  text += "arrows = pc";                               // the last line has no end
  HostOptions o;
  std::vector<std::string> warnings;
  ApplySettingsText(o, text, "junk.ini", warnings);
  // The first and the last line both apply, so reading goes on past the point where warnings stop
  // being listed one by one.
  EXPECT_EQ(o.volume, 30);
  EXPECT_EQ(o.keyMap.arrows, ArrowMode::Pc);
  ASSERT_EQ(warnings.size(), 21u);  // twenty lines named, then how many more
  EXPECT_EQ(warnings[0].rfind("junk.ini:2: ", 0), 0u) << warnings[0];
  EXPECT_EQ(warnings[1].rfind("junk.ini:3: ", 0), 0u) << warnings[1];
  EXPECT_NE(warnings[1].find("\\x00"), std::string::npos) << warnings[1];  // shown, not raw
  // There are 102 bad lines: the long one, the binary one and 100 of "nonsense". Twenty are named,
  // which leaves 82 for the closing count.
  EXPECT_EQ(warnings[20], "junk.ini: 82 more lines could not be read");
}

// Ties the written default text to the defaults in HostOptions: changing one without the other
// fails here.
TEST(SettingsFile, TheDefaultFileReadsBackAsTheDefaults) {
  HostOptions o;
  std::vector<std::string> warnings;
  const std::string text = DefaultSettingsText();
  ApplySettingsText(o, text, "default.ini", warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  const HostOptions defaults;
  EXPECT_EQ(o.scale, defaults.scale);
  EXPECT_EQ(o.aspect, defaults.aspect);
  EXPECT_EQ(o.fullscreen, defaults.fullscreen);
  EXPECT_EQ(o.renderer, defaults.renderer);
  EXPECT_EQ(o.volume, defaults.volume);
  EXPECT_EQ(o.pacePercent, defaults.pacePercent);
  EXPECT_EQ(o.pauseOnFocusLoss, defaults.pauseOnFocusLoss);
  // Walks the keys by number, which needs PhysicalKey to run from 0 without gaps. Resolved actions
  // are compared, so a binding spelled out in the file may match one that the defaults reach in
  // another way.
  for (int k = 0; k < kPhysicalKeyCount; ++k) {
    const auto key = static_cast<PhysicalKey>(k);
    EXPECT_EQ(ResolveKey(o.keyMap, key), ResolveKey(defaults.keyMap, key)) << PhysicalKeyName(key);
  }
  // The arrow keys are left to the arrow mode: the file binds none of them.
  o.keyMap.arrows = ArrowMode::Pc;
  EXPECT_EQ(ResolveKey(o.keyMap, PhysicalKey::Up).kind, KeyAction::Kind::Usual);
  // An empty text would also read back as the defaults, so one binding is looked for to show that
  // the file really lists them.
  EXPECT_NE(text.find("ButtonA = z"), std::string::npos);
}

TEST(SettingsFile, TheFirstWindowRunWritesTheDefaultsAndLaterRunsReadThem) {
  testing::TempDir dir;
  // Points the settings folder into the temporary directory, so the test neither reads nor writes
  // the settings of whoever runs it.
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().c_str());
  const std::filesystem::path file = dir.path() / "quarrytod" / "quarrytod.ini";
  // A fatal check on purpose: with a wrong path, the load below would write its file somewhere
  // else.
  ASSERT_EQ(UserSettingsPath(), file.string());

  HostOptions o;
  std::vector<std::string> warnings;
  // Neither the file nor its quarrytod folder exists yet, so this call has to create both, and
  // without a warning.
  LoadHostSettings(o, warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(dir.Read("quarrytod/quarrytod.ini"), DefaultSettingsText());

  // The player changes it; the next window run reads it, a headless run does not.
  dir.Write("quarrytod/quarrytod.ini", "volume = 20\nbogus\n");
  HostOptions window;
  LoadHostSettings(window, warnings);
  EXPECT_EQ(window.volume, 20);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind(file.string() + ":2: ", 0), 0u) << warnings[0];

  HostOptions headless;
  headless.headless = true;
  warnings.clear();
  LoadHostSettings(headless, warnings);
  // The file still says 20 and still holds the bogus line. A volume of 100 with no warning shows
  // that it was not read at all.
  EXPECT_EQ(headless.volume, 100);
  EXPECT_TRUE(warnings.empty());
}

TEST(SettingsFile, TheCommandLineWinsAndAHeadlessRunReadsOnlyTheFileItNames) {
  testing::TempDir dir;
  dir.Write("mine.ini", "pace = 60\narrows = pc\nscale = 4\nfullscreen = yes\nUp = z\n");
  HostOptions o;
  std::string error;
  // Parsing comes before loading, so the options must remember which settings the command line
  // gave. Otherwise the file's pace of 60, scale of 4 and fullscreen would overwrite them.
  ASSERT_TRUE(ParseHostOptions({"--headless", "--config", dir.File("mine.ini"), "--pace", "120",
                                "--windowed", "--scale", "2"},
                               o, error))
      << error;
  std::vector<std::string> warnings;
  LoadHostSettings(o, warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(o.pacePercent, 120);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_EQ(o.scale, 2);
  EXPECT_EQ(o.keyMap.arrows, ArrowMode::Pc);  // from the file
  EXPECT_EQ(KeyActionName(ResolveKey(o.keyMap, PhysicalKey::Up)), "z");

  // A file that is not there, a folder or a device is reported; nothing else happens.
  for (const std::string& path :
       {dir.File("missing.ini"), dir.path().string(), std::string("/dev/zero")}) {
    // These are window options with a named file. /dev/zero never ends, so it has to be turned
    // down before anything tries to read it to the end.
    HostOptions missing;
    missing.configFile = path;
    warnings.clear();
    LoadHostSettings(missing, warnings);
    ASSERT_EQ(warnings.size(), 1u) << path;
    EXPECT_NE(warnings[0].find(path), std::string::npos);
    // Unlike the user's own settings file, a named file that is missing is not created with the
    // defaults.
    EXPECT_FALSE(std::filesystem::is_regular_file(path)) << "written: " << path;
  }
}

// Each list holds one mistake: a number out of range, an unknown word, text for a number, an
// option without its value, a path as the renderer, and a value given to a plain switch.
TEST(SettingsFile, BadSettingsOnTheCommandLineAreRefused) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--pace", "10"},
                                             {"--arrows", "left"},
                                             {"--volume", "x"},
                                             {"--config"},
                                             {"--renderer", "a/b"},
                                             {"--windowed=1"}}) {
    HostOptions o;
    std::string error;
    EXPECT_FALSE(ParseHostOptions(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(SettingsFile, TheConfigurationHomeIsXdgOrTheHomesConfigFolder) {
  // HOME stays set for the whole test, so the first case also shows that an absolute
  // XDG_CONFIG_HOME wins over it.
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/etc/xdg-player");
    EXPECT_EQ(UserSettingsPath(), "/etc/xdg-player/quarrytod/quarrytod.ini");
  }
  // An empty or relative value counts as unset, and the path falls back to .config under HOME.
  for (const char* ignored : {"", "relative/dir"}) {
    ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(UserSettingsPath(), "/home/player/.config/quarrytod/quarrytod.ini") << ignored;
  }
}

}  // namespace
}  // namespace qtod
