// olv-plist as a separate process in the situations where editing a property list used to lose
// data: one test per situation. Permissions are tried as an unprivileged user (root switches to
// nobody for them); what needs root to set up says so and is skipped without it.
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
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
// Must match the ids AsUser passes to setpriv; when the test runs as root, files are given to this
// user.
constexpr uid_t kNobody = 65534;

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                            "<plist version=\"1.0\">\n<dict>\n";

std::string Document(const std::string& entries)
{
    return kHeader + entries + "</dict>\n</plist>\n";
}

const std::string kDocument = Document("\t<key>a</key>\n\t<string>one</string>\n");

// Root passes permission checks, so tests that need a refusal run the tool through AsUser.
bool Root()
{
    return geteuid() == 0;
}

// olv-plist with `args`, as nobody when the test runs as root, else as the caller.
ProcessResult AsUser(const std::vector<std::string>& args)
{
    std::vector<std::string> argv;
    if (Root())
        argv = { "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" };
    argv.push_back(kOlvPlist);
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

// Runs the tool as the caller, root included, for tests where permissions do not decide the
// outcome.
ProcessResult OlvPlist(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = { kOlvPlist };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

// A folder the user of AsUser may write: the temporary folder made open to all.
class SharedFolder : public TempFolder {
public:
    // 01777 lets any user create files here while the sticky bit keeps users from removing others'
    // files, so a refusal below comes from the file's own mode.
    SharedFolder() { chmod(path().c_str(), 01777); }
};

// Runs a Python snippet with args in sys.argv. A nonzero status is recorded as a failure here and
// is also returned, so callers may assert on it.
int Python(const std::string& script, const std::vector<std::string>& args)
{
    std::vector<std::string> argv = { "/usr/bin/env", "python3", "-c", script };
    argv.insert(argv.end(), args.begin(), args.end());
    const ProcessResult result = RunProcess(argv);
    if (result.status != 0)
        ADD_FAILURE() << result.out << result.err;
    return result.status;
}

// Row: a file made read-only (0444) by its owner.
TEST(OlvPlistSafety, AFileItsOwnerMadeReadOnlyIsNotReplaced)
{
    SharedFolder folder;
    const std::string file = folder / "prefs.plist";
    WriteFile(file, kDocument);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // As root the file is given to kNobody, so the user who edits it is the owner who made it
    // read-only; otherwise the caller owns it already.
    if (Root()) {
        ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    }

    // Each of set, remove and rename must fail when opening for saving, keep the text as it was
    // and leave no other file in the folder.
    for (const std::vector<std::string>& edit : std::vector<std::vector<std::string>> {
             { "set", file, "a", "string", "two" }, { "remove", file, "a" }, { "rename", file, "a", "b" } }) {
        const ProcessResult result = AsUser(edit);
        EXPECT_EQ(result.status, 1) << edit[0];
        EXPECT_EQ(result.err, "olv-plist: Could not open file for saving: " + file + ": Permission denied\n");
        EXPECT_EQ(ReadFile(file), kDocument);
        EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "prefs.plist" });
    }
    EXPECT_EQ(AsUser({ "get", file, "a" }).out, "one\n") << "reading needs no write permission";
}

// Row: keys that differ only in letter case.
TEST(OlvPlistSafety, KeysThatDifferOnlyInLetterCaseAreAllKept)
{
    TempFolder folder;
    const std::string file = folder / "case.plist";
    WriteFile(file,
        Document("\t<key>Name</key>\n\t<string>first</string>\n\t<key>name</key>\n\t<string>second</string>\n"
                 "\t<key>NAME</key>\n\t<string>third</string>\n"));

    // 'name' matches the second entry exactly; 'nAmE' matches no spelling, so the first entry in
    // document order, 'Name', answers.
    EXPECT_EQ(OlvPlist({ "get", file, "name" }).out, "second\n") << "the exact spelling first";
    EXPECT_EQ(OlvPlist({ "get", file, "nAmE" }).out, "first\n") << "else the first spelling";
    // 'NAME' matches the third entry exactly. 'nAME' matches none, so its set goes to 'Name'; no
    // entry is added or removed.
    ProcessResult result = OlvPlist({ "set", file, "NAME", "string", "changed" });
    ASSERT_EQ(result.status, 0) << result.err;
    result = OlvPlist({ "set", file, "nAME", "string", "first changed" });
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(file),
        Document("\t<key>Name</key>\n\t<string>first "
                 "changed</string>\n\t<key>name</key>\n\t<string>second</string>\n"
                 "\t<key>NAME</key>\n\t<string>changed</string>\n"));
}

// Row: a file cut short. What was read is printed with a warning; nothing is saved.
TEST(OlvPlistSafety, AFileCutShortIsReadWithAWarningAndNeverSaved)
{
    TempFolder folder;
    const std::string file = folder / "cut.plist";
    const std::string whole
        = Document("\t<key>a</key>\n\t<string>one</string>\n\t<key>list</key>\n\t<array>\n"
                   "\t\t<string>x</string>\n\t\t<string>y</string>\n\t</array>\n");
    // The text stops just before the second array element, leaving array, dict and plist open; its
    // ninth line, holding <string>x</string>, is its last.
    const std::string cut = whole.substr(0, whole.find("\t\t<string>y"));
    WriteFile(file, cut);
    const std::string why
        = file + " ends early: its text stops at line 9 inside an element that is never closed";

    // get prints the value it could read yet exits 1, with the warning on standard error.
    ProcessResult result = OlvPlist({ "get", file, "a" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "one\n");
    EXPECT_EQ(result.err, "olv-plist: warning: " + why + "\n");
    // cat prints what was read with the open array, dict and plist closed, and still exits 1.
    result = OlvPlist({ "cat", file });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, whole.substr(0, whole.find("\t\t<string>y")) + "\t</array>\n</dict>\n</plist>\n");

    // Both edits are refused, and the file keeps its cut text byte for byte.
    for (const std::vector<std::string>& edit : std::vector<std::vector<std::string>> {
             { "set", file, "a", "string", "two" }, { "remove", file, "list" } }) {
        result = OlvPlist(edit);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "olv-plist: Not saved, as saving would lose what was not read: " + why + "\n");
        EXPECT_EQ(ReadFile(file), cut);
    }
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "cut.plist" });
}

// Row: eight editors at once, 25 keys each: every update is kept.
TEST(OlvPlistSafety, ConcurrentEditorsFollowOneAnother)
{
    // Eight shells each set 25 keys with one process per key, so 200 saves race on one file.
    constexpr int kEditors = 8;
    constexpr int kKeys = 25;
    TempFolder folder;
    const std::string file = folder / "shared.plist";
    WriteFile(file, kDocument);
    std::vector<int> statuses(kEditors, -1);
    std::vector<std::thread> editors;
    for (int e = 0; e < kEditors; ++e) {
        // Each thread runs one shell whose loop sets keys e<editor>-1 to e<editor>-25, with the
        // editor number passed as $2. The loop stops with status 1 at the first failed set.
        editors.emplace_back([&, e] {
            statuses[e] = RunProcess(
                { "/bin/sh", "-c",
                    "i=0; while [ $i -lt " + std::to_string(kKeys)
                        + " ]; do i=$((i+1)); \"$0\" set \"$1\" \"e$2-$i\" integer $i || exit 1; done",
                    kOlvPlist, file, std::to_string(e) })
                              .status;
        });
    }
    for (std::thread& editor : editors)
        editor.join();
    for (int e = 0; e < kEditors; ++e)
        EXPECT_EQ(statuses[e], 0) << "editor " << e;
    const std::string text = ReadFile(file);
    // Counts the keys found in the final text; a lost update would leave the count below 8 × 25 =
    // 200.
    int kept = 0;
    for (int e = 0; e < kEditors; ++e) {
        for (int i = 1; i <= kKeys; ++i)
            kept += text.find("<key>e" + std::to_string(e) + "-" + std::to_string(i) + "</key>")
                != std::string::npos;
    }
    EXPECT_EQ(kept, kEditors * kKeys);
    // Nothing but the document is left in the folder after all the saves.
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "shared.plist" });
}

// Rows: a binary document whose values an XML round trip would change, on a machine without
// plutil.
TEST(OlvPlistSafety, BinaryDocumentsAreEditedExactlyWithoutPlutil)
{
    TempFolder folder;
    const std::string file = folder / "exact.plist";
    // Values an XML round trip would change: carriage returns, a negative zero, dates before the
    // year 1000, integers at the ends of the 64-bit ranges, raw bytes and keys that differ in
    // case.
    const std::string tree
        = "import plistlib, datetime, sys, math, struct\n"
          "tree = {'cr': 'a\\rb\\r\\n', 'zero': -0.0, 'old': datetime.datetime(999, 12, 31, 23, 59, 59),\n"
          "        'older': datetime.datetime(1, 1, 1), 'big': 2**64 - 1, 'small': -2**63,\n"
          "        'data': bytes(range(256)), 'Key': 1, 'key': 2}\n";
    ASSERT_EQ(Python(tree
                      + "open(sys.argv[1], 'wb').write(plistlib.dumps(tree, fmt=plistlib.FMT_BINARY, "
                        "sort_keys=False))",
                  { file }),
        0);
    // PATH is saved, pointed at a folder that does not exist for both runs, and restored before
    // any assertion, because a failing ASSERT would return with PATH still changed.
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    setenv("PATH", "/nonexistent", 1); // no plutil anywhere, for olv-plist too
    ProcessResult get = OlvPlist({ "get", file, "old" });
    ProcessResult set = OlvPlist({ "set", file, "added", "string", "x" });
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(get.status, 0) << get.err;
    // A year below 1000 is printed with four digits, padded with a leading zero.
    EXPECT_EQ(get.out, "0999-12-31T23:59:59Z\n");
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(ReadFile(file).substr(0, 8), "bplist00");
    // The tree is built again, the added key is removed and the rest is compared in order, which
    // sort_keys=False kept. The sign of zero is checked separately because -0.0 equals 0.0.
    EXPECT_EQ(Python(tree
                      + "saved = plistlib.load(open(sys.argv[1], 'rb'))\n"
                        "assert saved.pop('added') == 'x'\n"
                        "assert list(saved.items()) == list(tree.items()), saved\n"
                        "assert math.copysign(1, saved['zero']) == -1\n",
                  { file }),
        0);
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "exact.plist" });
}

// A binary document in a folder the user may not write is read all the same (no copy needs to be
// made beside it), and a file of the user's named "NAME temp" is never touched.
TEST(OlvPlistSafety, ABinaryDocumentInAFolderTheUserMayNotWriteIsRead)
{
    TempFolder folder;
    const std::string file = folder / "prefs.plist";
    ASSERT_EQ(Python("import plistlib, sys\n"
                     "open(sys.argv[1], 'wb').write(plistlib.dumps({'Name': 'x'}, fmt=plistlib.FMT_BINARY))",
                  { file }),
        0);
    // A file of the user's named after the document plus ' temp'; the end of the test checks that
    // it still says 'mine'.
    WriteFile(folder / "prefs.plist temp", "mine");
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    // 0555 takes write permission off the folder, so no file can be made beside the document. As
    // root, AsUser reads as kNobody, whom the folder also refuses.
    ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
    const ProcessResult get = AsUser({ "get", file, "Name" });
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "x\n");

    // Write permission is given back before the set, which runs as the caller.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    const ProcessResult set = OlvPlist({ "set", file, "Name", "string", "y" });
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(OlvPlist({ "get", file, "Name" }).out, "y\n");
    EXPECT_EQ(ReadFile(folder / "prefs.plist temp"), "mine");
    EXPECT_EQ(ListFolder(folder.path()), (std::vector<std::string> { "prefs.plist", "prefs.plist temp" }));
}

// Row: a named pipe or a device given as the file is refused at once; running out of memory ends
// with a message and writes nothing.
TEST(OlvPlistSafety, OnlyRegularFilesAreReadAndOutOfMemoryIsReported)
{
    TempFolder folder;
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        { fifo, "Is a named pipe, not a regular file" },
        { "/dev/zero", "Is a device, not a regular file" },
        { folder.path(), "Is a directory" },
    };
    for (const auto& [file, why] : cases) {
        for (const char* command : { "get", "set" }) {
            // Opening a named pipe for reading with no writer blocks, and /dev/zero never ends.
            // timeout bounds each run, and its own status on expiry is 124, not the expected 1.
            std::vector<std::string> argv = { "/usr/bin/timeout", "20", kOlvPlist, command, file, "k" };
            // set takes a type and a value after the key; get ends at the key.
            if (std::string(command) == "set")
                argv.insert(argv.end(), { "string", "v" });
            const ProcessResult result = RunProcess(argv);
            EXPECT_EQ(result.status, 1) << file;
            EXPECT_EQ(result.err, "olv-plist: " + file + ": " + why + "\n");
        }
    }
    // No refused run made any file.
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "pipe" });

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized program cannot run within a small address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitized program cannot run within a small address space";
#endif
#endif
    const std::string big = folder / "big.plist";
    // 64 << 20 is 67108864 'x' characters (64 MiB), more than the 50000 KiB, about 49 MiB, that
    // ulimit -v allows the process below.
    const std::string text
        = Document("\t<key>k</key>\n\t<string>" + std::string(64 << 20, 'x') + "</string>\n");
    WriteFile(big, text);
    // 50 MB of address space: the program runs, the document does not fit.
    const ProcessResult result = RunProcess(
        { "/bin/sh", "-c", "ulimit -v 50000; exec \"$0\" set \"$1\" k string v", kOlvPlist, big });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "olv-plist: out of memory\n");
    // EXPECT_TRUE on == keeps gtest from printing two 64 MiB strings when they differ.
    EXPECT_TRUE(ReadFile(big) == text) << "the document changed";
    EXPECT_EQ(ListFolder(folder.path()), (std::vector<std::string> { "big.plist", "pipe" }));
}

// Row: a file with a second hard link: both names see the new content.
TEST(OlvPlistSafety, EveryHardLinkSeesTheSavedContent)
{
    TempFolder folder;
    const std::string file = folder / "a.plist";
    const std::string link = folder / "b.plist";
    WriteFile(file, kDocument);
    // A second name for the same inode; the edit goes through this second name.
    ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
    struct stat before { };
    stat(file.c_str(), &before);

    const ProcessResult result = OlvPlist({ "set", link, "a", "string", "two" });
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string expected = Document("\t<key>a</key>\n\t<string>two</string>\n");
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_EQ(ReadFile(link), expected);
    struct stat after { };
    stat(file.c_str(), &after);
    // The same inode and two links mean the new text was written into the existing file rather
    // than into a new file put in its place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ListFolder(folder.path()), (std::vector<std::string> { "a.plist", "b.plist" }));
}

std::string Attribute(const std::string& file, const char* name)
{
    char value[256];
    const ssize_t n = getxattr(file.c_str(), name, value, sizeof value);
    return n < 0 ? "<none>" : std::string(value, static_cast<size_t>(n));
}

// Row: a file of another user edited as root keeps its owner; every extended attribute and the
// access control list stay.
TEST(OlvPlistSafety, OwnerAttributesAndAccessListStay)
{
    TempFolder folder;
    const std::string file = folder / "theirs.plist";
    WriteFile(file, kDocument);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    // As root the file goes to kNobody, so root edits a file owned by another user.
    if (Root()) {
        ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    }
    // user::rw- user:nobody:r-- group::r-- mask::r-- other::---
    std::string acl = { 2, 0, 0, 0 };
    // After the 4-byte header, five entries are appended, each as a 16-bit tag, a 16-bit
    // permission and a 32-bit id in host byte order: 8 bytes each, 44 bytes in all.
    for (auto [tag, perm, id] : { std::tuple<uint16_t, uint16_t, uint32_t> { 1, 6, ~0u }, { 2, 4, kNobody },
             { 4, 4, ~0u }, { 0x10, 4, ~0u }, { 0x20, 0, ~0u } }) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        acl.append(reinterpret_cast<const char*>(&id), 4);
    }
    const std::vector<std::pair<const char*, std::string>> attributes = {
        { "user.mac.type", "TEXT" },
        { "user.mac.creator", "ttxt" },
        { "user.mac.invisible", "1" },
        { "user.other", std::string("any\0bytes", 9) },
        { "system.posix_acl_access", acl },
    };
    for (const auto& [name, value] : attributes) {
        // Any attribute the file system refuses skips the whole test before the edit is run.
        if (setxattr(file.c_str(), name, value.data(), value.size(), 0) != 0)
            GTEST_SKIP() << "this file system keeps no " << name;
    }
    struct stat before { };
    stat(file.c_str(), &before);

    const ProcessResult result = OlvPlist({ "set", file, "a", "string", "two" });
    ASSERT_EQ(result.status, 0) << result.err;
    struct stat after { };
    stat(file.c_str(), &after);
    // Unlike the hard-link case, this save puts a new file in place, so owner, group, mode and
    // attributes are checked for having been carried over.
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a new file";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    for (const auto& [name, value] : attributes)
        EXPECT_EQ(Attribute(file, name), value) << name;
    EXPECT_EQ(ReadFile(file), Document("\t<key>a</key>\n\t<string>two</string>\n"));
    // Without root the chown above was skipped and the caller owned the file anyway; the skip
    // records that after all the other checks ran.
    if (!Root())
        GTEST_SKIP() << "keeping another user's ownership needs root; the rest was checked";
}

// Row: temporary files that killed saves left: the next save removes its own, and no one else's.
TEST(OlvPlistSafety, TheNextSaveClearsWhatDeadSavesLeft)
{
    TempFolder folder;
    const std::string file = folder / "doc.plist";
    WriteFile(file, kDocument);
    // A process that has ended, and one that lives (this one's parent).
    const ProcessResult ended = RunProcess({ "/bin/sh", "-c", "echo $$" });
    // The id of the shell that printed it and exited, without echo's trailing newline.
    const std::string dead = ended.out.substr(0, ended.out.size() - 1);
    const std::string alive = std::to_string(getppid());
    // Files named for this document, the ended process and a ten-character tail; each is 1 MiB.
    const std::vector<std::string> debris
        = { ".doc.plist.olv-" + dead + "-0123456789", ".doc.plist.olv-" + dead + "-abcdefghij" };
    // Each name differs from the debris in one part: a living process, the ' temp' form, a process
    // part that is not a number, or another document. Each must keep its text.
    const std::vector<std::string> kept = { ".doc.plist.olv-" + alive + "-0123456789", "doc.plist temp",
        ".doc.plist.olv-x-0123456789", ".other.plist.olv-" + dead + "-0123456789" };
    for (const std::string& name : debris)
        WriteFile(folder / name, std::string(1 << 20, 'x'));
    for (const std::string& name : kept)
        WriteFile(folder / name, "mine");

    const ProcessResult result = OlvPlist({ "set", file, "a", "string", "two" });
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> expected = kept;
    expected.push_back("doc.plist");
    // The expected names are sorted so that the comparison does not depend on the order of kept.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListFolder(folder.path()), expected);
    for (const std::string& name : kept)
        EXPECT_EQ(ReadFile(folder / name), "mine");
}

// Row: a document nested deeper than 512 levels.
TEST(OlvPlistSafety, ADocumentNestedTooDeepIsNeverSaved)
{
    TempFolder folder;
    const std::string file = folder / "deep.plist";
    std::string entries = "\t<key>deep</key>\n";
    // 600 nested arrays, 88 past the 512 limit, with a key after them that get must still reach.
    for (int i = 0; i < 600; ++i)
        entries += "<array>\n";
    entries += "<string>bottom</string>\n";
    for (int i = 0; i < 600; ++i)
        entries += "</array>\n";
    entries += "\t<key>after</key>\n\t<true/>\n";
    const std::string text = Document(entries);
    WriteFile(file, text);
    const std::string why
        = file + " nests containers deeper than 512 levels at line 517; what lies deeper was not read";

    ProcessResult result = OlvPlist({ "get", file, "after" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "true\n");
    EXPECT_EQ(result.err, "olv-plist: warning: " + why + "\n");
    // The set is refused and the file is kept as it was, as for a file cut short.
    result = OlvPlist({ "set", file, "after", "boolean", "false" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "olv-plist: Not saved, as saving would lose what was not read: " + why + "\n");
    EXPECT_EQ(ReadFile(file), text);
}

// Row: a directory, or a file the user may not read: the message says why.
TEST(OlvPlistSafety, AFileThatCannotBeReadIsNamedWithTheReason)
{
    SharedFolder folder;
    const std::string secret = folder / "secret.plist";
    WriteFile(secret, kDocument);
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    // As the caller, mode 0 removes even the owner's read permission. As root the file stays 0600
    // and root's, and AsUser reads it as kNobody.
    if (!Root()) {
        ASSERT_EQ(chmod(secret.c_str(), 0), 0);
    }
    // An empty reason selects the other message form, '<path> does not exist', for the path inside
    // a missing folder.
    const std::pair<std::string, std::string> cases[] = {
        { folder.path(), "Is a directory" },
        { secret, "Permission denied" },
        { folder / "missing/x.plist", "" },
    };
    for (const auto& [file, why] : cases) {
        // find needs a search term; the other three commands take only the file.
        for (const char* command : { "cat", "json", "dump", "find" }) {
            std::vector<std::string> args = { command, file };
            if (std::string(command) == "find")
                args.push_back("x");
            const ProcessResult result = AsUser(args);
            EXPECT_EQ(result.status, 1) << command << " " << file;
            EXPECT_EQ(result.err,
                "olv-plist: " + (why.empty() ? file + " does not exist\n" : file + ": " + why + "\n"))
                << command;
            EXPECT_EQ(result.out, "");
        }
    }
}

// olv-plist set and rename refuse text other programs could not read back.
TEST(OlvPlistSafety, SetAndRenameRefuseTextXmlCannotCarry)
{
    TempFolder folder;
    const std::string file = folder / "doc.plist";
    WriteFile(file, kDocument);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "a", "string", "bell\a" }, "The value holds U+0007" },
        { { "a", "string", "\xEF\xBF\xBE" }, "The value holds U+FFFE" },
        { { "a", "string", "cut \xE6\x97" }, "The value holds bytes that are not UTF-8" },
        { { "k\x01", "string", "x" }, "The key holds U+0001" },
        { { "rename", "a", "b\x1f" }, "The key holds U+001F" },
    };
    for (const auto& [args, message] : cases) {
        // A case led by 'rename' becomes a rename command without that word; any other case
        // becomes a set of key, type and value.
        std::vector<std::string> argv = { args[0] == "rename" ? "rename" : "set", file };
        argv.insert(argv.end(), args.begin() + (args[0] == "rename" ? 1 : 0), args.end());
        const ProcessResult result = OlvPlist(argv);
        // Refused text is a usage error, status 2, and only the first line of the message is
        // compared.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
            "olv-plist: " + message
                + ", which XML 1.0 does not allow: other programs could not read the file");
        EXPECT_EQ(ReadFile(file), kDocument);
    }
    // Tab, CR and LF are the control characters XML 1.0 allows; é and the emoji are allowed as
    // well, so this set succeeds.
    const ProcessResult allowed = OlvPlist({ "set", file, "a", "string", "tab\tCR\rLF\n é 😀" });
    EXPECT_EQ(allowed.status, 0) << allowed.err;
}

} // namespace
