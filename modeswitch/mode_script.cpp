#include "mode_script.h"

#include "base/exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

// A file of ours in `folder` that has no name; -1 with errno set on failure.
int OpenUnnamed(const std::filesystem::path& folder)
{
#ifdef O_TMPFILE
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
#endif
    const std::filesystem::path path = folder / kModeScriptName;
    unlink(path.c_str());
    int named = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (named >= 0)
        unlink(path.c_str());
    return named;
}

} // namespace

int WriteUnnamedScript(const std::filesystem::path& folder, std::string_view text)
{
    int fd = OpenUnnamed(folder);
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
    if (error == 0 && fchmod(fd, 0755) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

} // namespace olv
