#pragma once
#include <string>
#include <vector>

#include "runtime/app/Settings.h"

// The game's settings: built-in defaults, then the settings file, then
// environment variables named ZELVO_<KEY> (dots as underscores).
namespace config {

// Every setting the game reads, with its built-in default.
rt::Settings defaults();

// The settings file: $ZELVO_SETTINGS, else $XDG_CONFIG_HOME/zelvo/settings.conf,
// else ~/.config/zelvo/settings.conf.
std::string settingsFilePath();

// Defaults, the settings file and the environment. Problems with the file
// are returned as messages; the defaults stand for whatever could not be read.
rt::Settings load(std::vector<std::string>& problems);

} // namespace config
