// The player's settings file in the per-user folder:
// $XDG_CONFIG_HOME/korvane/reglages.cfg (~/.config/korvane/reglages.cfg).
#pragma once

#include <string>

std::string prefsFilePath();
// Reads the file into prefs; a missing or bad file leaves the defaults.
void loadPrefs();
// Writes prefs whole, replacing the file only once the new one is complete.
bool savePrefs();
