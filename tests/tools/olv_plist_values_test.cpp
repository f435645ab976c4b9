// Values of any length on olv-plist's command line and in files: checked without recursion, so
// a long value is refused or taken with a message, never a crash; dates against the calendar.
#include "tests/support/plist_tool_runner.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace olv::plisttool {
namespace {

using test::ReadFile;
using test::RunCommand;
using test::TempFolder;
using test::WriteFile;

std::string Document(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
        + entries + "</dict>\n</plist>\n";
}

// Rows: one value of 100 KB and more in a file; lint judges it and names the line of a bad one.
TEST(OlvPlistValues, LintTakesValuesOfAnyLength)
{
    const std::string digits(100000, '7');
    const struct {
        std::string element;
        bool ok;
    } rows[] = {
        { "<integer>" + digits + "</integer>", true },
        { "<integer>\n\t" + digits + "\n</integer>", true },
        { "<integer>" + digits + "x</integer>", false },
        { "<real>" + digits + "." + digits + "</real>", true },
        { "<real>" + digits + ".." + "</real>", false },
        { "<date>" + digits + "-01-01T00:00:00Z</date>", true },
        { "<date>2020-01-01T00:00:00." + digits + "Z</date>", true },
        { "<date>2020-13-45T99:99:99Z</date>", false },
        { "<date>2021-02-29T00:00:00Z</date>", false },
        { "<data>" + std::string(140000, 'Q') + "</data>", true },
        { "<string>" + std::string(100000, '&') + "</string>", false },
        { "<string>" + std::string(100000, 'x') + "&amp;&#x41;&#65;</string>", true },
    };
    TempFolder folder;
    const std::string file = folder / "long.plist";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.element.substr(0, 60));
        WriteFile(file, Document("\t<key>a</key>\n\t" + row.element + "\n"));
        const test::ProcessResult result = RunCommand({ "lint", file });
        EXPECT_EQ(result.status, row.ok ? 0 : 1);
        if (row.ok)
            EXPECT_EQ(result.out, file + ": OK\n");
        else
            EXPECT_EQ(result.err.rfind("olv-plist: " + file + ": line 6: ", 0), 0u)
                << result.err.substr(0, 200);
    }
}

// Rows: long and impossible values on the command line: stored when they are values, refused with
// the file untouched when not.
TEST(OlvPlistValues, SetAndReplaceTakeValuesOfAnyLength)
{
    const std::string base64(40000, 'Q');
    const std::string digits(50000, '9');
    const struct {
        std::vector<std::string> command; // FILE goes after set, or last
        bool stored;
        std::string entry; // what the file then holds
    } rows[] = {
        { { "set", "n", "data", base64 }, true, "\t<key>n</key>\n\t<data>\n\t" },
        { { "set", "n", "data", base64 + "=" }, false, "" },
        { { "set", "n", "integer", digits }, false, "" },
        { { "set", "n", "real", digits + "x" }, false, "" },
        { { "set", "n", "date", "2020-13-45T99:99:99Z" }, false, "" },
        { { "set", "n", "date", "2020-02-29T12:00:00Z" }, true,
            "\t<key>n</key>\n\t<date>2020-02-29T12:00:00Z</date>\n" },
        { { "-replace", "a", "-integer", digits }, false, "" },
        { { "-replace", "a", "-integer", "-" + std::string(50000, '0') + "1" }, true,
            "\t<key>a</key>\n\t<integer>-1</integer>\n" },
        { { "-replace", "a", "-date", "2021-02-29T00:00:00Z" }, false, "" },
        { { "-replace", "a", "-data", base64 }, true, "\t<key>a</key>\n\t<data>\n\t" },
    };
    TempFolder folder;
    const std::string file = folder / "values.plist";
    const std::string before = Document("\t<key>a</key>\n\t<string>old</string>\n");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command[0] + " " + row.command[2] + " " + row.command[3].substr(0, 30));
        WriteFile(file, before);
        std::vector<std::string> args = row.command;
        if (args[0] == "set")
            args.insert(args.begin() + 1, file);
        else
            args.push_back(file);
        const test::ProcessResult result = RunCommand(args);
        // A value set cannot take is wrong usage; plutil ends every failure with 1.
        EXPECT_EQ(result.status, row.stored ? 0 : args[0] == "set" ? 2 : 1) << result.err.substr(0, 200);
        const std::string after = ReadFile(file);
        if (row.stored)
            EXPECT_NE(after.find(row.entry), std::string::npos) << after.substr(0, 400);
        else
            EXPECT_EQ(after, before);
    }
}

} // namespace
} // namespace olv::plisttool
