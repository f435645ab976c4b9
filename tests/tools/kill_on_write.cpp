// Loaded into olv-plist with LD_PRELOAD: kills it with SIGKILL right after its Nth write to the
// file OLV_KILL_FILE names (any of its names: matched by device and inode), N being
// OLV_KILL_AFTER_WRITE. So a save is cut off at exactly that point, every time. Before that write
// it waits for the clock that dates files to tick, so the write is dated after everything the
// process did before it, as on a slower disk.
#include "tests/tools/real_function.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

namespace {

// Whether this write to `fd` is the one to be cut off after.
bool IsTheWrite(int fd)
{
    static const char* const file = ::getenv("OLV_KILL_FILE");
    static const char* const count = ::getenv("OLV_KILL_AFTER_WRITE");
    static const long after = count ? ::atol(count) : 1;
    static long seen = 0;
    struct stat target { };
    struct stat written { };
    if (!file || ::stat(file, &target) != 0 || ::fstat(fd, &written) != 0 || written.st_dev != target.st_dev
        || written.st_ino != target.st_ino)
        return false;
    return ++seen == after;
}

void WaitForTheClockToTick()
{
    timespec start {};
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &start);
    do
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    while (now.tv_sec == start.tv_sec && now.tv_nsec == start.tv_nsec);
}

template <class Write> ssize_t CutOffAfter(int fd, Write write)
{
    const bool last = IsTheWrite(fd);
    if (last)
        WaitForTheClockToTick();
    const ssize_t result = write();
    if (last)
        ::kill(::getpid(), SIGKILL);
    return result;
}

} // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto real = olv::test::RealFunction<ssize_t (*)(int, const void*, size_t)>("write");
    return CutOffAfter(fd, [&] { return real(fd, buffer, count); });
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static const auto real = olv::test::RealFunction<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return CutOffAfter(fd, [&] { return real(fd, buffer, count, offset); });
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    static const auto real
        = olv::test::RealFunction<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return CutOffAfter(fd, [&] { return real(fd, buffer, count, offset); });
}
