// The folders the program reads and writes.
#pragma once

#include <filesystem>

namespace olv::platform {

// The user's home folder ($HOME, else the password database).
std::filesystem::path HomeFolder();

// Where preference files live: ~/Library/Preferences on macOS, the XDG configuration folder
// ($XDG_CONFIG_HOME, else ~/.config) elsewhere. The folder is not created here.
std::filesystem::path PreferencesFolder();

// The application's resources: Contents/Resources of the bundle on macOS; elsewhere the
// installed data folder relative to the executable's folder (bin/../share/olvander), or, when
// only that exists, "Resources" beside that folder, as in the build tree (build/bin/olvander
// reads build/Resources).
std::filesystem::path ResourcesFolder();

} // namespace olv::platform
