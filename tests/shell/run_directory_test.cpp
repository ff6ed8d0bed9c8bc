// The run directory: which names are game data, where the installed share folder
// is found, which folder is chosen, and how the player's own folder is made and
// kept.
#include "shell/run_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace qtod {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WorkDir;
using Kind = RunDirectoryChoice::Kind;

// The 43 files an install ships.
std::vector<std::string> ShippedNames() {
  // One help file, three pictures of four planes each and fifteen levels with a board and a hint
  // each: 1 + 12 + 30 = 43 names.
  std::vector<std::string> names = {"QTODH.DTA"};
  for (const char* picture : {"opnscrn", "ttlscrn", "sprsheet"}) {
    for (int plane = 1; plane <= 4; ++plane) {
      names.push_back(std::string(picture) + ".bp" + std::to_string(plane));
    }
  }
  for (int level = 0; level <= 14; ++level) {
    // The number is padded to two digits, 7 to "07" and 14 to "14", because a level name with a
    // single digit is not taken for game data.
    const std::string number = std::string(level < 10 ? "0" : "") + std::to_string(level);
    names.push_back("TOD" + number + ".SCR");
    names.push_back("TOD" + number + ".HNT");
  }
  return names;
}

// A share folder at dir/sub holding every shipped file (each file's text is
// "shipped <name>") and one file that is no game data.
std::string MakeShare(const TempDir& dir, const std::string& sub) {
  const fs::path share = dir.path() / sub;
  fs::create_directories(share);
  for (const std::string& name : ShippedNames()) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test reads or copies the file. Having its own name in each file's text lets a test
    // tell which shipped file a copy came from.
    std::ofstream(share / name, std::ios::binary) << "shipped " << name;
  }
  // Gives the copying tests something to leave out: a copy of the whole folder, unfiltered, would
  // bring this file along.
  std::ofstream(share / "README") << "not game data";
  return share.string();
}

// A file that can't be opened reads as an empty string, so a missing copy shows up as a failed
// comparison with its "shipped ..." text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because a directory is listed in no particular order. Names starting with a dot are
// listed too, which the tests rely on to find leftovers of an unfinished copy.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RunDirectory, GameDataNamesInAnyCase) {
  struct Case {
    const char* name;
    bool data;
    bool level;
    // Defaults to false so that only the rows for hint files need a fourth value.
    bool hint = false;
  };
  // The near misses mark the limits: exactly two digits in a level or hint number, planes 1 to 4,
  // and nothing before or after the name. Level and hint files also count as game data, while
  // pictures and the help file are data only.
  const Case cases[] = {
      {"TOD00.SCR", true, true},        {"tod99.scr", true, true},
      {"Tod05.Scr", true, true},        {"TOD5.SCR", false, false},
      {"TOD0A.SCR", false, false},      {"TOD100.SCR", false, false},
      {"TOD05.SCRX", false, false},     {"XTOD05.SCR", false, false},
      {"opnscrn.bp1", true, false},     {"SPRSHEET.BP4", true, false},
      {"ttlscrn.bp3", true, false},     {"opnscrn.bp5", false, false},
      {"opnscrn.bp0", false, false},    {"sprsheet", false, false},
      {"QTODH.DTA", true, false},       {"qtodh.dta", true, false},
      {"QTODH.DTB", false, false},      {"quarrytod", false, false},
      {"shot.png", false, false},       {"", false, false},
      {"TOD07.HNT", true, false, true}, {"tod07.hnt", true, false, true},
      {"TOD7.HNT", false, false},       {"TODAB.HNT", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsGameDataFileName(c.name), c.data) << c.name;
    EXPECT_EQ(IsLevelFileName(c.name), c.level) << c.name;
    EXPECT_EQ(IsHintFileName(c.name), c.hint) << c.name;
  }
}

TEST(RunDirectory, FolderHoldsGameDataWhenAnyFileIsNamedSo) {
  TempDir dir;
  EXPECT_FALSE(FolderHoldsGameData(dir.path().string()));
  dir.Write("keys.txt", "{ESC}");
  dir.Write("shot.png", "");
  EXPECT_FALSE(FolderHoldsGameData(dir.path().string()));
  // One matching name is enough, in lower case and with content that is no board: the folder is
  // judged by names.
  dir.Write("tod05.scr", "x");
  EXPECT_TRUE(FolderHoldsGameData(dir.path().string()));
  // A folder that does not exist answers false like an empty one, with no exception.
  EXPECT_FALSE(FolderHoldsGameData((dir.path() / "nowhere").string()));
}

TEST(RunDirectory, InstalledShareFolderBesideTheProgramInEitherLayout) {
  TempDir dir;
  const std::string plain = MakeShare(dir, "plain/share/quarrytod");
  fs::create_directories(dir.path() / "plain/bin");
  // The argument is the folder the program lies in, and the share folder is looked for next to it:
  // plain/bin leads to plain/share/quarrytod, usr/games to usr/share/games/quarrytod. The strings
  // are compared exactly, so a result still containing "bin/.." would fail.
  EXPECT_EQ(InstalledShareDirectory((dir.path() / "plain/bin").string()), plain);

  const std::string debian = MakeShare(dir, "usr/share/games/quarrytod");
  fs::create_directories(dir.path() / "usr/games");
  EXPECT_EQ(InstalledShareDirectory((dir.path() / "usr/games").string()), debian);

  // A share folder without game data is no install; neither is a build folder.
  fs::create_directories(dir.path() / "empty/share/quarrytod");
  fs::create_directories(dir.path() / "empty/bin");
  dir.Write("empty/share/quarrytod/notes.txt", "x");
  EXPECT_EQ(InstalledShareDirectory((dir.path() / "empty/bin").string()), "");
  fs::create_directories(dir.path() / "build");
  EXPECT_EQ(InstalledShareDirectory((dir.path() / "build").string()), "");
  EXPECT_EQ(InstalledShareDirectory(""), "");
}

TEST(RunDirectory, ChoiceOfTheFolder) {
  struct Case {
    std::string dataOption;
    bool currentHoldsData;
    std::string share;
    std::string dataHome;
    Kind kind;
    std::string folder;
  };
  // The rows follow the order of precedence. Each folder is given as plain text, so none of them
  // has to exist for the test.
  const Case cases[] = {
      // --data wins over everything.
      {"/my/levels", true, "/usr/share/games/quarrytod", "/h/.local/share", Kind::Named,
       "/my/levels"},
      {"rel", false, "", "", Kind::Named, "rel"},
      // A current folder with game data, or a program without an install: as always.
      {"", true, "/usr/share/games/quarrytod", "/h/.local/share", Kind::Current, ""},
      {"", false, "", "/h/.local/share", Kind::Current, ""},
      // Installed and started elsewhere: the player's own folder.
      {"", false, "/usr/share/games/quarrytod", "/h/.local/share", Kind::PlayerFolder,
       "/h/.local/share/quarrytod"},
      // No home folder known: the shipped data itself.
      {"", false, "/usr/share/games/quarrytod", "", Kind::ShareFolder,
       "/usr/share/games/quarrytod"},
  };
  for (const Case& c : cases) {
    const RunDirectoryChoice choice =
        ChooseRunDirectory(c.dataOption, c.currentHoldsData, c.share, c.dataHome);
    EXPECT_EQ(choice.kind, c.kind) << c.dataOption << " " << c.share << " " << c.dataHome;
    EXPECT_EQ(choice.folder, c.folder) << c.dataOption << " " << c.share << " " << c.dataHome;
    // The share folder is passed on only where the player's own folder has to be filled from it.
    // For ShareFolder it is already the chosen folder, so shareDir stays empty.
    EXPECT_EQ(choice.shareDir, c.kind == Kind::PlayerFolder ? c.share : "");
  }
}

TEST(RunDirectory, FirstStartMakesThePlayersFolderWithEveryShippedFile) {
  TempDir dir;
  const std::string share = MakeShare(dir, "share");
  const fs::path data = dir.path() / "home/.local/share";
  const fs::path folder = data / "quarrytod";
  std::string error;
  // Not even "home" exists yet, so the call has to make the whole chain of parents as well.
  ASSERT_TRUE(PreparePlayerFolder(folder.string(), share, error)) << error;
  std::vector<std::string> expected = ShippedNames();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder), expected);  // the README is no game data
  for (const std::string& name : expected) EXPECT_EQ(ReadFile(folder / name), "shipped " + name);
  // Nothing is left beside it from making it.
  EXPECT_EQ(Names(data), std::vector<std::string>{"quarrytod"});
  // A parent folder made on the way is open to its owner alone (0700). The mask drops the set-id
  // and sticky bits, which are not part of the comparison.
  EXPECT_EQ(fs::status(dir.path() / "home/.local").permissions() & fs::perms::all,
            fs::perms::owner_all);
}

TEST(RunDirectory, LaterStartsKeepWhatThePlayerHas) {
  TempDir dir;
  const std::string share = MakeShare(dir, "share");
  const fs::path folder = dir.path() / "quarrytod";
  std::string error;
  // The first call fills the folder; the edits below then stand for what a player does between two
  // starts, and the second call must respect them.
  ASSERT_TRUE(PreparePlayerFolder(folder.string(), share, error)) << error;
  std::ofstream(folder / "TOD01.SCR", std::ios::trunc) << "changed by the player";
  fs::remove(folder / "TOD03.SCR");
  // The level is still there, only spelled in another case. A check by exact name would put the
  // shipped TOD03.SCR back beside it, leaving two files for level 3.
  std::ofstream(folder / "tod03.scr") << "saved under another case";
  fs::remove(folder / "TOD07.SCR");
  fs::remove(folder / "TOD07.HNT");
  fs::remove(folder / "ttlscrn.bp2");
  fs::remove(folder / "QTODH.DTA");
  std::ofstream(folder / "opnscrn.bp1", std::ios::trunc) << "repainted";

  ASSERT_TRUE(PreparePlayerFolder(folder.string(), share, error)) << error;
  EXPECT_EQ(ReadFile(folder / "TOD01.SCR"), "changed by the player");
  EXPECT_EQ(ReadFile(folder / "tod03.scr"), "saved under another case");
  EXPECT_FALSE(fs::exists(folder / "TOD03.SCR"));
  EXPECT_FALSE(fs::exists(folder / "TOD07.SCR"));  // a level removed stays removed
  EXPECT_FALSE(fs::exists(folder / "TOD07.HNT"));  // and so does its hint
  EXPECT_EQ(ReadFile(folder / "opnscrn.bp1"), "repainted");
  // Without its pictures and help file the game cannot start: they come back.
  EXPECT_EQ(ReadFile(folder / "ttlscrn.bp2"), "shipped ttlscrn.bp2");
  EXPECT_EQ(ReadFile(folder / "QTODH.DTA"), "shipped QTODH.DTA");
  // A dot at the front would mark a temporary file left over from copying the restored files.
  for (const std::string& name : Names(folder)) EXPECT_NE(name[0], '.') << name;
}

TEST(RunDirectory, AFolderWithoutAnyLevelGetsTheShippedLevels) {
  TempDir dir;
  const std::string share = MakeShare(dir, "share");
  const fs::path folder = dir.path() / "quarrytod";
  fs::create_directories(folder);
  // The folder exists but holds no level at all, unlike one where single levels were removed, so
  // the whole set is copied in. The note shows that files already there survive.
  std::ofstream(folder / "notes.txt") << "mine";
  std::string error;
  ASSERT_TRUE(PreparePlayerFolder(folder.string(), share, error)) << error;
  EXPECT_EQ(ReadFile(folder / "TOD00.SCR"), "shipped TOD00.SCR");
  EXPECT_EQ(ReadFile(folder / "TOD14.SCR"), "shipped TOD14.SCR");
  EXPECT_EQ(ReadFile(folder / "TOD14.HNT"), "shipped TOD14.HNT");
  EXPECT_EQ(ReadFile(folder / "notes.txt"), "mine");
}

TEST(RunDirectory, AFolderThatCannotBeMadeIsReported) {
  TempDir dir;
  const std::string share = MakeShare(dir, "share");
  // A plain file in the place of a parent folder makes creating anything below it fail, whatever
  // rights the test runs with.
  dir.Write("home", "a file where the home folder should be");
  std::string error;
  EXPECT_FALSE(
      PreparePlayerFolder((dir.path() / "home/.local/share/quarrytod").string(), share, error));
  // Looks for the path as a part of the message, so naming either "home" or a folder below it
  // passes.
  EXPECT_NE(error.find((dir.path() / "home").string()), std::string::npos) << error;
}

TEST(RunDirectory, DataOptionEntersTheFolderAndKeepsTheStartFolder) {
  WorkDir start;
  TempDir data;
  HostOptions options;
  options.dataDir = data.path().string();
  std::string error, note;
  ASSERT_TRUE(EnterRunDirectory(options, error, note)) << error;
  // Both sides are made canonical because the temporary folder may be reached through a symbolic
  // link, while the current path comes back resolved.
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(data.path()));
  EXPECT_EQ(fs::canonical(options.startFolder), fs::canonical(start.path()));
  EXPECT_EQ(note, "");

  // Fresh options, since the successful call has already filled in startFolder in the first ones.
  HostOptions missing;
  missing.dataDir = (data.path() / "nowhere").string();
  EXPECT_FALSE(EnterRunDirectory(missing, error, note));
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

TEST(RunDirectory, AProgramFromItsBuildStaysInTheCurrentFolder) {
  // The test program lives in the build, with no share folder beside it.
  WorkDir start;
  HostOptions options;
  std::string error, note;
  ASSERT_TRUE(EnterRunDirectory(options, error, note)) << error;
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(start.path()));
  // Stays empty when the program does not move, so a filled startFolder tells that the current
  // folder was changed.
  EXPECT_EQ(options.startFolder, "");
  // Staying put must also leave no trace: no file or folder is made in the start folder.
  EXPECT_TRUE(start.Names().empty());
}

}  // namespace
}  // namespace qtod
