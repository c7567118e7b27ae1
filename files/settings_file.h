#pragma once

#include "conversion/numbers/scale_state.h"

// The ratio outlives the program in this file, relative to the current directory.
inline constexpr const char* kSettingsFilePath = "Assets/Korvane.ini";

// Where the ratio at start came from.
enum class SettingsSource {
    File,        // the file was read (a file not of the expected form gives the defaults)
    NoFile,      // there is no settings file: the defaults
    Unreadable,  // a file is there but could not be read (locked, no access, an I/O error, too
                 // many open files, no regular file): the defaults, and the file still holds
                 // whatever it held
};

// Sets the ratio to 1 : 87, then to the numbers in the settings file where it has them. A file
// that is missing, locked or not of the expected form leaves the defaults, silently. Values are
// taken as written: no "," for ".", no absolute value, no range check.
SettingsSource LoadSettings(ScaleState& state);

// Rewrites the settings file with the state's ratio (the sizes are not saved). The earlier file
// stays whole until the new one is complete and on the disk, and then the new one takes its place
// in one step: a failed write or a crash at any point leaves either the earlier file or the new
// one. If the file cannot be written, or another holder has it locked, the disk stays as it was.
void SaveSettings(const ScaleState& state);
