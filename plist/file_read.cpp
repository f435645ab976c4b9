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

bool SameState(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtime == b.st_mtime;
}

} // namespace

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
    struct stat before { };
    if (::fstat(fd.get(), &before) != 0) {
        result.why = ReasonFor(errno);
        return result;
    }
    // Room for one byte more than the file holds: a read that fills it tells that it grew.
    const size_t expected = before.st_size > 0 ? static_cast<size_t>(before.st_size) : 0;
    out.Reserve(expected + 1);
    size_t got = 0;
    for (;;) {
        if (got == out.capacity()) {
            out.Resize(got);
            out.Reserve(out.capacity() * 2);
        }
        const ssize_t n = ::read(fd.get(), out.data() + got, out.capacity() - got);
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
    struct stat after { };
    result.read = true;
    result.changed = ::fstat(fd.get(), &after) != 0 || !SameState(before, after) || got != expected;
    return result;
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
