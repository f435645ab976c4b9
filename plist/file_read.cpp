#include "file_read.h"

#include "plist_messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace olv::plistfile {
namespace {

namespace fs = std::filesystem;

// Empty for a regular file; otherwise why it is not one.
std::string NotRegular(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return ReasonFor(EISDIR);
    if (S_ISFIFO(mode))
        return plistmessage::Format(plistmessage::kIsANamedPipe);
    if (S_ISSOCK(mode))
        return plistmessage::Format(plistmessage::kIsASocket);
    return plistmessage::Format(plistmessage::kIsADevice);
}

// A rewrite in place at the same size within the same second moves neither size nor whole-second
// time: the times are compared to the nanosecond, and the inode change time catches a writer that
// set the modification time back.
bool SameState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && CompareTimes(ModifiedAt(a), ModifiedAt(b)) == 0 && CompareTimes(ChangedAt(a), ChangedAt(b)) == 0;
}

// A file another program rewrites while it is read is read again, a few times; what still moves
// after that is told as changed.
constexpr int kReadAttempts = 4;

} // namespace

timespec ModifiedAt(const struct stat& info)
{
#ifdef __APPLE__
    return info.st_mtimespec;
#else
    return info.st_mtim;
#endif
}

timespec ChangedAt(const struct stat& info)
{
#ifdef __APPLE__
    return info.st_ctimespec;
#else
    return info.st_ctim;
#endif
}

int CompareTimes(const timespec& a, const timespec& b)
{
    if (a.tv_sec != b.tv_sec)
        return a.tv_sec < b.tv_sec ? -1 : 1;
    if (a.tv_nsec != b.tv_nsec)
        return a.tv_nsec < b.tv_nsec ? -1 : 1;
    return 0;
}

std::string ReasonFor(int error)
{
    return std::strerror(error);
}

FileDescriptor OpenRegularFile(const fs::path& file, std::string& why)
{
    struct stat info { };
    if (::stat(file.c_str(), &info) != 0) {
        why = ReasonFor(errno);
        return FileDescriptor();
    }
    why = NotRegular(info.st_mode);
    if (!why.empty())
        return FileDescriptor();
    // Non-blocking, in case a named pipe took the file's place since: the open must not wait.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        why = ReasonFor(errno);
        return fd;
    }
    if (::fstat(fd.get(), &info) != 0) {
        why = ReasonFor(errno);
        return FileDescriptor();
    }
    why = NotRegular(info.st_mode);
    if (!why.empty())
        return FileDescriptor();
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

WholeFile ReadWholeFile(const fs::path& file, TextBuffer& out)
{
    WholeFile result;
    out.Resize(0);
    FileDescriptor fd = OpenRegularFile(file, result.why);
    if (!fd.valid())
        return result;
    for (int attempt = 1;; ++attempt) {
        struct stat before { };
        if (::fstat(fd.get(), &before) != 0) {
            result.why = ReasonFor(errno);
            return result;
        }
        // Room for one byte more than the file holds: a read that fills it tells that it grew.
        const size_t expected = before.st_size > 0 ? static_cast<size_t>(before.st_size) : 0;
        out.Resize(0);
        out.Reserve(expected + 1);
        size_t got = 0;
        for (;;) {
            if (got == out.capacity()) {
                out.Resize(got);
                out.Reserve(out.capacity() * 2);
            }
            const ssize_t n
                = ::pread(fd.get(), out.data() + got, out.capacity() - got, static_cast<off_t>(got));
            if (n > 0) {
                got += static_cast<size_t>(n);
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                result.why = ReasonFor(errno);
                return result;
            }
        }
        out.Resize(got);
        // The name must still lead to the file read: one renamed over it is another's newer text.
        struct stat after { };
        struct stat named { };
        const bool same = ::fstat(fd.get(), &after) == 0 && SameState(before, after) && got == expected
            && ::stat(file.c_str(), &named) == 0 && SameState(after, named);
        if (same || attempt == kReadAttempts) {
            result.read = true;
            result.changed = !same;
            return result;
        }
        if (::stat(file.c_str(), &named) == 0
            && (named.st_ino != after.st_ino || named.st_dev != after.st_dev)) {
            FileDescriptor again = OpenRegularFile(file, result.why);
            if (!again.valid())
                return result;
            fd = std::move(again);
        }
    }
}

WholeFile ReadWholeFile(const fs::path& file, std::string& out)
{
    TextBuffer buffer;
    WholeFile result = ReadWholeFile(file, buffer);
    out.assign(buffer.view());
    return result;
}

bool BeginsWith(const fs::path& file, std::string_view prefix)
{
    std::string why;
    FileDescriptor fd = OpenRegularFile(file, why);
    if (!fd.valid())
        return false;
    std::string head(prefix.size(), '\0');
    size_t got = 0;
    while (got < head.size()) {
        ssize_t n = ::read(fd.get(), head.data() + got, head.size() - got);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return got == head.size() && head == prefix;
}

} // namespace olv::plistfile
