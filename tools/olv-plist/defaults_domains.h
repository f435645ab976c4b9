// Where defaults finds a domain's file, and which domains there are.
#pragma once

#include <string>
#include <vector>

namespace olv::plisttool {

// The folder of the domains: $OLV_DEFAULTS_HOME/Library/Preferences, else $HOME/Library/Preferences.
std::string PreferencesFolder();

// The file of `domain` (a domain name, -g, or a path), in ByHost/ with `currentHost`.
std::string DomainFile(const std::string& domain, bool currentHost);

// The domains of the preferences folder (its ByHost/ with `currentHost`), sorted, without the
// global one.
std::vector<std::string> DomainNames(bool currentHost);

} // namespace olv::plisttool
