#include "folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace olv::platform {

std::filesystem::path HomeFolder()
{
    // A relative HOME means the folder of that name below the one the program started in.
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(home, ec);
        return ec ? std::filesystem::path(home) : absolute.lexically_normal();
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

} // namespace olv::platform
