#include "tools/olv-plist/output_target.h"

#include "base/file_descriptor.h"
#include "plist/file_lock.h"
#include "plist/file_read.h"
#include "plist/file_replace.h"
#include "plist/plist_messages.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/document.h"
#include "tools/olv-plist/texts.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace olv::plisttool {
namespace {

// The N of "PREFIXN", or -1.
int DescriptorAfter(const std::string& target, std::string_view prefix)
{
    if (target.size() <= prefix.size() || target.compare(0, prefix.size(), prefix) != 0)
        return -1;
    int fd = -1;
    const char* first = target.data() + prefix.size();
    const char* last = target.data() + target.size();
    const auto [end, error] = std::from_chars(first, last, fd);
    return error == std::errc() && end == last && fd >= 0 ? fd : -1;
}

} // namespace

int StreamOf(const std::string& target)
{
    if (target == "-" || target == "/dev/stdout")
        return STDOUT_FILENO;
    if (target == "/dev/stderr")
        return STDERR_FILENO;
    for (std::string_view prefix : { "/dev/fd/", "/proc/self/fd/" }) {
        if (const int fd = DescriptorAfter(target, prefix); fd >= 0)
            return fd;
    }
    return -1;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

bool WriteResult(const std::string& target, const std::string& bytes, bool locked, Output& output)
{
    return WriteResult(
        target,
        [&bytes](TextOutputStream& stream) {
            stream.Write(bytes);
            return stream.ok();
        },
        locked, output);
}

bool WriteResult(const std::string& target, const std::function<bool(TextOutputStream&)>& write, bool locked,
    Output& output)
{
    std::string why;
    const int stream = StreamOf(target);
    if (stream == STDOUT_FILENO) {
        write(output.out);
        return true;
    }
    if (stream == STDERR_FILENO) {
        std::string bytes;
        {
            TextOutputStream text(bytes);
            write(text);
        }
        output.err.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        output.err.flush();
        return true;
    }
    // Written as it comes; false with `why` when a write failed.
    const auto writeTo = [&write, &why](int fd) {
        errno = 0;
        bool ok;
        {
            TextOutputStream out(fd);
            ok = write(out);
            ok = out.Flush() && ok;
        }
        if (!ok)
            why = plistfile::ReasonFor(errno ? errno : EIO);
        return ok;
    };
    if (stream >= 0) {
        if (writeTo(stream))
            return true;
        output.err << plistmessage::Format(kCouldNotWrite, { target, why }) << '\n';
        return false;
    }
    // A device or a named pipe takes the bytes as they come; only a file is replaced.
    struct stat info { };
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (fd.valid() && writeTo(fd.get()))
            return true;
        if (!fd.valid())
            why = plistfile::ReasonFor(errno);
        output.err << plistmessage::Format(kCouldNotWrite, { target, why }) << '\n';
        return false;
    }
    std::unique_ptr<plistfile::EditLock> lock;
    if (!locked && !(lock = LockForEditing(target, output)))
        return false;
    if (plistfile::ReplaceFile(target, write, &why))
        return true;
    output.err << plistmessage::Format(kCouldNotWrite, { target, why }) << '\n';
    return false;
}

} // namespace olv::plisttool
