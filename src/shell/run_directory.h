// The run directory: the one folder where the game finds its pictures, help file and
// levels and where the editor saves. It is chosen once, before the game starts:
//   --data DIR                          DIR, as it is;
//   the current folder holds game data  the current folder (how the game always ran);
//   no installed share folder found     the current folder;
//   otherwise                           the player's own folder, $XDG_DATA_HOME/quarrytod,
//                                       filled from the installed share folder.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"

namespace qtod {

// The folder's name inside the player's data home.
inline constexpr std::string_view kPlayerFolderName = "quarrytod";

// A plane file, the help file, a level file TOD00.SCR to TOD99.SCR or a level's
// hint TOD00.HNT to TOD99.HNT, in any case.
bool IsGameDataFileName(std::string_view name);
bool IsLevelFileName(std::string_view name);
bool IsHintFileName(std::string_view name);
// True when the folder holds at least one entry with a game data file's name.
bool FolderHoldsGameData(const std::string& folder);

// The installed share folder beside a program in exeDir: ../share/quarrytod (an
// ordinary install) or ../share/games/quarrytod (a Debian games install), the first
// that holds game data. Empty when there is none (a program run from its build).
std::string InstalledShareDirectory(const std::string& exeDir);

struct RunDirectoryChoice {
  enum class Kind {
    Current,       // stay in the current folder
    Named,         // --data DIR
    PlayerFolder,  // the player's own folder, filled from shareDir
    ShareFolder,   // the shipped data itself (no home folder to put the player's in)
  };
  Kind kind = Kind::Current;
  std::string folder;    // the run directory, for every kind but Current
  std::string shareDir;  // PlayerFolder: where the shipped files come from
};

RunDirectoryChoice ChooseRunDirectory(const std::string& dataOption, bool currentHoldsData,
                                      const std::string& shareDir, const std::string& dataHome);

// Makes the player's folder ready. A new folder gets every shipped file; a folder
// that exists gets back a missing picture or help file, and the shipped levels only
// when it holds no level file at all. A file the player has, under any case, is
// never written over. False with a message when the folder cannot be made.
bool PreparePlayerFolder(const std::string& folder, const std::string& shareDir,
                         std::string& error);

// Chooses the run directory for these options and makes it the working directory;
// options.startFolder then names the folder the program was started in, and the files
// the options name are taken from there (TakeFilesFromStartFolder). False with
// a message when --data names a folder that cannot be used. A player's folder that
// cannot be made leaves the game in the shipped data, with a note saying so.
// Temporary files of saves cut short by earlier runs are then removed from it.
bool EnterRunDirectory(HostOptions& options, std::string& error, std::string& note);

// A replay runs in a copy of the run directory's game data in a scratch folder of
// its own, so nothing the replayed run saves changes a file of the player's. Makes
// the copy and works there; the files the options name are still taken from the
// run directory (or the start folder). Gives the folder, or "" with a message.
std::string EnterReplayFolder(HostOptions& options, std::string& error);
// Removes the replay's folder and all it holds.
void RemoveReplayFolder(const std::string& folder);

}  // namespace qtod
