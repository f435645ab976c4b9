// Documents bound to files: loading, the header lines, saving whole or not at all, binary
// documents through plutil, and invisible saving.
#include "base/exceptions.h"
#include "olvander/plist/plist.h"
#include "platform/file_codes.h"
#include "recording_file_marks.h"
#include "tests/support/temp_folder.h"
#include "tree_json.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace olv {
namespace {

namespace fs = std::filesystem;
using test::ReadTextFile;
using test::TempFolder;

void WriteFile(const fs::path& file, const std::string& text)
{
    // Binary mode writes the text byte for byte, with no newline translation. The stream closes
    // and flushes when `out` leaves scope, before any caller reads the file.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Splits on '\n' and keeps only lines that end in one: "a\nb\n" gives {"a", "b"}, while "a\nb"
// gives {"a"}. So the count of lines is the count of newlines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Counts the entries directly in `folder`, hidden ones included, without descending into
// subfolders. The tests use it to see that no temporary, journal or copy file is left beside the
// document.
size_t FilesIn(const fs::path& folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++n;
    return n;
}

// Holds a declaration, a doctype, a comment and an escaped ampersand. A byte-for-byte round trip
// of it shows that the header lines, the comment and entity escaping all survive.
const std::string kAppleFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<!-- kept as it is -->\n"
                               "<plist version=\"1.0\">\n<dict>\n"
                               "\t<key>Name</key>\n\t<string>a &amp; b</string>\n"
                               "\t<key>Count</key>\n\t<integer>3</integer>\n"
                               "</dict>\n</plist>\n";

TEST(Document, AMissingFileStartsEmptyAndSavesSixLines)
{
    TempFolder folder;
    fs::path file = folder / "new.plist";
    plist doc(file);
    EXPECT_TRUE(doc.error());
    EXPECT_EQ(doc.errorMessage(), file.string() + " does not exist");
    EXPECT_EQ(doc.headers(), plist::DefaultHeaders());
    EXPECT_EQ(doc.savePath(), file);
    EXPECT_FALSE(doc.isBinary());

    // With an empty root, the save writes the four default header lines, then "</dict>" and
    // "</plist>": six lines.
    doc.Save();
    std::vector<std::string> lines = Lines(ReadTextFile(file));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), plist::DefaultHeaders());
    EXPECT_EQ(lines[4], "</dict>");
    EXPECT_EQ(lines[5], "</plist>");
    EXPECT_EQ(doc.errorMessage(), file.string() + " does not exist") << "saving does not clear the error";

    // Asking for a missing key with a default adds that key to the tree. The next save therefore
    // has two more lines, the key and "<false/>", between the header and "</dict>".
    doc.root().GetBoolean("DontShowWarningToReadWebsite", false);
    doc.Save();
    lines = Lines(ReadTextFile(file));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4], "\t<key>DontShowWarningToReadWebsite</key>");
    EXPECT_EQ(lines[5], "\t<false/>");
}

TEST(Document, HeaderLinesAndEntriesSurviveASave)
{
    TempFolder folder;
    fs::path file = folder / "apple.plist";
    WriteFile(file, kAppleFile);
    plist doc(file);
    EXPECT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_EQ(doc.root().GetString("name"), "a & b");
    doc.Save();
    EXPECT_EQ(ReadTextFile(file), kAppleFile);
}

TEST(Document, TheAlternativeIsReadWhenTheFileIsMissing)
{
    TempFolder folder;
    WriteFile(folder / "defaults.plist", kAppleFile);
    // The document reads the second path when the first is missing, but saves to the first. The
    // second file stays untouched.
    plist doc(folder / "mine.plist", folder / "defaults.plist");
    EXPECT_FALSE(doc.error());
    EXPECT_EQ(doc.root().GetInteger("Count"), 3);
    doc.root().SetInteger("Count", 4);
    doc.Save();
    EXPECT_NE(ReadTextFile(folder / "mine.plist").find("<integer>4</integer>"), std::string::npos);
    EXPECT_EQ(ReadTextFile(folder / "defaults.plist"), kAppleFile);

    // With neither file present, the error names only the first path.
    plist neither(folder / "a.plist", folder / "b.plist");
    EXPECT_EQ(neither.errorMessage(), (folder / "a.plist").string() + " does not exist");
}

TEST(Document, AnArrayAtTheTopIsReadEditedAndWrittenBackAsAnArray)
{
    TempFolder folder;
    const fs::path file = folder / "list.plist";
    const std::string header
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept -->\n<plist version=\"1.0\">\n";
    WriteFile(file,
        header
            + "<array>\n\t<string>a</string>\n\t<dict>\n\t\t<key>k</key>\n\t\t<integer>1</integer>\n"
              "\t</dict>\n</array>\n</plist>\n");
    plist doc(file);
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    ASSERT_TRUE(doc.root().isArray());
    // The root's opening tag is kept as the last header line, "<array>" here, so the written text
    // opens the root as it was read.
    EXPECT_EQ(doc.headers().back(), "<array>");
    doc.root().index(1)->SetInteger("k", 2);
    doc.root().AppendString("b");
    doc.Save();
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    // Each level of nesting is one tab, and the appended string goes after the dict, before
    // "</array>".
    EXPECT_EQ(ReadTextFile(file),
        header
            + "<array>\n\t<string>a</string>\n\t<dict>\n\t\t<key>k</key>\n\t\t<integer>2</integer>\n"
              "\t</dict>\n\t<string>b</string>\n</array>\n</plist>\n");

    // An empty array at the top stays one; a new document still starts as a dict.
    WriteFile(file, "<plist version=\"1.0\"><array/></plist>");
    plist empty(file);
    ASSERT_FALSE(empty.error()) << empty.errorMessage();
    EXPECT_TRUE(empty.root().isArray());
    // The self-closing "<array/>" is written back as an opening and a closing tag, each on a line
    // of its own.
    EXPECT_NE(empty.ToText().find("<array>\n</array>\n</plist>\n"), std::string::npos);
    plist fresh(folder / "new.plist");
    EXPECT_FALSE(fresh.root().isArray());
}

TEST(Document, ACallerThatKeepsADictTreatsAnArrayAtTheTopAsNoPlist)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.plist";
    const std::string list = "<plist version=\"1.0\"><array><string>x</string></array></plist>\n";
    WriteFile(file, list);
    plist doc(file);
    // Called after loading, it turns an array root into the "Not a plist file" error and leaves an
    // empty dict root in its place.
    doc.RequireDictRoot();
    EXPECT_EQ(doc.errorMessage(), "Not a plist file");
    EXPECT_FALSE(doc.root().isArray());
    EXPECT_EQ(doc.root().count(), 0);
    doc.root().SetBoolean("k", true);
    doc.Save();
    // The save writes the dict over the file and keeps the text that was read beside it, under the
    // file's name with ".unreadable" added.
    EXPECT_EQ(ReadTextFile(folder / "prefs.plist.unreadable"), list);
    plist back(file);
    EXPECT_TRUE(back.root().GetBoolean("k", false));
}

TEST(Document, ANonPlistIsReplacedByAWellFormedDocumentAndItsTextKeptBesideIt)
{
    TempFolder folder;
    fs::path file = folder / "junk.plist";
    const std::string junk = "<plist><string>x</string></plist>\nnotes\n";
    WriteFile(file, junk);
    plist doc(file);
    EXPECT_EQ(doc.errorMessage(), "Not a plist file");
    doc.root().SetBoolean("k", true);
    // The save replaces the refused text with a whole document, which `back` then reads without
    // error.
    doc.Save();
    plist back(file);
    EXPECT_FALSE(back.error()) << back.errorMessage();
    EXPECT_TRUE(back.root().GetBoolean("k", false));
    EXPECT_EQ(ReadTextFile(folder / "junk.plist.unreadable"), junk);

    // Only the text that was read is kept: a later save leaves the copy alone.
    WriteFile(folder / "junk.plist.unreadable", "mine");
    doc.Save();
    EXPECT_EQ(ReadTextFile(folder / "junk.plist.unreadable"), "mine");
}

TEST(Document, AFileThatCannotBeReadRaisesWithTheReason)
{
    TempFolder folder;
    fs::create_directory(folder / "folder.plist");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const std::pair<fs::path, std::string> cases[] = {
        { folder / "folder.plist", "Is a directory" },
        { folder / "pipe", "Is a named pipe, not a regular file" }, // refused before any open waits
        { "/dev/null", "Is a device, not a regular file" },
        { folder / "folder.plist" / "x" / "y.plist", "" }, // a missing file is no failure to read
    };
    // A case with a reason must throw; if the constructor returns instead, the expectation of an
    // empty `why` fails for that case. The last case lies under a directory, so its path does not
    // exist and yields the ordinary error.
    for (const auto& [file, why] : cases) {
        try {
            plist doc(file);
            EXPECT_EQ(why, "") << file;
            EXPECT_EQ(doc.errorMessage(), file.string() + " does not exist");
        } catch (const NilObjectException& e) {
            EXPECT_EQ(e.what(), file.string() + ": " + why);
        }
    }
}

TEST(Document, AFileThatChangedWhileItWasReadIsNeverSaved)
{
    // A file of the proc file system tells size 0 and holds more: its size moved while it was read.
    plist doc(fs::path("/proc/self/status"));
    EXPECT_EQ(doc.incomplete(), plist::Incomplete::ChangedWhileRead);
    // rfind with a start of 0 matches only at the front, so this checks that the message begins
    // with the given text. The line number after it depends on the running process.
    EXPECT_EQ(doc.incompleteMessage().rfind(
                  "/proc/self/status changed while it was read; what was read stops at line ", 0),
        0u)
        << doc.incompleteMessage();
    // The save refuses before writing, and its error carries the incomplete message whole.
    doc.Save();
    EXPECT_EQ(
        doc.errorMessage(), "Not saved, as saving would lose what was not read: " + doc.incompleteMessage());
}

TEST(Document, AnIncompleteDocumentIsNeverSaved)
{
    TempFolder folder;
    fs::path file = folder / "cut.plist";
    const std::string cut = kAppleFile.substr(0, kAppleFile.find("\t<key>Count"));
    WriteFile(file, cut);
    plist doc(file);
    EXPECT_FALSE(doc.error()) << "reading records no error";
    EXPECT_EQ(doc.incomplete(), plist::Incomplete::EndsEarly);
    EXPECT_EQ(doc.root().GetString("Name"), "a & b");
    doc.root().SetString("Name", "changed");
    doc.Save();
    EXPECT_TRUE(doc.error());
    EXPECT_EQ(doc.errorMessage(),
        "Not saved, as saving would lose what was not read: " + file.string()
            + " ends early: its text stops at line 7 inside an element that is never closed");
    EXPECT_EQ(ReadTextFile(file), cut);
    // Only the cut file is in the folder: the refused save leaves no temporary file.
    EXPECT_EQ(FilesIn(folder.path()), 1u);
}

TEST(Document, AFailedSaveLeavesTheOldFileWhole)
{
    TempFolder folder;
    fs::path file = folder / "keep.plist";
    WriteFile(file, kAppleFile);
    plist doc(file);
    // Twenty thousand entries of at least forty bytes each make a document far above the 64 KiB
    // limit set below.
    for (int i = 0; i < 20000; ++i)
        doc.root().SetString("padding" + std::to_string(i), std::string(40, 'x'));

    // A file-size limit makes every write past it fail, as a full disk does.
    struct rlimit old { };
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead, and the save can report it.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    doc.Save();
    // The limit is restored before the handler, so no later write runs under the small limit with
    // the signal's default action.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(doc.error());
    // The size limit yields the same message as the missing folder below.
    EXPECT_EQ(doc.errorMessage(), "Could not open file for saving");
    EXPECT_EQ(ReadTextFile(file), kAppleFile);
    EXPECT_EQ(FilesIn(folder.path()), 1u) << "no partial file is left behind";

    plist nowhere(folder / "no such folder" / "x.plist");
    nowhere.Save();
    EXPECT_EQ(nowhere.errorMessage(), "Could not open file for saving");
}

TEST(Document, SavingKeepsPermissionsCodesAndLinks)
{
    TempFolder folder;
    fs::path file = folder / "target.plist";
    WriteFile(file, kAppleFile);
    ::chmod(file.c_str(), 0640);
    // Setting codes may fail where the file system keeps none, so the checks on them run only if
    // it succeeded.
    bool codes = platform::SetFileCodes(file, { "TEXT", "ttxt" });
    fs::create_symlink("target.plist", folder / "link.plist");

    // Loading and saving through the symlink writes into its target: the link stays a link, and
    // the target keeps mode 0640.
    plist doc(folder / "link.plist");
    doc.root().SetInteger("Count", 9);
    doc.Save();
    EXPECT_TRUE(fs::is_symlink(folder / "link.plist"));
    EXPECT_NE(ReadTextFile(file).find("<integer>9</integer>"), std::string::npos);
    struct stat info { };
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (codes) {
        auto kept = platform::GetFileCodes(file);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->type, "TEXT");
        EXPECT_EQ(kept->creator, "ttxt");
    }
}

// A save of a hard-linked file cut off while it copied its new text in: the journal beside it is
// what the next load reads, and what the next save finishes putting in place.
TEST(Document, AJournalLeftByADeadSaveIsReadAndFinished)
{
    TempFolder folder;
    const fs::path file = folder / "linked.plist";
    WriteFile(file, kAppleFile);
    ASSERT_EQ(::link(file.c_str(), (folder / "other name").c_str()), 0);
    // A child that exits at once and is reaped leaves a pid that names no running process. A
    // journal named with that pid therefore looks like the work of a dead save.
    pid_t dead = ::fork();
    if (dead == 0)
        _exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string newer = kAppleFile.substr(0, kAppleFile.find("</dict>"))
        + "\t<key>New</key>\n\t<true/>\n</dict>\n</plist>\n";
    // The journal sits beside the file, hidden by its leading dot, and is named after the file,
    // the dead pid and a number.
    const fs::path journal = folder / (".linked.plist.olv-" + std::to_string(dead) + "-0123456789.journal");
    WriteFile(journal, newer);
    WriteFile(file, kAppleFile.substr(0, 40)); // torn by the cut-off copy

    // With the file torn, the load reads the journal instead: nothing is incomplete, and the "New"
    // entry is present.
    plist doc(file);
    EXPECT_EQ(doc.incomplete(), plist::Incomplete::No);
    EXPECT_TRUE(doc.root().GetBoolean("New", false));
    doc.root().SetInteger("Count", 4);
    doc.Save();
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_FALSE(fs::exists(journal));
    // After the save, only the two hard links remain and the journal is gone. Both names read the
    // same text, so the new text went into the shared file rather than under one name only.
    EXPECT_EQ(FilesIn(folder.path()), 2u);
    EXPECT_EQ(ReadTextFile(folder / "other name"), ReadTextFile(file));
    EXPECT_NE(ReadTextFile(file).find("<key>New</key>"), std::string::npos);
    EXPECT_NE(ReadTextFile(file).find("<integer>4</integer>"), std::string::npos);
}

TEST(Document, SaveAsInvisibleMarksTheFile)
{
    TempFolder folder;
    fs::path file = folder / "hidden.plist";
    plist doc(file);
    test::RecordingFileMarks marks;
    // The path given here is not where the document saves: its own file is written, and
    // "ignored.plist" never appears.
    doc.SaveAsInvisible(marks, folder / "ignored.plist");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder / "ignored.plist"));
    doc.SaveAsInvisible(marks, file, true);
    // Each save asks once to mark its file invisible, and the file already existed each time it
    // was asked.
    EXPECT_EQ(marks.asked, std::vector<std::string>(2, "invisible " + file.string() + " on"));
    EXPECT_EQ(marks.existed, std::vector<bool>(2, true));

    // A save that fails marks nothing.
    plist nowhere;
    // A document made with no path cannot save, and its failed save adds no mark to `marks`.
    nowhere.SaveAsInvisible(marks, file);
    EXPECT_TRUE(nowhere.error());
    EXPECT_EQ(marks.asked.size(), 2u);
}

} // namespace
} // namespace olv
