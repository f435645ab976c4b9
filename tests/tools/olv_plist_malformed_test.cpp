// Documents that are not well-formed, through every olv-plist verb: what was read is printed with
// a warning and status 1, and nothing is ever saved or converted from it.
#include "tests/support/plist_tool_runner.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace olv::plisttool {
namespace {

using test::ListFolder;
using test::ReadFile;
using test::RunCommand;
using test::TempFolder;
using test::WriteFile;

TEST(OlvPlistMalformed, EveryVerbWarnsAndNoneSaves)
{
    const struct {
        const char* what;
        std::string text;
        std::string fault; // the message, after the file's name
    } documents[] = {
        { "a second top-level value",
            "<plist "
            "version=\"1.0\">\n<dict>\n\t<key>a</key>\n\t<string>1</string>\n</dict>\n<dict>\n\t<key>b</"
            "key>\n"
            "\t<string>2</string>\n</dict>\n</plist>\n",
            " is not well-formed: a second value follows the top-level one at line 6, and was not read" },
        { "a key without a value",
            "<plist "
            "version=\"1.0\">\n<dict>\n\t<key>a</key>\n\t<key>b</key>\n\t<string>2</string>\n</dict>\n</"
            "plist>\n",
            " is not well-formed: the key before line 4 has no value" },
        { "markup inside a string",
            "<plist "
            "version=\"1.0\">\n<dict>\n\t<key>a</key>\n\t<string>1<b>2</b>3</string>\n</dict>\n</plist>\n",
            " is not well-formed: a tag stands inside a key or a value at line 4, and was passed over" },
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.what);
        TempFolder folder;
        const std::string file = folder / "bad.plist";
        WriteFile(file, document.text);
        const std::string message = file + document.fault;
        for (const std::vector<std::string>& read : std::vector<std::vector<std::string>> { { "print", file },
                 { "cat", file }, { "json", file }, { "get", file, "a" }, { "-p", file } }) {
            SCOPED_TRACE(read[0]);
            const test::ProcessResult result = RunCommand(read);
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        }
        for (const std::vector<std::string>& edit : std::vector<std::vector<std::string>> {
                 { "set", file, "a", "string", "x" }, { "remove", file, "a" }, { "convert", file, "xml1" },
                 { "convert", file, "binary1", "-o", folder / "out.plist" },
                 { "-replace", "a", "-string", "x", file }, { "-convert", "xml1", file } }) {
            SCOPED_TRACE(edit[0]);
            const test::ProcessResult result = RunCommand(edit);
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
            EXPECT_EQ(ReadFile(file), document.text);
            EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "bad.plist" });
        }
    }
}

} // namespace
} // namespace olv::plisttool
