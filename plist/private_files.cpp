#include "private_files.h"

#include "file_read.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace olv::plistfile {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = ".olv-";
constexpr std::string_view kJournal = ".journal";

// The longest private name: the prefix, a process id of ten digits, "-", the unique part and
// the journal's ending.
constexpr size_t kLongestTail = 10 + 1 + 10 + kJournal.size();
constexpr size_t kNameMax = 255; // NAME_MAX of Linux and macOS alike

uint64_t NameHash(std::string_view name)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// "." + NAME + ".olv-". A name too long for a private name beside it is cut, at a character's
// start (macOS wants UTF-8 names), and a hash of it follows, so that the name stays NAME's own.
std::string Prefix(const fs::path& document)
{
    const std::string name = document.filename().string();
    if (1 + name.size() + kMarker.size() + kLongestTail <= kNameMax)
        return "." + name + std::string(kMarker);
    static const char kHex[] = "0123456789abcdef";
    std::string hash = "~";
    for (uint64_t h = NameHash(name), i = 0; i < 16; ++i, h >>= 4)
        hash += kHex[h & 15];
    size_t keep = kNameMax - 1 - kMarker.size() - kLongestTail - hash.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return "." + name.substr(0, keep) + hash + std::string(kMarker);
}

std::string UniquePart()
{
    static std::atomic<unsigned> counter { 0 };
    static const unsigned seed = std::random_device {}();
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::mt19937 random(seed + counter++);
    std::string part;
    for (int i = 0; i < 10; ++i)
        part += kDigits[random() % 36];
    return part;
}

// The process named in a private file's name, when `name` is one of `document`'s.
std::optional<pid_t> Owner(std::string_view name, const std::string& prefix, bool& journal)
{
    if (name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    name.remove_prefix(prefix.size());
    journal = name.size() > kJournal.size() && name.substr(name.size() - kJournal.size()) == kJournal;
    if (journal)
        name.remove_suffix(kJournal.size());
    const size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 10 || dash + 1 == name.size())
        return std::nullopt;
    long long pid = 0;
    for (char c : name.substr(0, dash)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    for (char c : name.substr(dash + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return std::nullopt;
    }
    if (pid <= 0 || pid > 0x7fffffff)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// When the process started, in seconds since the epoch, where the system tells (Linux's /proc);
// nothing elsewhere.
std::optional<double> StartTime(pid_t pid)
{
    static const std::optional<double> boot = []() -> std::optional<double> {
        std::string stat;
        if (!ReadWholeFile("/proc/stat", stat).read)
            return std::nullopt;
        const size_t at = stat.find("\nbtime ");
        return at == std::string::npos ? std::nullopt
                                       : std::optional<double>(std::strtod(stat.c_str() + at + 7, nullptr));
    }();
    std::string stat;
    if (!boot || !ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", stat).read)
        return std::nullopt;
    // After the command's name, which ends at the last ")", come fields 3 on: the 22nd is the start
    // time, in clock ticks after boot.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    const char* field = stat.c_str() + close + 1;
    for (int i = 0; i < 19 && *field; ++i) {
        while (*field == ' ')
            ++field;
        while (*field && *field != ' ')
            ++field;
    }
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return *boot + std::strtod(field, nullptr) / static_cast<double>(ticks > 0 ? ticks : 100);
}

// True only when the process that made `file` is known to be gone: no such process, or one that
// started after the file was last written (its number was given again). This process counts as
// alive.
bool Ended(pid_t pid, const fs::path& file)
{
    if (pid == ::getpid())
        return false;
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    struct stat info { };
    const std::optional<double> started = StartTime(pid);
    return started && ::stat(file.c_str(), &info) == 0 && *started > static_cast<double>(info.st_mtime) + 1;
}

// A regular file of the caller's (root clears anyone's).
bool Ours(const fs::path& file)
{
    struct stat info { };
    return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)
        && (info.st_uid == ::geteuid() || ::geteuid() == 0);
}

enum class JournalUse { Take, Stale, NotOurs };

// Whose text a dead journal holds. Only the caller's own journal is ever read, root's included:
// in a folder others may write, anyone can leave a file under that name. The copy dates its
// journal ahead of each block it writes, so the document is never newer than a journal whose copy
// was cut off; a document newer than that was written since by someone else, and its text wins.
JournalUse Judge(const fs::path& journal, const fs::path& document)
{
    struct stat info { };
    if (::lstat(journal.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return JournalUse::NotOurs;
    struct stat now { };
    if (::stat(document.c_str(), &now) != 0 || CompareTimes(ModifiedAt(now), ModifiedAt(info)) > 0)
        return JournalUse::Stale;
    return JournalUse::Take;
}

template <class Visit> void ForEachDead(const fs::path& document, Visit&& visit)
{
    const std::string prefix = Prefix(document);
    const fs::path folder = document.parent_path().empty() ? fs::path(".") : document.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        bool journal = false;
        const std::string name = it->path().filename().string();
        const std::optional<pid_t> owner = Owner(name, prefix, journal);
        if (owner && Ended(*owner, it->path()) && Ours(it->path()))
            visit(it->path(), journal);
    }
}

// Makes sure the file can hold `size` bytes before any of them is written, without changing
// what it holds. Where the system cannot reserve room, a text no longer than the file's needs
// none; a longer one is refused.
bool ReserveRoom(int fd, off_t size, std::string& why)
{
    struct stat now { };
    if (::fstat(fd, &now) != 0) {
        why = ReasonFor(errno);
        return false;
    }
#if defined(__linux__)
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return true;
    const int error = size > 0 ? errno : 0;
#elif defined(__APPLE__)
    int error = 0;
    if (size > now.st_size) {
        fstore_t store { F_ALLOCATEALL, F_PEOFPOSMODE, 0, size - now.st_size, 0 };
        if (::fcntl(fd, F_PREALLOCATE, &store) == 0)
            return true;
        error = errno;
    }
#else
    const int error = size > now.st_size ? ENOTSUP : 0;
#endif
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
        why = ReasonFor(error);
        return false;
    }
    if (size > now.st_size && error != 0) {
        why = ReasonFor(error);
        return false;
    }
    return true;
}

} // namespace

PrivateFile CreatePrivateFile(const fs::path& document, mode_t mode, std::string& why, const fs::path& folder)
{
    const fs::path where = !folder.empty() ? folder : document.parent_path();
    const std::string prefix = Prefix(document) + std::to_string(::getpid()) + "-";
    PrivateFile file;
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.path = where / (prefix + UniquePart());
        file.fd = FileDescriptor(::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file.fd.valid())
            return file;
        if (errno != EEXIST)
            break;
    }
    why = ReasonFor(errno);
    return file;
}

fs::path JournalName(const fs::path& privateFile)
{
    return fs::path(privateFile.string() + std::string(kJournal));
}

std::optional<fs::path> DeadJournal(const fs::path& document)
{
    std::optional<fs::path> found;
    ForEachDead(document, [&](const fs::path& file, bool journal) {
        if (journal && Judge(file, document) == JournalUse::Take)
            found = file;
    });
    return found;
}

void SweepDebris(const fs::path& document)
{
    ForEachDead(document, [&](const fs::path& file, bool journal) {
        const JournalUse use = journal ? Judge(file, document) : JournalUse::Stale;
        if (use == JournalUse::NotOurs)
            return;
        if (use == JournalUse::Take) {
            std::string why;
            FileDescriptor source = OpenRegularFile(file, why);
            if (!source.valid() || CopyInPlace(source.get(), document, why) != CopyResult::Copied)
                return; // kept: it may be all that holds the document's last save
        }
        ::unlink(file.c_str());
    });
}

namespace {

// The journal must stay newer than the file it is copied into, or a copy cut off between a
// write and the journal's next touch would pass for another program's newer file and the torn
// file would be read. So it is dated a second ahead before each block is written.
void KeepAhead(int journal)
{
    timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec += 1;
    ::futimens(journal, times);
}

} // namespace

CopyResult CopyInPlace(int source, const fs::path& target, std::string& why)
{
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    struct stat text { };
    struct stat old { };
    if (!out.valid() || ::fstat(source, &text) != 0 || ::fstat(out.get(), &old) != 0) {
        why = ReasonFor(errno);
        return CopyResult::NotStarted;
    }
    // A write that stopped half-way for want of room would tear every name of the file.
    if (!ReserveRoom(out.get(), text.st_size, why))
        return CopyResult::NotStarted;
    char block[1 << 16];
    off_t done = 0;
    for (;;) {
        const ssize_t n = ::pread(source, block, sizeof block, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = ReasonFor(errno);
            return CopyResult::Failed;
        }
        if (n == 0)
            break;
        KeepAhead(source);
        for (ssize_t written = 0; written < n;) {
            const ssize_t w
                = ::pwrite(out.get(), block + written, static_cast<size_t>(n - written), done + written);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                why = ReasonFor(w < 0 ? errno : EIO);
                return CopyResult::Failed;
            }
            written += w;
        }
        done += n;
    }
    // A write by anyone but root clears the set-id bits, which the owner may set again.
    struct stat now { };
    if (::ftruncate(out.get(), done) != 0 || ::fstat(out.get(), &now) != 0
        || ((now.st_mode & 07777) != (old.st_mode & 07777) && now.st_uid == ::geteuid()
            && ::fchmod(out.get(), old.st_mode & 07777) != 0)
        || ::fsync(out.get()) != 0) {
        why = ReasonFor(errno);
        return CopyResult::Failed;
    }
    KeepAhead(source);
    if (!out.Close()) {
        why = ReasonFor(errno);
        return CopyResult::Failed;
    }
    return CopyResult::Copied;
}

} // namespace olv::plistfile
