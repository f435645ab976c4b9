#include "file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace olv::plistfile {
namespace {

namespace fs = std::filesystem;

bool LockNow(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// A save puts a new file in the old one's place, so the lock sits on whatever file bears the
// name: once it is held, the name must still lead to the locked file, or the lock is taken again
// on the file that replaced it.
EditLock::EditLock(const fs::path& document)
{
    const fs::path folder = document.parent_path().empty() ? fs::path(".") : document.parent_path();
    for (;;) {
        bool throughFolder = false;
        FileDescriptor fd(::open(document.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (!fd.valid() && errno == ENOENT) {
            fd = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
            throughFolder = true;
        }
        struct stat locked { };
        if (!fd.valid() || ::fstat(fd.get(), &locked) != 0 || (!throughFolder && !S_ISREG(locked.st_mode))
            || !LockNow(fd.get()))
            return;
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
