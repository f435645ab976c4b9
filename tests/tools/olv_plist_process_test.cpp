// olv-plist as a process: exit statuses and streams, its JSON against Python's plistlib on files
// in other programs' layouts, and binary documents.
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using olv::test::ListFolder;
using olv::test::ReadFile;
using olv::test::RunProcess;
using olv::test::TempFolder;
using olv::test::WriteFile;

const std::string kOlvPlist = OLV_PLIST_TOOL;
// The comparison script is run with a property list and a JSON file and must exit 0; when it does
// not, its output and errors are shown.
const std::string kCompare = std::string(OLV_TEST_SOURCE_DIR) + "/plistlib_compare.py";

// A dict whose string holds an escaped ampersand, which get must print unescaped, and a
// one-element array that the set below extends.
const char kDocument[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<plist version=\"1.0\">\n<dict>\n"
                         "\t<key>greeting</key>\n\t<string>hello &amp; bye</string>\n"
                         "\t<key>list</key>\n\t<array>\n\t\t<integer>1</integer>\n\t</array>\n"
                         "</dict>\n</plist>\n";

TEST(OlvPlistProcess, ExitStatusesAndStreams)
{
    TempFolder folder;
    const std::string file = folder / "doc.plist";
    WriteFile(file, kDocument);

    // With no arguments the tool exits 2, writes nothing to standard output and puts a two-line
    // hint on standard error.
    auto result = RunProcess({ kOlvPlist });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "olv-plist: no command given\nolv-plist: see olv-plist --help\n");

    result = RunProcess({ kOlvPlist, "get", file, "greeting" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "hello & bye\n");

    // A missing key exits 1, unlike the usage error above, and the message names the key.
    result = RunProcess({ kOlvPlist, "get", file, "nothing" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "olv-plist: Key nothing does not exist\n");

    // The array holds one element, so index 1 is its end: the set appends, and the JSON below
    // shows two elements.
    result = RunProcess({ kOlvPlist, "set", file, "list:1", "string", "two" });
    EXPECT_EQ(result.status, 0) << result.err;
    result = RunProcess({ kOlvPlist, "json", file });
    EXPECT_EQ(result.status, 0) << result.err;
    // The JSON keeps dict order as a list of key and value pairs, tags each value with its type
    // and gives integers as strings.
    EXPECT_EQ(result.out,
        "{\"dict\": [[\"greeting\", {\"string\": \"hello & bye\"}], "
        "[\"list\", {\"array\": [{\"integer\": \"1\"}, {\"string\": \"two\"}]}]]}\n");

    result = RunProcess({ kOlvPlist, "cat", file });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, ReadFile(file));
}

TEST(OlvPlistProcess, CatIntoAClosedPipeFails)
{
    TempFolder folder;
    WriteFile(folder / "doc.plist", kDocument);
    // >&- closes standard output for the tool alone; echo then prints its status to the shell's
    // captured output. $0 and $1 are the tool and the file given after the script.
    const auto result
        = RunProcess({ "/bin/sh", "-c", "\"$0\" cat \"$1\" >&-; echo $?", kOlvPlist, folder / "doc.plist" });
    EXPECT_EQ(result.out, "1\n");
    EXPECT_EQ(result.err, "olv-plist: Could not write to standard output\n");
}

// The tree olv-plist prints is the tree plistlib reads, whichever program wrote the file.
TEST(OlvPlistProcess, JsonMatchesPlistlibOnOtherLayouts)
{
    TempFolder folder;
    // Writes the same tree three ways: plistlib's XML in insertion order, its binary form, and
    // that XML with two-space indents, CRLF line ends and a comment before the first dict.
    const std::string make
        = "import plistlib, datetime, sys, os\n"
          "tree = {'s': 'a & b < c > d \"e\" \\'f\\' é ✓', 'multi': 'one\\ntwo\\n', 'i': -5, 'big': 2**40,\n"
          "        'r': 0.1, 't': True, 'f': False, 'd': datetime.datetime(2009, 3, 5, 7, 8, 9),\n"
          "        'data': bytes(range(100)), 'empty': '', 'nested': {'a': [1, 'x', {}, [], {'b': False}]},\n"
          "        'A & <key>': 1}\n"
          "open(sys.argv[1] + '/plistlib.plist', 'wb').write(plistlib.dumps(tree, sort_keys=False))\n"
          "open(sys.argv[1] + '/binary.bplist', 'wb').write(plistlib.dumps(tree, fmt=plistlib.FMT_BINARY))\n"
          "text = plistlib.dumps(tree, sort_keys=False).decode()\n"
          "open(sys.argv[1] + '/spaces-crlf.plist', 'w', newline='').write(\n"
          "    text.replace('\\t', '  ').replace('\\n', '\\r\\n').replace('<dict>', '<!-- c --><dict>', "
          "1))\n";
    auto result = RunProcess({ "/usr/bin/env", "python3", "-c", make, folder.path() });
    ASSERT_EQ(result.status, 0) << result.err;
    // plistutil turns the binary file into XML in its own layout, giving the loop below a third
    // writer's output.
    result = RunProcess(
        { "/usr/bin/plistutil", "-i", folder / "binary.bplist", "-o", folder / "plistutil.plist" });
    ASSERT_EQ(result.status, 0) << result.err;

    // Each file's JSON goes to tree.json, which is overwritten every round, and the script checks
    // it against what plistlib reads from the same file.
    for (const char* name : { "plistlib.plist", "spaces-crlf.plist", "plistutil.plist" }) {
        result = RunProcess({ kOlvPlist, "json", folder / name });
        ASSERT_EQ(result.status, 0) << name << result.err;
        WriteFile(folder / "tree.json", result.out);
        const auto compared
            = RunProcess({ "/usr/bin/env", "python3", kCompare, folder / name, folder / "tree.json" });
        EXPECT_EQ(compared.status, 0) << name << "\n" << compared.out << compared.err;
    }
}

// A binary document (made by the simulated plutil, which converts as the library does) stays
// binary through olv-plist's edits.
TEST(OlvPlistProcess, BinaryDocumentsStayBinary)
{
    TempFolder folder;
    const std::string file = folder / "prefs.plist";
    WriteFile(file, kDocument);
    // The document is made binary in place before any edit.
    ASSERT_EQ(RunProcess({ std::string(OLV_MACSIM_BIN) + "/plutil", "-convert", "binary1", file }).status, 0);

    auto result = RunProcess({ kOlvPlist, "get", file, "greeting" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "hello & bye\n");

    // The set must keep the binary signature in the first eight bytes and leave no other file
    // beside the document.
    result = RunProcess({ kOlvPlist, "set", file, "greeting", "string", "changed <here>" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(file).substr(0, 8), "bplist00");
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "prefs.plist" });

    result = RunProcess({ "/usr/bin/env", "python3", "-c",
        "import plistlib,sys; print(plistlib.load(open(sys.argv[1],'rb'))['greeting'])", file });
    EXPECT_EQ(result.out, "changed <here>\n") << result.err;

    // An integer onto a string is refused with status 1, and the folder still holds only the
    // document.
    result = RunProcess({ kOlvPlist, "set", file, "greeting", "integer", "5" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "olv-plist: Type Mismatch: greeting is a string\n");
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "prefs.plist" });
}

} // namespace
