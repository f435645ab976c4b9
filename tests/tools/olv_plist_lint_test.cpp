// lint on the characters of a text: encodings, bytes that are no UTF-8, characters and references
// XML does not allow. Its verdict is expat's, as plistlib reads the same file.
#include "tests/support/plist_tool_runner.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace olv::plisttool {
namespace {

using test::RunCommand;
using test::RunProcess;
using test::TempFolder;
using test::WriteFile;

std::string Document(const std::string& value)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\">\n<dict>\n\t<key>a</key>\n\t<string>"
        + value + "</string>\n</dict>\n</plist>\n";
}

std::string Utf16LittleEndian(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii)
        out += std::string { c, '\0' };
    return out;
}

TEST(OlvPlistLint, JudgesCharactersAsXmlReadersDo)
{
    std::string latin1 = Document("caf\xE9");
    latin1.replace(latin1.find("UTF-8"), 5, "ISO-8859-1");
    std::string utf16 = Document("x");
    utf16.replace(utf16.find("UTF-8"), 5, "UTF-16");
    const struct {
        const char* what;
        std::string bytes;
        std::string fault; // empty: well-formed
    } rows[] = {
        { "UTF-8", Document("caf\xC3\xA9 \xF0\x9F\x98\x80"), "" },
        { "a byte-order mark", "\xEF\xBB\xBF" + Document("x"), "" },
        { "UTF-16 with its mark", Utf16LittleEndian(utf16), "" },
        { "ISO-8859-1", latin1, "" },
        { "references to allowed characters", Document("&#9;&#x10FFFF;&#xE000;&#65533;"), "" },
        { "a byte that is no UTF-8", Document("caf\xE9"), "line 5: a byte that is no UTF-8 character" },
        { "an encoded surrogate", Document("\xED\xA0\x80"), "line 5: a byte that is no UTF-8 character" },
        { "NUL", Document(std::string("a\0b", 3)), "line 5: the character U+0000, which XML does not allow" },
        { "a control character", Document("a\x01"),
            "line 5: the character U+0001, which XML does not allow" },
        { "a reference to a surrogate", Document("&#xD800;"),
            "line 5: an & that starts no character reference" },
        { "a reference to NUL", Document("&#0;"), "line 5: an & that starts no character reference" },
        { "a reference to U+FFFE", Document("&#xFFFE;"), "line 5: an & that starts no character reference" },
        { "a reference past U+10FFFF", Document("&#x110000;"),
            "line 5: an & that starts no character reference" },
    };
    TempFolder folder;
    std::vector<std::string> files;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string file = folder / ("row" + std::to_string(files.size()) + ".plist");
        files.push_back(file);
        WriteFile(file, row.bytes);
        const test::ProcessResult result = RunCommand({ "lint", file });
        EXPECT_EQ(result.status, row.fault.empty() ? 0 : 1);
        EXPECT_EQ(result.err, row.fault.empty() ? "" : "olv-plist: " + file + ": " + row.fault + "\n");
    }
    // plistlib's verdicts, one line per file, in one run.
    std::vector<std::string> argv = { "/usr/bin/env", "python3", "-c",
        "import plistlib, sys\n"
        "for f in sys.argv[1:]:\n"
        "    try:\n"
        "        plistlib.load(open(f, 'rb')); print('ok')\n"
        "    except Exception:\n"
        "        print('bad')\n" };
    argv.insert(argv.end(), files.begin(), files.end());
    const test::ProcessResult peer = RunProcess(argv);
    if (peer.status != 0)
        GTEST_SKIP() << "no plistlib to compare with: " << peer.err;
    std::string expected;
    for (const auto& row : rows)
        expected += row.fault.empty() ? "ok\n" : "bad\n";
    EXPECT_EQ(peer.out, expected);
}

} // namespace
} // namespace olv::plisttool
