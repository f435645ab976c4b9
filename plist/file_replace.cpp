#include "file_replace.h"

#include "platform/file_codes.h"
#include "text_output_stream.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olv::plistfile {
namespace {

namespace fs = std::filesystem;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {
    }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; false when the close reports a failed write.
    bool Close()
    {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// A name no other writer uses at the same moment: process, counter and clock.
std::string UniqueSuffix()
{
    static std::atomic<unsigned> counter { 0 };
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
        + std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ull);
}

fs::path ResolvedTarget(const fs::path& target)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            return resolved;
    }
    return target;
}

void SyncFolder(const fs::path& folder)
{
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace

bool ReadWholeFile(const fs::path& file, std::string& out)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    // Straight into the string: no second copy of a large file.
    out.clear();
    size_t expected = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    size_t got = 0;
    out.resize(expected);
    char block[1 << 16];
    for (;;) {
        // Into the string while it has room; beyond (the file grew, or has no size) by blocks.
        bool room = got < out.size();
        ssize_t n = room ? ::read(fd.get(), out.data() + got, out.size() - got)
                         : ::read(fd.get(), block, sizeof block);
        if (n > 0) {
            if (!room)
                out.append(block, static_cast<size_t>(n));
            got += static_cast<size_t>(n);
        } else if (n == 0) {
            out.resize(got);
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

bool ReplaceFile(const fs::path& target, const std::function<bool(TextOutputStream&)>& write)
{
    const fs::path destination = ResolvedTarget(target);
    const fs::path folder = destination.parent_path();
    const std::string base = "." + destination.filename().string() + ".";

    fs::path temporary;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temporary = folder / (base + UniqueSuffix());
        // 0666 lets the umask decide, as for any new file.
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST)
            return false;
    }
    if (raw < 0)
        return false;
    FileDescriptor fd(raw);

    struct stat old { };
    bool hadOld = ::stat(destination.c_str(), &old) == 0;
    if (hadOld)
        ::fchmod(fd.get(), old.st_mode & 07777);

    bool ok;
    {
        TextOutputStream stream(fd.get());
        ok = write(stream);
        ok = stream.Flush() && ok;
    }
    ok = ok && ::fsync(fd.get()) == 0;
    ok = fd.Close() && ok;
    if (ok && hadOld) {
        if (auto codes = platform::GetFileCodes(destination))
            platform::SetFileCodes(temporary, *codes);
    }
    if (!ok || ::rename(temporary.c_str(), destination.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool ReplaceWithCopy(const fs::path& source, const fs::path& target)
{
    std::string content;
    if (!ReadWholeFile(source, content))
        return false;
    return ReplaceFile(target, [&](TextOutputStream& stream) {
        stream.Write(content);
        return true;
    });
}

bool BeginsWith(const fs::path& file, std::string_view prefix)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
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
