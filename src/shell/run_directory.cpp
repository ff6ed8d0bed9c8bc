// The run directory: which folder the game runs in, and the player's own folder made
// from the installed share folder on the first start.
#include "shell/run_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "display/display.h"
#include "host/host_paths.h"
#include "level/level.h"
#include "level/level_hint.h"
#include "machine/files.h"
#include "shell/shell.h"

namespace qtod {

namespace fs = std::filesystem;

namespace {

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsPictureFileName(std::string_view name) {
  const std::string upper = UpperAscii(name);
  for (const std::string& picture : PictureFileNames()) {
    if (upper == UpperAscii(picture)) return true;
  }
  return false;
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// True when the folder has an entry of this name under any case.
bool FolderHasName(const std::string& folder, const std::string& name) {
  return EntryExists(ResolveFileName(folder + "/" + name));
}

// Makes the folder and any missing folder above it, each private to the player as
// the base-directory rules ask.
bool MakeFolders(const std::string& folder, std::string& error) {
  std::string path;
  std::size_t from = 0;
  while (from <= folder.size()) {
    std::size_t slash = folder.find('/', from);
    if (slash == std::string::npos) slash = folder.size();
    path = folder.substr(0, slash);
    from = slash + 1;
    if (path.empty() || EntryExists(path)) continue;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make the folder " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Copies a file to a name that must not exist yet: the copy is made under a
// temporary name and only then linked in, so neither a half-made file nor a copy
// over a file that appeared meanwhile is ever left under the name.
bool CopyNewFile(const fs::path& from, const fs::path& to, std::string& error) {
  const fs::path temp =
      to.parent_path() / ("." + to.filename().string() + ".new" + std::to_string(::getpid()));
  std::error_code ec;
  if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) {
    error =
        "cannot copy " + from.string() + " to " + to.parent_path().string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  bool done = ::link(temp.c_str(), to.c_str()) == 0 || errno == EEXIST;
  // A file system without hard links: the rename is then the only way in.
  if (!done && !EntryExists(to.string())) done = ::rename(temp.c_str(), to.c_str()) == 0;
  if (!done) error = "cannot copy " + from.string() + ": " + std::strerror(errno);
  fs::remove(temp, ec);
  return done;
}

// Copies the shipped files the folder lacks: the pictures and the help file, and the
// levels and their hints too when withLevels is set.
bool CopyShippedFiles(const std::string& shareDir, const std::string& folder, bool withLevels,
                      std::string& error) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(shareDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsGameDataFileName(name) || !entry.is_regular_file(ec)) continue;
    if (!withLevels && (IsLevelFileName(name) || IsHintFileName(name))) continue;
    if (FolderHasName(folder, name)) continue;
    if (!CopyNewFile(entry.path(), fs::path(folder) / name, error)) return false;
  }
  if (ec) {
    error = "cannot read " + shareDir + ": " + ec.message();
    return false;
  }
  return true;
}

bool FolderHoldsLevel(const std::string& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (IsLevelFileName(entry.path().filename().string())) return true;
  }
  return false;
}

}  // namespace

namespace {

// A name the routine makes from some level number, in any case.
bool IsNumberedName(std::string_view name, std::string (*nameOf)(std::string_view)) {
  const std::string upper = UpperAscii(name);
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return upper.size() == 9 && digit(upper[3]) && digit(upper[4]) &&
         upper == nameOf(upper.substr(3, 2));
}

}  // namespace

bool IsLevelFileName(std::string_view name) {
  return IsNumberedName(name, LevelFileName);
}

bool IsHintFileName(std::string_view name) {
  return IsNumberedName(name, HintFileName);
}

bool IsGameDataFileName(std::string_view name) {
  return IsLevelFileName(name) || IsHintFileName(name) || IsPictureFileName(name) ||
         UpperAscii(name) == UpperAscii(HelpFileName());
}

bool FolderHoldsGameData(const std::string& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (IsGameDataFileName(entry.path().filename().string())) return true;
  }
  return false;
}

std::string InstalledShareDirectory(const std::string& exeDir) {
  if (exeDir.empty()) return "";
  for (const char* relative : {"../share/quarrytod", "../share/games/quarrytod"}) {
    const std::string candidate = (fs::path(exeDir) / relative).lexically_normal().string();
    if (FolderHoldsGameData(candidate)) return candidate;
  }
  return "";
}

RunDirectoryChoice ChooseRunDirectory(const std::string& dataOption, bool currentHoldsData,
                                      const std::string& shareDir, const std::string& dataHome) {
  using Kind = RunDirectoryChoice::Kind;
  if (!dataOption.empty()) return {Kind::Named, dataOption, ""};
  if (currentHoldsData || shareDir.empty()) return {Kind::Current, "", ""};
  if (dataHome.empty()) return {Kind::ShareFolder, shareDir, ""};
  return {Kind::PlayerFolder, dataHome + "/" + std::string(kPlayerFolderName), shareDir};
}

bool PreparePlayerFolder(const std::string& folder, const std::string& shareDir,
                         std::string& error) {
  if (EntryExists(folder)) {
    return CopyShippedFiles(shareDir, folder, !FolderHoldsLevel(folder), error);
  }
  // The first start: the whole folder is made beside its place and moved in at once,
  // so an interrupted first start leaves no half-filled folder behind.
  const std::string parent = fs::path(folder).parent_path().string();
  if (!MakeFolders(parent, error)) return false;
  const std::string temp =
      parent + "/." + fs::path(folder).filename().string() + ".new" + std::to_string(::getpid());
  std::error_code ec;
  fs::remove_all(temp, ec);
  if (::mkdir(temp.c_str(), 0755) != 0) {
    error = "cannot make the folder " + temp + ": " + std::strerror(errno);
    return false;
  }
  bool filled = CopyShippedFiles(shareDir, temp, true, error);
  if (filled && ::rename(temp.c_str(), folder.c_str()) != 0) {
    // Another start of the game made the folder meanwhile: that one is kept.
    filled = EntryExists(folder) && CopyShippedFiles(shareDir, folder, false, error);
    if (!filled && error.empty()) error = "cannot make the folder " + folder;
  }
  fs::remove_all(temp, ec);
  return filled;
}

namespace {

// Picks the run directory and goes there (see EnterRunDirectory).
bool ChangeToRunDirectory(HostOptions& options, std::string& error, std::string& note) {
  using Kind = RunDirectoryChoice::Kind;
  const bool currentHoldsData = options.dataDir.empty() && FolderHoldsGameData(".");
  const std::string shareDir = options.dataDir.empty() && !currentHoldsData
                                   ? InstalledShareDirectory(ExecutableDirectory())
                                   : std::string();
  RunDirectoryChoice choice =
      ChooseRunDirectory(options.dataDir, currentHoldsData, shareDir, XdgDataHome());
  if (choice.kind == Kind::Current) return true;
  if (choice.kind == Kind::ShareFolder) {
    note = "no home folder is known; the game runs from " + choice.folder +
           ", where levels cannot be saved";
  }
  if (choice.kind == Kind::PlayerFolder) {
    std::string why;
    if (!PreparePlayerFolder(choice.folder, choice.shareDir, why)) {
      note = why + "; the game runs from " + choice.shareDir + ", where levels cannot be saved";
      choice = {Kind::ShareFolder, choice.shareDir, ""};
    }
  }
  // What the note says is what the editor does: no save goes into the shipped data,
  // also where the file system would let it (run as root).
  options.savesRefused = choice.kind == Kind::ShareFolder;
  std::error_code ec;
  const fs::path start = fs::current_path(ec);
  if (::chdir(choice.folder.c_str()) != 0) {
    error = "cannot use the folder " + choice.folder + ": " + std::strerror(errno);
    return false;
  }
  if (!ec) {
    options.startFolder = start.string();
    TakeFilesFromStartFolder(options);
  }
  return true;
}

}  // namespace

bool EnterRunDirectory(HostOptions& options, std::string& error, std::string& note) {
  if (!ChangeToRunDirectory(options, error, note)) return false;
  // What saves cut short by earlier runs left behind goes before anything is saved.
  RemoveStaleSaveTemporaries(".");
  return true;
}

std::string EnterReplayFolder(HostOptions& options, std::string& error) {
  std::error_code ec;
  const fs::path runDirectory = fs::current_path(ec);
  std::string folder = (fs::temp_directory_path(ec) / "quarrytod-replay-XXXXXX").string();
  if (runDirectory.empty() || ::mkdtemp(folder.data()) == nullptr) {
    error = "cannot make a folder to replay in: " + std::string(std::strerror(errno));
    return "";
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(runDirectory, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsGameDataFileName(name) || !entry.is_regular_file(ec)) continue;
    if (!fs::copy_file(entry.path(), fs::path(folder) / name, ec)) break;
  }
  if (ec || ::chdir(folder.c_str()) != 0) {
    error = "cannot copy the run directory to replay in " + folder;
    RemoveReplayFolder(folder);
    return "";
  }
  // The files the options name stay where they were meant to be.
  if (options.startFolder.empty()) options.startFolder = runDirectory.string();
  TakeFilesFromStartFolder(options);
  return folder;
}

void RemoveReplayFolder(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty()) fs::remove_all(folder, ec);
}

}  // namespace qtod
