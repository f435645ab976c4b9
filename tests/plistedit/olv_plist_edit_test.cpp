// olv-plist's find, dump, remove, copy, move and rename, run in-process: what they print, what
// they save, and that a failed command leaves the file as it was.
#include "olvander/plist/plist.h"
#include "tests/support/plist_tool_runner.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"
#include "tools/olv-plist/commands.h"
#include "tree_text.h"

#include <gtest/gtest.h>

namespace olv::plisttool {
namespace {

using test::ReadFile;
using test::Shape;
using test::TempFolder;
using test::WriteFile;

using Result = test::ProcessResult;
using test::RunCommand;

const std::string kFile
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      "\t<key>title</key>\n\t<string>Blue Train</string>\n"
      "\t<key>a:b</key>\n\t<dict>\n"
      "\t\t<key>notes</key>\n\t\t<string>blue\tand\nsad \\ slow</string>\n"
      "\t\t<key>list</key>\n\t\t<array>\n\t\t\t<string>BLUES</string>\n\t\t\t<dict>\n"
      "\t\t\t\t<key>year</key>\n\t\t\t\t<integer>1957</integer>\n\t\t\t</dict>\n\t\t</array>\n"
      "\t</dict>\n"
      "\t<key>count</key>\n\t<integer>3</integer>\n"
      "</dict>\n</plist>\n";

class OlvPlistEdit : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(path_, kFile); }
    std::string Tree() { return Shape(plist(path_).root()); }

    TempFolder folder_;
    const std::string path_ = folder_ / "doc.plist";
};

TEST_F(OlvPlistEdit, FindPrintsEveryMatchWithAPathTheOtherCommandsRead)
{
    Result found = RunCommand({ "find", path_, "blue" });
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out,
        "title\tstring\tBlue Train\n"
        "a\\:b:notes\tstring\tblue\\tand\\nsad \\\\ slow\n"
        "a\\:b:list:0\tstring\tBLUES\n");
    Result got = RunCommand({ "get", path_, "a\\:b:list:0" });
    EXPECT_EQ(got.out, "BLUES\n");

    EXPECT_EQ(RunCommand({ "find", path_, "1957" }).out, "a\\:b:list:1:year\tinteger\t1957\n");
    Result none = RunCommand({ "find", path_, "green" });
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
}

TEST_F(OlvPlistEdit, DumpPrintsWhatTheDocumentPutsOnTheClipboard)
{
    Result dumped = RunCommand({ "dump", path_ });
    EXPECT_EQ(dumped.status, 0);
    EXPECT_EQ(dumped.out, plist(path_).DumpText());
    EXPECT_NE(
        dumped.out.find("\t<key>count</key>\r\t<nosearch/>\r\t<integer>3</integer>\r"), std::string::npos);
}

TEST_F(OlvPlistEdit, EditsAreSaved)
{
    EXPECT_EQ(RunCommand({ "remove", path_, "a\\:b:list:0" }).status, 0);
    EXPECT_EQ(RunCommand({ "copy", path_, "a\\:b:list:0", "" }).status, 0);
    EXPECT_EQ(RunCommand({ "move", path_, "title", "a\\:b:list" }).status, 0);
    EXPECT_EQ(RunCommand({ "rename", path_, "count", "tracks" }).status, 0);
    EXPECT_EQ(Tree(),
        "{a:b={notes=string:blue\tand\nsad \\ slow,list=[{year=integer:1957},string:Blue Train]},"
        "tracks=integer:3,0={year=integer:1957}}");
}

TEST_F(OlvPlistEdit, AFailedEditReportsTheLibrarysMessageAndWritesNothing)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        { { "remove", path_, "missing" }, "Key missing does not exist\n" },
        { { "remove", path_, "a\\:b:list:7" }, "Key 7 does not exist\n" },
        { { "remove", path_, "title:x" }, "Type Mismatch: title is a string\n" },
        { { "copy", path_, "nothing", "" }, "Source does not exist.\n" },
        { { "copy", path_, "title", "count" }, "Type Mismatch: count is a integer\n" },
        { { "move", path_, "a\\:b", "a\\:b:list" }, "a:b cannot be moved into itself\n" },
        { { "move", path_, "count", "nowhere" }, "Key nowhere does not exist\n" },
        { { "rename", path_, "title", "COUNT" }, "Key COUNT already exists.\n" },
        { { "rename", path_, "a\\:b:list:0", "first" },
            "list is an array: its elements are numbered and cannot be renamed\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        Result result = RunCommand(c.args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "olv-plist: " + c.message);
        EXPECT_EQ(ReadFile(path_), kFile);
    }
    Result usage = RunCommand({ "move", path_, "title" });
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err,
        "olv-plist: usage: olv-plist move FILE KEY[:KEY...] DEST\nolv-plist: see olv-plist --help\n");
}

} // namespace
} // namespace olv::plisttool
