#include "tools/olv-plist/defaults_domains.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace olv::plisttool {
namespace {

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string PreferencesFolder()
{
    const char* home = std::getenv("OLV_DEFAULTS_HOME");
    if (!home || !*home)
        home = std::getenv("HOME");
    return std::string(home ? home : "") + "/Library/Preferences";
}

std::string DomainFile(const std::string& domain, bool currentHost)
{
    if (domain.find('/') != std::string::npos)
        return EndsWith(domain, ".plist") ? domain : domain + ".plist";
    const std::string name = domain == "-g" || domain == "-globalDomain" || domain == "NSGlobalDomain"
        ? ".GlobalPreferences"
        : domain;
    return PreferencesFolder() + (currentHost ? "/ByHost/" : "/") + name + ".plist";
}

std::vector<std::string> DomainNames(bool currentHost)
{
    std::vector<std::string> names;
    std::error_code error;
    const std::string folder = PreferencesFolder() + (currentHost ? "/ByHost" : "");
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        if (EndsWith(name, ".plist") && name != ".GlobalPreferences.plist" && item.is_regular_file(error))
            names.push_back(name.substr(0, name.size() - 6));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace olv::plisttool
