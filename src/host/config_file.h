// The settings file, quarrytod.ini: the window's size and look, the volume, what
// the arrow keys type, the pace of play and the key and gamepad bindings, one
// "name = value" a line. A line that cannot be read is reported and skipped; the
// rest applies, and no value can set anything the command line could not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace qtod {

// Sets one setting ("scale", "arrows", ...) or one binding (a physical key's name)
// from its value; false with a message when the name or the value is not known.
bool ApplySetting(HostOptions& options, std::string_view name, std::string_view value,
                  std::string& error);

// Applies every line of a settings file's text; a line that cannot be read adds a
// warning naming the file and the line.
void ApplySettingsText(HostOptions& options, std::string_view text, const std::string& fileName,
                       std::vector<std::string>& warnings);

// The file written on the first window run: every setting with its default and a
// comment, and the gamepad's bindings.
std::string DefaultSettingsText();

// Where the player's settings file lives: quarrytod/quarrytod.ini in the
// configuration home ($XDG_CONFIG_HOME, or ~/.config); empty when there is no home.
std::string UserSettingsPath();

}  // namespace qtod
