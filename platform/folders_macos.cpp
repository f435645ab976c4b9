#include "folders.h"

#include <cstdint>
#include <mach-o/dyld.h>
#include <vector>

namespace olv::platform {

std::filesystem::path PreferencesFolder()
{
    return HomeFolder() / "Library" / "Preferences";
}

std::filesystem::path ResourcesFolder()
{
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1);
    if (_NSGetExecutablePath(buffer.data(), &size) != 0)
        return "Resources";
    // Contents/MacOS/olvander -> Contents/Resources
    return std::filesystem::path(buffer.data()).parent_path().parent_path() / "Resources";
}

} // namespace olv::platform
