// olv-plist started as defaults: read, read-type, write, delete, export, import, domains and find
// on preference domains and on property-list files. A domain is the file
// Library/Preferences/DOMAIN.plist below the folder OLV_DEFAULTS_HOME names (the home folder when
// it is not set), so that a Linux box can hold a Mac user's preferences; -g, -globalDomain and
// NSGlobalDomain are .GlobalPreferences; a name holding a slash is a file, ".plist" added when it
// lacks it.
#pragma once

#include "tools/olv-plist/commands.h"

#include <string>
#include <vector>

namespace olv::plisttool {

int RunDefaults(const std::vector<std::string>& args, Output& output);

} // namespace olv::plisttool
