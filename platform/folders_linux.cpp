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
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec) / "Resources";
    return exe.parent_path().parent_path() / "Resources";
}

} // namespace olv::platform
