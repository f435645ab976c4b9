/*
 * Reads files below a root folder with POSIX calls. Every path is first resolved by Below; Read
 * accepts only regular files, up to a byte limit, and Exists only asks whether something stands
 * there.
 */
#include "system_files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olv {

SystemFiles::SystemFiles(std::filesystem::path root)
    : root_(std::move(root))
{
}

std::filesystem::path SystemFiles::Below(std::string_view path) const
{
    // Without stripping, joining an absolute path would replace the root, because path's operator/
    // keeps the right side when that side is absolute.
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    return root_ / std::string(path);
}

std::optional<std::string> SystemFiles::Read(std::string_view path, size_t limit) const
{
    // Not blocking: a pipe standing where a file should is unreadable, not a hang.
    int fd = open(Below(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    // A file longer than `limit` is cut at `limit` bytes rather than refused; a read interrupted
    // by EINTR is retried.
    while (bytes.size() < limit) {
        ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n > 0)
            bytes.append(buffer, static_cast<size_t>(n));
        else if (n == 0)
            break;
        else if (errno != EINTR) {
            close(fd);
            return std::nullopt;
        }
    }
    close(fd);
    return bytes;
}

bool SystemFiles::Exists(std::string_view path) const
{
    struct stat info { };
    // lstat does not follow a symbolic link, so a dangling link still counts as present.
    return lstat(Below(path).c_str(), &info) == 0;
}

} // namespace olv
