// olv-plist started as PlistBuddy (a link under that name): Print's layout for every type, the
// edits, the errors and exit statuses scripts test, the prompt, standard input, and files that
// are missing, not property lists, binary or read-only.
#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using olv::test::ReadFile;
using olv::test::RunProcess;
using olv::test::ScopedVariable;
using olv::test::TempFolder;
using olv::test::WriteFile;

const std::string kOlvPlist = OLV_PLIST_TOOL;

const char kEveryType[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<plist version=\"1.0\">\n<dict>\n"
                          "\t<key>Name</key>\n\t<string>My App</string>\n"
                          "\t<key>Count</key>\n\t<integer>007</integer>\n"
                          "\t<key>Big</key>\n\t<integer>18446744073709551615</integer>\n"
                          "\t<key>Ratio</key>\n\t<real>0.5</real>\n"
                          "\t<key>On</key>\n\t<true/>\n"
                          "\t<key>Off</key>\n\t<false/>\n"
                          "\t<key>When</key>\n\t<date>2009-03-05T07:08:09Z</date>\n"
                          "\t<key>Bytes</key>\n\t<data>aGVsbG8=</data>\n"
                          "\t<key>List</key>\n\t<array>\n\t\t<string>one</string>\n"
                          "\t\t<dict>\n\t\t\t<key>k</key>\n\t\t\t<integer>1</integer>\n\t\t</dict>\n"
                          "\t\t<array/>\n\t</array>\n"
                          "\t<key>Empty</key>\n\t<dict/>\n"
                          "\t<key>a:b</key>\n\t<string>colon</string>\n"
                          "\t<key>With Space</key>\n\t<string>blank</string>\n"
                          "</dict>\n</plist>\n";

class Buddy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::symlink(kOlvPlist.c_str(), buddy.c_str()), 0);
        WriteFile(file, kEveryType);
    }

    olv::test::ProcessResult Run(std::vector<std::string> args, const std::string& input = {}) const
    {
        args.insert(args.begin(), buddy);
        return RunProcess(args, input);
    }

    ScopedVariable utc { "TZ", std::string("UTC") };
    TempFolder folder;
    const std::string buddy = folder / "PlistBuddy";
    const std::string file = folder / "every.plist";
};

TEST_F(Buddy, PrintsTheWholeFileInPlistBuddysLayout)
{
    const auto result = Run({ "-c", "Print", file });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
        "Dict {\n"
        "    Name = My App\n"
        "    Count = 7\n"
        "    Big = 18446744073709551615\n"
        "    Ratio = 0.500000\n"
        "    On = true\n"
        "    Off = false\n"
        "    When = Thu Mar 05 07:08:09 UTC 2009\n"
        "    Bytes = hello\n"
        "    List = Array {\n"
        "        one\n"
        "        Dict {\n"
        "            k = 1\n"
        "        }\n"
        "        Array {\n"
        "        }\n"
        "    }\n"
        "    Empty = Dict {\n"
        "    }\n"
        "    a:b = colon\n"
        "    With Space = blank\n"
        "}\n");
}

TEST_F(Buddy, PrintsOneEntryByItsPath)
{
    const struct {
        const char* command;
        const char* printed;
    } rows[] = {
        { "Print :Name", "My App\n" },
        { "print Name", "My App\n" },
        { "PRINT :Count", "7\n" },
        { "Print :Ratio", "0.500000\n" },
        { "Print :On", "true\n" },
        { "Print :When", "Thu Mar 05 07:08:09 UTC 2009\n" },
        { "Print :Bytes", "hello\n" },
        { "Print :List:0", "one\n" },
        { "Print :List:1:k", "1\n" },
        { "Print :List:2", "Array {\n}\n" },
        { "Print :List:", "Array {\n    one\n    Dict {\n        k = 1\n    }\n    Array {\n    }\n}\n" },
        { "Print :a\\:b", "colon\n" },
        { "Print :With\\ Space", "blank\n" },
        { "Print ':With Space'", "blank\n" },
        { "Print \":With Space\"", "blank\n" },
    };
    for (const auto& row : rows) {
        const auto result = Run({ "-c", row.command, file });
        EXPECT_EQ(result.status, 0) << row.command << ": " << result.err;
        EXPECT_EQ(result.out, row.printed) << row.command;
    }
}

TEST_F(Buddy, PrintsXmlWithX)
{
    auto result = Run({ "-x", "-c", "Print :Count", file });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(
        result.out.find("<plist version=\"1.0\">\n<integer>007</integer>\n</plist>\n"), std::string::npos)
        << result.out;
    result = Run({ "-x", "-c", "Print :List:1", file });
    EXPECT_NE(result.out.find("<dict>\n\t<key>k</key>\n\t<integer>1</integer>\n</dict>\n</plist>\n"),
        std::string::npos)
        << result.out;
}

// The errors scripts grep for and the status they test; the file is never changed by a failure.
TEST_F(Buddy, FailuresSayWhatScriptsTestAndChangeNothing)
{
    const struct {
        const char* command;
        const char* err;
    } rows[] = {
        { "Print :Nope", "Print: Entry, \":Nope\", Does Not Exist\n" },
        { "Print Nope:deeper", "Print: Entry, \"Nope:deeper\", Does Not Exist\n" },
        { "Print :List:7", "Print: Entry, \":List:7\", Does Not Exist\n" },
        { "Print :name", "Print: Entry, \":name\", Does Not Exist\n" }, // keys match exactly
        { "Set :Nope 1", "Set: Entry, \":Nope\", Does Not Exist\n" },
        { "Set :List 1", "Set: Cannot Perform Set On Containers\n" },
        { "Set :Count abc", "Set: Invalid integer Value: \"abc\"\n" },
        { "Set :Ratio 1e999", "Set: Invalid real Value: \"1e999\"\n" },
        { "Set :When yesterday", "Set: Invalid date Value: \"yesterday\"\n" },
        { "Add :Count integer 1", "Add: \":Count\" Entry Already Exists\n" },
        { "Add :New widget", "Unrecognized Type: widget\n" },
        { "Add :List:x string s", "Add: Entry, \":List:x\", Does Not Exist\n" },
        { "Add :Name:x string s", "Add: Entry, \":Name:x\", Is Not A Container\n" },
        { "Add :New", "Add: Invalid Arguments\n" },
        { "Delete :Nope", "Delete: Entry, \":Nope\", Does Not Exist\n" },
        { "Copy :Nope :Other", "Copy: Entry, \":Nope\", Does Not Exist\n" },
        { "Copy :Name :Count", "Copy: \":Count\" Entry Already Exists\n" },
        { "Merge /nonexistent.plist", "Merge: Error Reading File: /nonexistent.plist\n" },
        { "Clear string", "Clear: the top level of a file is a dict or an array here\n" },
        { "Frobnicate :Name", "Unrecognized Command\n" },
    };
    for (const auto& row : rows) {
        const auto result = Run({ "-c", row.command, file });
        EXPECT_EQ(result.status, 1) << row.command;
        EXPECT_EQ(result.out, "") << row.command;
        EXPECT_EQ(result.err, row.err) << row.command;
        EXPECT_EQ(ReadFile(file), kEveryType) << row.command;
    }
}

TEST_F(Buddy, AddsEveryTypeAndSavesOnceAtTheEnd)
{
    const auto result
        = Run({ "-c", "Add :S string 'two words'", "-c", "Add :I integer -42", "-c", "Add :R real 2.25", "-c",
            "Add :B bool YES", "-c", "Add :F bool no", "-c", "Add :D date 2020-05-06T07:08:09Z", "-c",
            "Add :Bytes2 data raw", "-c", "Add :A array", "-c", "Add :A: string last", "-c",
            "Add :A:0 string first", "-c", "Add :N:M:O dict", "-c", "Add :Esc\\:aped string yes", "-c",
            "Set :Count 8", "-c", "Set :List:0 uno", "-c", "Delete :List:1", "-c", "Delete :Empty", file });
    EXPECT_EQ(result.status, 0) << result.err;
    const auto printed = Run({ "-c", "Print", file });
    const std::string tail
        = "    a:b = colon\n"
          "    With Space = blank\n"
          "    S = two words\n"
          "    I = -42\n"
          "    R = 2.250000\n"
          "    B = true\n"
          "    F = false\n"
          "    D = Wed May 06 07:08:09 UTC 2020\n"
          "    Bytes2 = raw\n"
          "    A = Array {\n        first\n        last\n    }\n"
          "    N = Dict {\n        M = Dict {\n            O = Dict {\n            }\n        }\n    }\n"
          "    Esc:aped = yes\n"
          "}\n";
    ASSERT_GE(printed.out.size(), tail.size());
    EXPECT_EQ(printed.out.substr(printed.out.size() - tail.size()), tail) << printed.out;
    EXPECT_NE(printed.out.find("    Count = 8\n"), std::string::npos);
    EXPECT_NE(printed.out.find("    List = Array {\n        uno\n        Array {\n        }\n    }\n"),
        std::string::npos)
        << printed.out;
    EXPECT_EQ(printed.out.find("Empty"), std::string::npos);
}

// A failed command does not stop the next: scripts delete what may be missing, then add it.
TEST_F(Buddy, CommandsAfterAFailureStillRunAndTheStatusTellsOfIt)
{
    const auto result = Run({ "-c", "Delete :Nope", "-c", "Add :Nope string now", file });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Delete: Entry, \":Nope\", Does Not Exist\n");
    EXPECT_EQ(Run({ "-c", "Print :Nope", file }).out, "now\n");
}

TEST_F(Buddy, CopiesMergesImportsAndClears)
{
    const std::string other = folder / "other.plist";
    WriteFile(other,
        "<plist version=\"1.0\"><dict><key>Name</key><string>Other</string>"
        "<key>Extra</key><array><integer>5</integer></array></dict></plist>");
    const std::string bytes = folder / "bytes.bin";
    WriteFile(bytes, std::string("\x01\x02zz", 4));
    auto result
        = Run({ "-c", "Copy :List :Copied", "-c", "Copy :List :List:1:inner", "-c", "Copy :Name :List:0",
            "-c", "Merge " + other, "-c", "Merge " + other + " :List", "-c", "Import :Blob " + bytes, file });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Duplicate Entry Was Skipped: Name\n");
    EXPECT_EQ(
        Run({ "-c", "Print :Copied:1:k", "-c", "Print :List:2:inner:0", "-c", "Print :List:0", "-c",
                "Print :Extra:0", "-c", "Print :Name", "-c", "Print :List:4", "-c", "Print :List:5:0", file })
            .out,
        "1\none\nMy App\n5\nMy App\nOther\n5\n");
    EXPECT_NE(Run({ "-x", "-c", "Print :Blob", file }).out.find("AQJ6eg=="), std::string::npos);

    result = Run({ "-c", "Clear array", "-c", "Add :0 string x", file });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Run({ "-c", "Print", file }).out, "Array {\n    x\n}\n");
}

TEST_F(Buddy, ExitLeavesUnsavedChangesAndRevertDropsThem)
{
    auto result = Run({ "-c", "Set :Count 1", "-c", "Exit", "-c", "Set :Count 2", file });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(file), kEveryType);
    result = Run({ "-c", "Set :Count 1", "-c", "Revert", "-c", "Print :Count", file });
    EXPECT_EQ(result.out, "7\n");
    EXPECT_EQ(ReadFile(file), kEveryType);
    result = Run({ "-c", "Set :Count 1", "-c", "Save", "-c", "Set :Count 2", "-c", "Exit", file });
    EXPECT_EQ(Run({ "-c", "Print :Count", file }).out, "1\n");
}

TEST_F(Buddy, WithoutCommandsItPromptsForThemOnStandardInput)
{
    auto result = Run({ file }, "Print :Count\nSet :Count 9\nbogus\nSave\nExit\nPrint :Count\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Command: 7\nCommand: Command: Command: Command: ");
    EXPECT_EQ(result.err, "Unrecognized Command\n");
    EXPECT_EQ(Run({ "-c", "Print :Count", file }).out, "9\n");
    // The end of the input ends it, unsaved.
    result = Run({ file }, "Set :Count 10\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Command: Command: \n");
    EXPECT_EQ(Run({ "-c", "Print :Count", file }).out, "9\n");
}

TEST_F(Buddy, ReadsStandardInputButNeverSavesIt)
{
    for (const char* name : { "/dev/stdin", "-" }) {
        auto result = Run({ "-c", "Print :List:1:k", name }, kEveryType);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "1\n");
        result = Run({ "-c", "Set :Count 1", name }, kEveryType);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "Changes to standard input cannot be saved; nothing was written\n");
    }
}

TEST_F(Buddy, AMissingFileIsCreatedOnlyWhenSomethingIsAdded)
{
    const std::string missing = folder / "new.plist";
    auto result = Run({ "-c", "Print", missing });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "File Doesn't Exist, Will Create: " + missing + "\nDict {\n}\n");
    EXPECT_FALSE(std::filesystem::exists(missing));
    result = Run({ "-c", "Add :Key string value", missing });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "File Doesn't Exist, Will Create: " + missing + "\n");
    EXPECT_EQ(Run({ "-c", "Print :Key", missing }).out, "value\n");
}

TEST_F(Buddy, KeepsWhatTheFileIs)
{
    // A file that is no property list is never saved over.
    const std::string text = folder / "notes.plist";
    WriteFile(text, "just some notes\n");
    auto result = Run({ "-c", "Add :Key string value", text });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("Error Reading File: " + text + "\n", 0), 0u) << result.err;
    EXPECT_EQ(ReadFile(text), "just some notes\n");

    // A binary file stays binary, its mode stays.
    const std::string binary = folder / "binary.plist";
    ASSERT_EQ(RunProcess({ kOlvPlist, "convert", file, "binary1", "-o", binary }).status, 0);
    ASSERT_EQ(::chmod(binary.c_str(), 0640), 0);
    result = Run({ "-c", "Set :Name Changed", binary });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(binary).rfind("bplist00", 0), 0u);
    struct stat info { };
    ASSERT_EQ(::stat(binary.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Run({ "-c", "Print :Name", binary }).out, "Changed\n");
}

TEST_F(Buddy, UsageAndHelp)
{
    auto result = Run({});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out.rfind("Usage: PlistBuddy [-cxh] <file.plist>\n", 0), 0u) << result.out;
    result = Run({ "-h" });
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(
        result.out.find("    Merge <file.plist> [<Entry>] - Adds the contents of file.plist to Entry\n"),
        std::string::npos);
    // The same face through olv-plist's own name.
    result = RunProcess({ kOlvPlist, "buddy", "-c", "Print :Name", file });
    EXPECT_EQ(result.out, "My App\n");
}

} // namespace
