// Loaded into olv-plist with LD_PRELOAD: writes each fsync and rename it makes, in order, to the
// file OLV_SYNC_LOG names, as "fsync PATH" and "rename FROM TO" lines. What a test cannot see
// from outside: whether a file reached the disk before its name changed.
#include "tests/tools/real_function.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

void Log(const std::string& line)
{
    const char* file = ::getenv("OLV_SYNC_LOG");
    if (!file)
        return;
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = line + "\n";
    (void)!::write(fd, text.data(), text.size());
    ::close(fd);
}

std::string PathOf(int fd)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path);
    return n < 0 ? "?" : std::string(path, static_cast<size_t>(n));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = olv::test::RealFunction<int (*)(int)>("fsync");
    const int result = real(fd);
    if (result == 0)
        Log("fsync " + PathOf(fd));
    return result;
}

extern "C" int fdatasync(int fd)
{
    static const auto real = olv::test::RealFunction<int (*)(int)>("fdatasync");
    const int result = real(fd);
    if (result == 0)
        Log("fsync " + PathOf(fd));
    return result;
}

extern "C" int rename(const char* from, const char* to)
{
    static const auto real = olv::test::RealFunction<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (result == 0)
        Log(std::string("rename ") + from + " " + to);
    return result;
}
