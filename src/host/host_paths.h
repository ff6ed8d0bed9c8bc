// Where the host keeps things: the folder of the running program, and the player's
// data and configuration homes as the freedesktop base-directory rules name them
// ($XDG_DATA_HOME, default ~/.local/share; $XDG_CONFIG_HOME, default ~/.config).
#pragma once

#include <string>

namespace qtod {

// The folder holding the running program's executable, without a trailing slash;
// empty when the system does not tell.
std::string ExecutableDirectory();

// The player's home folder: $HOME, or the account's home when HOME is unset or empty.
// Empty when neither is known.
std::string HomeDirectory();

// A base folder by the freedesktop rules: the variable's value when it is an absolute
// path (a relative or empty value is ignored, as the rules ask), otherwise home +
// "/" + fallback. Empty when neither gives an absolute folder.
std::string XdgBaseDirectory(const char* variableValue, const std::string& home,
                             const std::string& fallback);

// $XDG_DATA_HOME or ~/.local/share; $XDG_CONFIG_HOME or ~/.config. Empty when no
// home folder is known.
std::string XdgDataHome();
std::string XdgConfigHome();

}  // namespace qtod
