#include "mode_script.h"

#include "base/exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace olv {

std::string ModeScriptText(int index)
{
    constexpr char kDomain[] = "/Library/Preferences/SystemConfiguration/com.apple.Boot";
    switch (index) {
    case 0:
        return std::string("#!/bin/sh\n") + "/usr/bin/defaults write " + kDomain + " \"Kernel Flags\" \"\"\n"
            + "/usr/sbin/nvram boot-args=\"arch=i386\"\n" + "exit 0\n";
    case 1:
        return std::string("#!/bin/sh\n") + "/usr/bin/defaults write " + kDomain
            + " \"Kernel Flags\" \"arch=x86_64\"\n" + "/usr/sbin/nvram boot-args=\"arch=x86_64\"\n"
            + "exit 0\n";
    default:
        throw OutOfBoundsException("RB_Choose(" + std::to_string(index) + ")");
    }
}

int WriteNewScriptFile(const std::filesystem::path& path, std::string_view text)
{
    RemoveScriptFile(path);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;

    int error = 0;
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        unlink(path.c_str());
    return error;
}

void RemoveScriptFile(const std::filesystem::path& path)
{
    // unlink() removes a link itself; a directory of that name is left alone.
    unlink(path.c_str());
}

} // namespace olv
