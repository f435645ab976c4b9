#include "open_url.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace olv::platform {

void OpenUrl(const std::string& url)
{
#ifdef __APPLE__
    const char* tool = "open";
#else
    const char* tool = "xdg-open";
#endif
    const char* argv[] = { tool, url.c_str(), nullptr };
    pid_t pid = 0;
    if (posix_spawnp(&pid, tool, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
}

} // namespace olv::platform
