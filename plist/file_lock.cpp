#include "file_lock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace olv::plistfile {
namespace {

namespace fs = std::filesystem;

enum class Locking { Held, Failed, TimedOut };

// flock has no time limit of its own: the lock is tried every few milliseconds until `deadline`.
// The interval stays short and fixed, so that a waiter that came first is not outrun by later
// ones trying more often.
Locking LockBefore(
    int fd, std::chrono::steady_clock::time_point deadline, const std::function<void()>& waiting, bool& told)
{
    constexpr auto kInterval = std::chrono::milliseconds(5);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Locking::Held;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return Locking::Failed;
        if (!told) {
            told = true;
            if (waiting)
                waiting();
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return Locking::TimedOut;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kInterval, deadline - now));
    }
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// A save puts a new file in the old one's place, so the lock sits on whatever file bears the
// name: once it is held, the name must still lead to the locked file, or the lock is taken again
// on the file that replaced it.
EditLock::EditLock(
    const fs::path& document, std::chrono::milliseconds limit, const std::function<void()>& waiting)
{
    const fs::path folder = document.parent_path().empty() ? fs::path(".") : document.parent_path();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool told = false;
    for (;;) {
        bool throughFolder = false;
        FileDescriptor fd(::open(document.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (!fd.valid() && errno == ENOENT) {
            fd = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
            throughFolder = true;
        }
        struct stat locked { };
        if (!fd.valid() || ::fstat(fd.get(), &locked) != 0 || (!throughFolder && !S_ISREG(locked.st_mode)))
            return;
        const Locking locking = LockBefore(fd.get(), deadline, waiting, told);
        if (locking != Locking::Held) {
            gaveUp_ = locking == Locking::TimedOut;
            return;
        }
        struct stat now { };
        const bool present = ::stat(document.c_str(), &now) == 0;
        if (throughFolder ? !present : (present && SameFile(locked, now))) {
            fd_ = std::move(fd);
            return;
        }
        if (!throughFolder && !present)
            return; // removed while we waited: the load reports it
    }
}

EditLock::~EditLock() = default;

} // namespace olv::plistfile
