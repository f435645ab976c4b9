#include "folders.h"

#include <cstdlib>

namespace olv::platform {

std::filesystem::path PreferencesFolder()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return config;
    return HomeFolder() / ".config";
}

std::filesystem::path ResourcesFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec) / "Resources";
    const std::filesystem::path folder = exe.parent_path();
    // An installed copy keeps its data where the install put it relative to its bin folder, so
    // a package moved to another prefix still finds it. When neither is there, the installed
    // place is the one to name.
    const std::filesystem::path installed = (folder / OLV_DATA_FROM_BINDIR).lexically_normal();
    const std::filesystem::path buildTree = folder.parent_path() / "Resources";
    if (!std::filesystem::is_directory(installed, ec) && std::filesystem::is_directory(buildTree, ec))
        return buildTree;
    return installed;
}

} // namespace olv::platform
