#include "folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace olv::platform {

std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

} // namespace olv::platform
