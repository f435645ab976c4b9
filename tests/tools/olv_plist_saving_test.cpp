// olv-plist saving where the system's side decides whether data survives: a full disk under a
// hard-linked file, the order of syncs and renames, output through symbolic links, and another
// program's lock.
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using olv::test::ListFolder;
using olv::test::ProcessResult;
using olv::test::ReadFile;
using olv::test::RunProcess;
using olv::test::TempFolder;
using olv::test::WriteFile;

const std::string kOlvPlist = OLV_PLIST_TOOL;

std::string Document(const std::string& value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>a</key>\n\t<string>"
        + value + "</string>\n</dict>\n</plist>\n";
}

ProcessResult OlvPlist(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = { kOlvPlist };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Runs the shell `script` in a mount namespace of its own, so that it can mount a small tmpfs
// on $1 (FOLDER/disk) that this test's processes alone see; $2 is FOLDER, $3 olv-plist. The
// script echoes "status" once it got that far.
ProcessResult RunOnADiskOfItsOwn(const std::string& script, const TempFolder& folder)
{
    const std::string disk = folder / "disk";
    fs::create_directory(disk);
    std::vector<std::string> argv = geteuid() == 0 ? std::vector<std::string> { "/usr/bin/unshare", "-m" }
                                                   : std::vector<std::string> { "/usr/bin/unshare", "-rm" };
    argv.insert(argv.end(), { "/bin/sh", "-c", script, "sh", disk, folder.path().string(), kOlvPlist });
    return RunProcess(argv);
}

// A file whose text grows, with a second name, on a disk with room for the new text once but not
// twice: the save copies in place, and the room for the copy is not there. Run in a mount
// namespace of its own on a small tmpfs, seen by this test's processes only.
TEST(OlvPlistSaving, AFullDiskNeverTearsAHardLinkedFile)
{
    TempFolder folder;
    const std::string before = Document(std::string(100000, 'o'));
    WriteFile(folder / "before.plist", before);
    // 64 pages; the document takes 25 and its new text 30, so 7 pages of filler leave room for
    // the journal (30) but not for the copy's growth (5 more).
    const std::string script = R"sh(set -e
mount -t tmpfs -o size=256k none "$1"
cp "$2/before.plist" "$1/doc.plist"
ln "$1/doc.plist" "$1/other.plist"
head -c 28672 /dev/zero > "$1/filler"
set +e
"$3" set "$1/doc.plist" a string "$(head -c 120000 /dev/zero | tr '\0' n)"
echo "status $?"
cp "$1/doc.plist" "$2/doc.after"
cp "$1/other.plist" "$2/other.after"
ls -A "$1"
)sh";
    const ProcessResult result = RunOnADiskOfItsOwn(script, folder);
    if (result.out.find("status") == std::string::npos)
        GTEST_SKIP() << "no tmpfs of our own here: " << result.out << result.err;
    EXPECT_EQ(
        Lines(result.out), (std::vector<std::string> { "status 1", "doc.plist", "filler", "other.plist" }))
        << result.err;
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    EXPECT_TRUE(ReadFile(folder / "doc.after") == before) << "the file was torn";
    EXPECT_TRUE(ReadFile(folder / "other.after") == before) << "its other name was torn";
}

// Rows: XML, which is written to the file as it is made, binary, and XML onto /dev/full. A
// conversion onto a disk without room for it fails, says why, and leaves the old file whole and
// nothing of its own behind. Run on a small tmpfs of its own, as above.
TEST(OlvPlistSaving, AConversionThatCannotBeWrittenWholeReplacesNothing)
{
    TempFolder folder;
    // Three times the disk, so that the XML text fails after blocks were written.
    WriteFile(folder / "big.plist", Document(std::string(3 << 20, 'b')));
    const std::string script = R"sh(set -e
mount -t tmpfs -o size=1m none "$1"
echo old > "$1/out.plist"
set +e
for format in xml1 binary1; do
    "$3" convert "$2/big.plist" $format -o "$1/out.plist"
    echo "status $?"
done
"$3" convert "$2/big.plist" xml1 -o /dev/full
echo "status $?"
cat "$1/out.plist"
ls -A "$1"
)sh";
    const ProcessResult result = RunOnADiskOfItsOwn(script, folder);
    if (result.out.find("status") == std::string::npos)
        GTEST_SKIP() << "no tmpfs of our own here: " << result.out << result.err;
    EXPECT_EQ(Lines(result.out),
        (std::vector<std::string> { "status 1", "status 1", "status 1", "old", "out.plist" }))
        << result.err;
    const std::vector<std::string> errors = Lines(result.err);
    ASSERT_EQ(errors.size(), 3u) << result.err;
    for (const std::string& line : errors)
        EXPECT_NE(line.find("No space left on device"), std::string::npos) << line;
}

// Rows: a plain file and one with a second name. Each private file reaches the disk before it is
// renamed, and a copy in place before its journal goes.
TEST(OlvPlistSaving, EveryTextIsSyncedBeforeItsNameChanges)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's runtime must be the first library loaded";
#else
    for (const bool linked : { false, true }) {
        SCOPED_TRACE(linked ? "hard-linked" : "plain");
        TempFolder folder;
        const std::string file = folder / "doc.plist";
        const std::string log = folder.path().parent_path() / (folder.path().filename().string() + ".log");
        WriteFile(file, Document("one"));
        if (linked) {
            ASSERT_EQ(::link(file.c_str(), (folder / "other.plist").c_str()), 0);
        }
        const ProcessResult result = RunProcess({ "/usr/bin/env", "LD_PRELOAD=" OLV_SYNC_PROBE,
            "OLV_SYNC_LOG=" + log, kOlvPlist, "set", file, "a", "string", "two" });
        const std::vector<std::string> lines = Lines(ReadFile(log));
        fs::remove(log);
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(ReadFile(file), Document("two"));

        std::vector<std::string> renames;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("rename ", 0) != 0)
                continue;
            const std::string from = lines[i].substr(7, lines[i].find(' ', 7) - 7);
            renames.push_back(lines[i].substr(lines[i].find(' ', 7) + 1));
            bool synced = false;
            for (size_t j = 0; j < i; ++j)
                synced = synced || lines[j] == "fsync " + from;
            EXPECT_TRUE(synced) << from << " was renamed before it was synced";
        }
        ASSERT_EQ(renames.size(), 1u);
        if (!linked) {
            EXPECT_EQ(renames[0], file);
        } else {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "fsync " + file), lines.end())
                << "the copy in place was not synced";
        }
    }
#endif
}

// Rows: a save of a hard-linked file, copying in place, killed right after the copy's first,
// second and fourth block reached the file (of five): it is torn then, and still well-formed, with
// a value of the wrong length. The next load reads the save's journal, a whole text; the next save
// finishes the copy under every name. Only the order of the copy decides the first row: were the
// journal dated after each block, the torn file would be newer than the journal and taken for
// another program's.
TEST(OlvPlistSaving, ACopyCutOffAfterABlockIsFinishedFromItsJournal)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's runtime must be the first library loaded";
#else
    const auto text = [](const std::string& value, const std::string& more) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
               "\t<key>a</key>\n\t<string>"
            + value + "</string>\n\t<key>z</key>\n\t<string>" + std::string(200000, 'z') + "</string>\n"
            + more + "</dict>\n</plist>\n";
    };
    // A shorter text, so that every byte after the value moves.
    const std::string oldValue(120000, 'o');
    const std::string newValue(100000, 'n');
    const std::string before = text(oldValue, "");
    const std::string after = text(newValue, "");
    for (const char* block : { "1", "2", "4" }) {
        SCOPED_TRACE(std::string("killed after block ") + block);
        TempFolder folder;
        const std::string file = folder / "doc.plist";
        const std::string other = folder / "other.plist";
        WriteFile(file, before);
        ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);

        const ProcessResult killed = RunProcess({ "/usr/bin/env", "LD_PRELOAD=" OLV_KILL_ON_WRITE,
            "OLV_KILL_FILE=" + file, std::string("OLV_KILL_AFTER_WRITE=") + block, kOlvPlist, "set", file,
            "a", "string", newValue });
        ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
        const std::string torn = ReadFile(file);
        ASSERT_TRUE(torn != before && torn != after) << "not cut off in the copy";

        const ProcessResult loaded = OlvPlist({ "cat", file });
        EXPECT_EQ(loaded.status, 0) << loaded.err;
        EXPECT_TRUE(loaded.out == after || loaded.out == before) << "a torn text was read";

        ASSERT_EQ(OlvPlist({ "set", file, "b", "string", "later" }).status, 0);
        const std::string saved = ReadFile(file);
        EXPECT_TRUE(saved
            == text(loaded.out == before ? oldValue : newValue, "\t<key>b</key>\n\t<string>later</string>\n"))
            << "the save after it is not whole";
        EXPECT_TRUE(ReadFile(other) == saved) << "the file's other name differs";
        EXPECT_EQ(ListFolder(folder.path()), (std::vector<std::string> { "doc.plist", "other.plist" }));
    }
#endif
}

// Rows: an owner who is not root saves a file of theirs with set-id bits, replaced and copied in
// place: the system clears those bits on any write by such a user, and the save sets them again.
TEST(OlvPlistSaving, AnOwnerKeepsTheSetIdBitsOfTheirFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    constexpr uid_t kNobody = 65534;
    for (const bool linked : { false, true }) {
        for (const mode_t mode : { 04755, 02755, 06700 }) {
            SCOPED_TRACE(std::to_string(mode) + (linked ? " linked" : ""));
            TempFolder folder;
            ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
            const std::string file = folder / "tool.plist";
            WriteFile(file, Document("one"));
            if (linked) {
                ASSERT_EQ(::link(file.c_str(), (folder / "other.plist").c_str()), 0);
            }
            ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chmod(file.c_str(), mode), 0);
            const ProcessResult result = RunProcess({ "/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                "--clear-groups", kOlvPlist, "set", file, "a", "string", "two" });
            ASSERT_EQ(result.status, 0) << result.err;
            struct stat after { };
            ASSERT_EQ(::stat(file.c_str(), &after), 0);
            EXPECT_EQ(after.st_mode & 07777, mode);
            EXPECT_EQ(after.st_uid, kNobody);
            EXPECT_EQ(ReadFile(file), OlvPlist({ "cat", file }).out);
            EXPECT_NE(ReadFile(file).find("two"), std::string::npos);
        }
    }
}

// Rows: -o onto a symbolic link writes the file it names, whether that exists or not, and the
// link stays.
TEST(OlvPlistSaving, OutputOntoALinkFollowsIt)
{
    for (const bool targetExists : { true, false }) {
        SCOPED_TRACE(targetExists ? "existing target" : "dangling link");
        TempFolder folder;
        const std::string source = folder / "source.plist";
        const std::string link = folder / "link.plist";
        fs::create_directory(folder / "sub");
        const std::string target = folder / "sub" / "target.plist";
        WriteFile(source, Document("one"));
        if (targetExists)
            WriteFile(target, "old");
        fs::create_symlink("sub/target.plist", link);

        const ProcessResult result = OlvPlist({ "convert", source, "xml1", "-o", link });
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), "sub/target.plist");
        EXPECT_EQ(ReadFile(target), OlvPlist({ "convert", source, "xml1", "-o", "-" }).out);
        EXPECT_EQ(
            ListFolder(folder.path()), (std::vector<std::string> { "link.plist", "source.plist", "sub" }));
    }
}

// Another program holds the document's lock: the wait is said at once, and ends after the bound
// with nothing written. A wrong bound is wrong usage.
TEST(OlvPlistSaving, AnotherProgramsLockIsWaitedForWithinTheBound)
{
    TempFolder folder;
    const std::string file = folder / "doc.plist";
    WriteFile(file, Document("one"));
    const int holder = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    for (const std::vector<std::string>& command :
        std::vector<std::vector<std::string>> { { "--wait", "0", "set", file, "a", "string", "two" },
            { "--wait", "1", "remove", file, "a" }, { "--wait", "0", "convert", file, "binary1" },
            { "--wait", "0", "-insert", "b", "-bool", "YES", file } }) {
        SCOPED_TRACE(command[2]);
        const ProcessResult result = OlvPlist(command);
        EXPECT_EQ(result.status, 1);
        // olv-plist's own command line names itself; plutil's answers as plutil.
        const std::string name = command[2][0] == '-' ? "" : "olv-plist: ";
        EXPECT_EQ(result.err,
            name + file + ": waiting for another program to finish editing it...\n" + name + file
                + ": another program is still editing it after " + command[1]
                + " s; nothing was changed (--wait SECONDS waits longer)\n");
        EXPECT_EQ(ReadFile(file), Document("one"));
    }
    ::close(holder);
    EXPECT_EQ(OlvPlist({ "--wait", "5", "set", file, "a", "string", "two" }).status, 0);
    EXPECT_EQ(ReadFile(file), Document("two"));
    for (const char* bound : { "", "-1", "ten", "1.5" })
        EXPECT_EQ(OlvPlist({ "--wait", bound, "set", file, "a", "string", "two" }).status, 2) << bound;
}

} // namespace
