#include "file_replace.h"

#include "file_metadata.h"
#include "file_read.h"
#include "private_files.h"
#include "text_output_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olv::plistfile {
namespace {

namespace fs = std::filesystem;

// The file a symbolic link names, whether it exists or not: a save through a link writes there
// and keeps the link. Empty for a loop of links.
fs::path ResolvedTarget(const fs::path& target)
{
    constexpr int kMostLinks = 40; // Linux's own limit
    fs::path at = target;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)))
            return at;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            return at;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return {};
}

void SyncFolder(const fs::path& folder)
{
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

// Removes the private file when it goes, unless it was kept.
class Unfinished {
public:
    explicit Unfinished(fs::path file)
        : file_(std::move(file))
    {
    }
    ~Unfinished()
    {
        if (!file_.empty())
            ::unlink(file_.c_str());
    }
    Unfinished(const Unfinished&) = delete;
    Unfinished& operator=(const Unfinished&) = delete;
    void Keep() { file_.clear(); }
    void Rename(fs::path file) { file_ = std::move(file); }

private:
    fs::path file_;
};

bool Fail(std::string* why, std::string reason)
{
    if (why)
        *why = std::move(reason);
    return false;
}

// Owner and group first (a change of owner clears the set-id bits), then the permissions, then
// the attributes: the access control list among them must come after the permissions. An owner
// the caller may not give away stays the caller's; so does a group it is not in.
bool TakeOver(int fd, const struct stat& old, int oldFd, std::string* why)
{
    struct stat now { };
    if (::fstat(fd, &now) != 0)
        return Fail(why, ReasonFor(errno));
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno == EPERM)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return Fail(why, ReasonFor(errno));
    std::string reason;
    if (!CopyAttributes(oldFd, fd, reason))
        return Fail(why, reason);
    return true;
}

bool Write(int fd, const std::function<bool(TextOutputStream&)>& write, std::string* why)
{
    bool ok;
    errno = 0;
    {
        TextOutputStream stream(fd);
        ok = write(stream);
        ok = stream.Flush() && ok;
    }
    if (!ok)
        return Fail(why, ReasonFor(errno ? errno : EIO));
    return true;
}

bool Sync(int fd, std::string* why)
{
    if (::fsync(fd) != 0)
        return Fail(why, ReasonFor(errno));
    return true;
}

// A file with several names: the finished text is made a journal beside it, copied into the file
// itself and synced, and only then removed. Cut off in between, the file may be torn, but the
// journal holds the whole new text; the next save (or load) finds it and finishes the copy.
bool RewriteInPlace(
    const fs::path& destination, const std::function<bool(TextOutputStream&)>& write, std::string* why)
{
    std::string reason;
    PrivateFile copy = CreatePrivateFile(destination, 0600, reason);
    if (!copy.fd.valid())
        return Fail(why, reason);
    Unfinished unfinished(copy.path);
    if (!Write(copy.fd.get(), write, why) || !Sync(copy.fd.get(), why))
        return false;
    if (!copy.fd.Close())
        return Fail(why, ReasonFor(errno));
    const fs::path journal = JournalName(copy.path);
    if (::rename(copy.path.c_str(), journal.c_str()) != 0)
        return Fail(why, ReasonFor(errno));
    unfinished.Rename(journal);
    SyncFolder(destination.parent_path());
    FileDescriptor source = OpenRegularFile(journal, reason);
    const CopyResult copied
        = source.valid() ? CopyInPlace(source.get(), destination, reason) : CopyResult::NotStarted;
    if (copied == CopyResult::Failed) {
        // The journal stays: it is the only whole copy of the new text now.
        unfinished.Keep();
        return Fail(why, reason);
    }
    if (copied == CopyResult::NotStarted)
        return Fail(why, reason); // the file is untouched, and the journal goes
    return true; // the journal goes with `unfinished`
}

} // namespace

bool ReplaceFile(
    const fs::path& target, const std::function<bool(TextOutputStream&)>& write, std::string* why)
{
    const fs::path destination = ResolvedTarget(target);
    if (destination.empty())
        return Fail(why, ReasonFor(ELOOP));
    const fs::path folder = destination.parent_path();
    SweepDebris(destination);

    struct stat old { };
    const bool hadOld = ::stat(destination.c_str(), &old) == 0;
    if (!hadOld && errno != ENOENT)
        return Fail(why, ReasonFor(errno));
    std::string reason;
    FileDescriptor oldFd;
    if (hadOld) {
        oldFd = OpenRegularFile(destination, reason);
        if (!oldFd.valid())
            return Fail(why, reason);
        // A rename would replace a file its owner made read-only; the caller must be one who
        // could open it for writing.
        if (::faccessat(AT_FDCWD, destination.c_str(), W_OK, AT_EACCESS) != 0)
            return Fail(why, ReasonFor(errno));
        if (old.st_nlink > 1)
            return RewriteInPlace(destination, write, why);
    }

    // A new file gets the permissions any new file gets; a replacement starts private and takes
    // the old file's below.
    PrivateFile temporary = CreatePrivateFile(destination, hadOld ? 0600 : 0666, reason);
    if (!temporary.fd.valid())
        return Fail(why, reason);
    Unfinished unfinished(temporary.path);
    // What the file is comes after its text: a write by anyone but root clears the set-id bits.
    if (!Write(temporary.fd.get(), write, why))
        return false;
    if (hadOld && !TakeOver(temporary.fd.get(), old, oldFd.get(), why))
        return false;
    if (!Sync(temporary.fd.get(), why))
        return false;
    if (!temporary.fd.Close())
        return Fail(why, ReasonFor(errno));
    if (::rename(temporary.path.c_str(), destination.c_str()) != 0)
        return Fail(why, ReasonFor(errno));
    unfinished.Keep();
    SyncFolder(folder);
    return true;
}

bool ReplaceWithBytes(const fs::path& target, std::string_view bytes, std::string* why)
{
    return ReplaceFile(
        target,
        [&](TextOutputStream& stream) {
            stream.Write(bytes);
            return true;
        },
        why);
}

} // namespace olv::plistfile
