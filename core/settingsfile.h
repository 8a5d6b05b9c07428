// tumbrix.ini: the settings file the door writes itself, with a comment
// block that explains every setting to the operator.
#pragma once
#include <string>
#include <string_view>

namespace tx {

std::string IniPath();  // DataDir + INI_FILE

// The whole file as WriteIni writes it from the current settings, with the
// platform's line endings.
std::string IniText();

// Replaces the settings file through a temporary file renamed over it, so a
// crash mid-write leaves the old file whole. False when it could not.
bool WriteIni();

// Takes the settings in AText into Settings, line by line (no range checks:
// start-up does those). Sets SawAhead and SawLeague when those lines are there.
void ParseIni(std::string_view AText);

// Reads the settings file into Settings; false when it could not be read
// (missing, or there but unreadable).
bool ReadIni();

}  // namespace tx
