// Saving and reading files where a slip loses data: what a replaced file keeps, in-place copies of
// hard-linked files, journals left by killed saves, files rewritten while they are read, long
// names and the edit lock's bounded wait.
#include "olvander/plist/plist.h"
#include "plist/file_lock.h"
#include "plist/file_read.h"
#include "plist/file_replace.h"
#include "plist/private_files.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace olv {
namespace {

namespace fs = std::filesystem;
using test::ListFolder;
using test::ReadFile;
using test::RunProcess;
using test::TempFolder;
using test::WriteFile;

constexpr uid_t kNobody = 65534;

std::string Document(const std::string& value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\">\n<dict>\n\t<key>a</key>\n\t<string>"
        + value + "</string>\n</dict>\n</plist>\n";
}

mode_t ModeOf(const fs::path& file)
{
    struct stat info { };
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// A process id that no process holds any more.
std::string DeadProcess()
{
    const test::ProcessResult ended = RunProcess({ "/bin/sh", "-c", "echo $$" });
    return ended.out.substr(0, ended.out.size() - 1);
}

void SetModified(const fs::path& file, time_t seconds)
{
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

// Row: every permission bit the saver may set survives the save, on a new file (rename) and on a
// hard-linked one (copied in place).
TEST(Saving, SetIdAndStickyBitsStay)
{
    for (const bool linked : { false, true }) {
        for (const mode_t mode : { 04755, 02750, 01644, 06711, 0600 }) {
            TempFolder folder;
            const fs::path file = folder / "doc.plist";
            WriteFile(file, Document("one"));
            if (linked) {
                ASSERT_EQ(::link(file.c_str(), (folder / "other.plist").c_str()), 0);
            }
            ASSERT_EQ(::chmod(file.c_str(), mode), 0);
            std::string why;
            ASSERT_TRUE(plistfile::ReplaceWithBytes(file, Document("two"), &why)) << why;
            EXPECT_EQ(ModeOf(file), mode) << std::oct << mode << (linked ? " linked" : "");
            EXPECT_EQ(ReadFile(file), Document("two"));
        }
    }
}

// Row: a hard-linked file saved with a shorter text: no name keeps the old text's tail.
TEST(Saving, AShorterTextLeavesNoTailInAHardLinkedFile)
{
    TempFolder folder;
    const fs::path file = folder / "doc.plist";
    const fs::path other = folder / "other.plist";
    WriteFile(file, Document(std::string(5000, 'x')));
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    ASSERT_TRUE(plistfile::ReplaceWithBytes(file, Document("short")));
    EXPECT_EQ(ReadFile(file), Document("short"));
    EXPECT_EQ(ReadFile(other), Document("short"));
    EXPECT_EQ(ListFolder(folder.path()), (std::vector<std::string> { "doc.plist", "other.plist" }));
}

// Journals that a killed save of a hard-linked file left: only the caller's own, and only over a
// file no one wrote since, are read and finished.
TEST(Saving, AJournalCountsOnlyWhenItIsOursAndNewerThanTheFile)
{
    struct Row {
        const char* what;
        bool foreign; // planted by another user
        bool fileNewer; // the file was written after the journal
        const char* read; // what a load reads
        const char* saved; // what the file holds after a save of what was read
        bool journalStays;
    };
    const std::vector<Row> rows = {
        { "our journal over an older file", false, false, "journal", "journal", false },
        { "our journal under a newer file", false, true, "newer", "newer", false },
        { "another user's journal", true, false, "file", "file", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.foreign && ::geteuid() != 0)
            GTEST_SKIP() << "planting another user's journal needs root";
        TempFolder folder;
        ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
        const fs::path file = folder / "doc.plist";
        WriteFile(file, Document(row.fileNewer ? "newer" : "file"));
        ASSERT_EQ(::link(file.c_str(), (folder / "other.plist").c_str()), 0);
        const std::string journalName = ".doc.plist.olv-" + DeadProcess() + "-0123456789.journal";
        const fs::path journal = folder / journalName;
        WriteFile(journal, Document("journal"));
        if (row.foreign) {
            ASSERT_EQ(::chown(journal.c_str(), kNobody, kNobody), 0);
        }
        const time_t now = ::time(nullptr);
        SetModified(row.fileNewer ? journal : file, now - 100);

        plist document(file);
        ASSERT_FALSE(document.error()) << document.errorMessage();
        EXPECT_EQ(document.root().GetString("a"), row.read);
        document.Save();
        ASSERT_FALSE(document.error()) << document.errorMessage() << document.errorDetail();
        EXPECT_EQ(ReadFile(file), Document(row.saved));
        EXPECT_EQ(ReadFile(folder / "other.plist"), Document(row.saved));
        EXPECT_EQ(fs::exists(journal), row.journalStays);
    }
}

// What the next read of a file does first, once: another program's step at the worst moment.
std::function<void()> g_afterNextRead;

} // namespace
} // namespace olv

// The library's reads pass through here, so a test can rewrite a file between two of them.
extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset)
{
    using Read = ssize_t (*)(int, void*, size_t, off_t);
    static const Read real = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "pread"));
    const ssize_t n = real(fd, buffer, size, offset);
    if (olv::g_afterNextRead) {
        const std::function<void()> step = std::move(olv::g_afterNextRead);
        olv::g_afterNextRead = nullptr;
        step();
    }
    return n;
}

namespace olv {
namespace {

// Rows: a file rewritten in place at the same size while it is read (as an editor that takes no
// lock does), its modification time set back to the second or to the nanosecond: what is read is
// the file's text as it stands after the read, or the read says the file changed.
TEST(Saving, AFileRewrittenWhileItIsReadIsReadAgainOrToldChanged)
{
    struct Row {
        const char* what;
        long nanoseconds; // the time the rewrite leaves; -1: the rewrite's own
    };
    for (const Row& row : std::vector<Row> {
             { "its own time", -1 }, { "the same second", 123 }, { "the very same time", 0 } }) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        const fs::path file = folder / "busy.plist";
        WriteFile(file, Document("old"));
        struct stat before { };
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        timespec was = plistfile::ModifiedAt(before);
        if (row.nanoseconds > 0)
            was.tv_nsec = (was.tv_nsec + row.nanoseconds) % 1000000000;
        g_afterNextRead = [&] {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
            const std::string text = Document("new");
            ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
            const timespec times[2] = { was, was };
            if (row.nanoseconds >= 0) {
                ASSERT_EQ(::futimens(fd, times), 0);
            }
            ::close(fd);
        };
        std::string text;
        const plistfile::WholeFile read = plistfile::ReadWholeFile(file, text);
        g_afterNextRead = nullptr;
        ASSERT_TRUE(read.read) << read.why;
        if (!read.changed) {
            EXPECT_EQ(text, Document("new")) << "the other program's text is lost";
        }
    }
}

// Names up to the system's limit are saved, and what a killed save of such a name left is cleared
// by the next save.
TEST(Saving, NamesUpToTheSystemsLimitAreSaved)
{
    std::string accented;
    while (accented.size() + 2 <= 255 - 6)
        accented += "\xC3\xA9"; // é
    for (const std::string& name : { std::string(200, 'n'), std::string(219, 'n'), std::string(235, 'n'),
             std::string(255, 'n'), accented + ".plist" }) {
        SCOPED_TRACE(name.size());
        TempFolder folder;
        const fs::path file = folder / name;
        WriteFile(file, Document("one"));
        // What a save killed after making its private file leaves behind.
        const pid_t child = ::fork();
        if (child == 0) {
            std::string why;
            plistfile::PrivateFile left = plistfile::CreatePrivateFile(file, 0600, why);
            ::_exit(left.fd.valid() ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(status, 0) << "no private file could be made";
        ASSERT_EQ(ListFolder(folder.path()).size(), 2u);

        plist document(file);
        document.root().SetString("a", "two");
        document.Save();
        ASSERT_FALSE(document.error()) << document.errorMessage() << ": " << document.errorDetail();
        EXPECT_EQ(ReadFile(file), Document("two"));
        EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { name });
    }
}

// The edit lock another holds is waited for only as long as the caller says, and the wait is told
// at once.
TEST(Saving, TheLockIsWaitedForWithinABound)
{
    TempFolder folder;
    const fs::path file = folder / "doc.plist";
    WriteFile(file, Document("one"));
    int holder = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    int told = 0;
    {
        plistfile::EditLock lock(file, std::chrono::milliseconds(100), [&] { ++told; });
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(lock.gaveUp());
        EXPECT_EQ(told, 1);
    }
    // The holder lets go while we wait: the lock is ours then, however long the bound.
    told = 0;
    plistfile::EditLock lock(file, std::chrono::hours(1), [&] {
        ++told;
        ::close(holder);
    });
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(lock.gaveUp());
    EXPECT_EQ(told, 1);
}

} // namespace
} // namespace olv
