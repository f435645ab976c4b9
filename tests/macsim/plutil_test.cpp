// The simulated plutil, run as a process under its own name as the property-list library runs it.
#include "olvander/plist/plist.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
// libplist's header by its full path: "plist/plist.h" on the include path is the project's own.
#include LIBPLIST_HEADER

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using olv::test::ListFolder;
using olv::test::ReadFile;
using olv::test::RunProcess;
using olv::test::TempFolder;
using olv::test::WriteFile;

const std::string kBin = OLV_MACSIM_BIN;
const std::string kPlutil = kBin + "/plutil";

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n";

std::string Document(const std::string& body)
{
    return kHeader + body + "\n</plist>\n";
}

// Documents whose every detail must survive the trip to binary and back.
const std::vector<std::string> kDocuments = {
    Document("<dict>\n\t<key>z first</key>\n\t<string>x &lt; y &amp; z &gt; w \"q\" 'a'</string>\n"
             "\t<key>a &amp; b</key>\n\t<integer>-9223372036854775808</integer>\n"
             "\t<key>big</key>\n\t<integer>18446744073709551615</integer>\n"
             "\t<key>r</key>\n\t<real>0.1</real>\n\t<key>t</key>\n\t<true/>\n\t<key>f</key>\n\t<false/>\n"
             "\t<key>d</key>\n\t<date>2009-03-05T07:08:09Z</date>\n"
             "\t<key>data</key>\n\t<data>\n\tAAECAwRhYmM=\n\t</data>\n"
             "\t<key>empty string</key>\n\t<string></string>\n</dict>"),
    Document("<dict>\n\t<key>Grüße</key>\n\t<string>日本語 ✓ é\tline\nbreak</string>\n"
             "\t<key>nest</key>\n\t<dict>\n\t\t<key>list</key>\n\t\t<array>\n\t\t\t<integer>1</integer>\n"
             "\t\t\t<dict/>\n\t\t\t<array/>\n\t\t\t<array>\n\t\t\t\t<string>deep</string>\n\t\t\t</array>\n"
             "\t\t</array>\n\t</dict>\n</dict>"),
    Document("<array>\n\t<string>a top-level array</string>\n\t<real>-2.5e-300</real>\n</array>"),
};

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Tree = std::unique_ptr<void, PlistFree>;

Tree Parse(const std::string& bytes)
{
    plist_t node = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &node);
    return Tree(node);
}

// The tree as libplist writes it: equal texts mean equal trees, key order included.
std::string Canonical(const std::string& bytes)
{
    const Tree tree = Parse(bytes);
    if (!tree)
        return "<not a property list>";
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(tree.get()), &xml, &length);
    std::string text(xml, length);
    plist_to_xml_free(xml);
    return text;
}

TEST(Plutil, ConvertsInPlaceBothWaysKeepingTheTree)
{
    for (const std::string& document : kDocuments) {
        TempFolder folder;
        const std::string file = folder / "doc.plist";
        WriteFile(file, document);
        const std::string expected = Canonical(document);
        ASSERT_NE(expected, "<not a property list>") << document;

        auto result = RunProcess({ kPlutil, "-convert", "binary1", file });
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out + result.err, "");
        const std::string binary = ReadFile(file);
        EXPECT_EQ(binary.substr(0, 8), "bplist00");
        EXPECT_EQ(Canonical(binary), expected) << document;

        result = RunProcess({ kPlutil, "-convert", "xml1", file });
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string xml = ReadFile(file);
        EXPECT_EQ(xml.substr(0, 5), "<?xml");
        EXPECT_EQ(Canonical(xml), expected) << document;
        EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "doc.plist" });
    }
}

TEST(Plutil, PlistlibReadsTheBinaryAsTheOriginal)
{
    TempFolder folder;
    for (size_t i = 0; i < kDocuments.size(); ++i) {
        WriteFile(folder / ("x" + std::to_string(i)), kDocuments[i]);
        WriteFile(folder / ("b" + std::to_string(i)), kDocuments[i]);
        ASSERT_EQ(
            RunProcess({ kPlutil, "-convert", "binary1", folder / ("b" + std::to_string(i)) }).status, 0);
    }
    const auto result = RunProcess({ "/usr/bin/env", "python3", "-c",
        "import plistlib,sys\n"
        "for i in range(int(sys.argv[2])):\n"
        "    a = plistlib.load(open(f'{sys.argv[1]}/x{i}', 'rb'))\n"
        "    b = plistlib.load(open(f'{sys.argv[1]}/b{i}', 'rb'))\n"
        "    assert a == b and list(str(a)) == list(str(b)), (a, b)\n"
        "print('same')\n",
        folder.path(), std::to_string(kDocuments.size()) });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "same\n");
}

TEST(Plutil, WritesElsewhereWithDashO)
{
    TempFolder folder;
    const std::string source = folder / "in.plist";
    WriteFile(source, kDocuments[0]);

    auto result = RunProcess({ kPlutil, "-convert", "binary1", "-o", folder / "out.bin", source });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(source), kDocuments[0]);
    EXPECT_EQ(Canonical(ReadFile(folder / "out.bin")), Canonical(kDocuments[0]));

    result = RunProcess({ kPlutil, "-convert", "xml1", "-o", "-", folder / "out.bin" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Canonical(result.out), Canonical(kDocuments[0]));

    result = RunProcess({ kPlutil, "-convert", "xml1", "-o", "-", "-" }, ReadFile(folder / "out.bin"));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Canonical(result.out), Canonical(kDocuments[0]));
}

TEST(Plutil, FailuresExitWithOneAndLeaveTheFileAlone)
{
    struct Case {
        std::vector<std::string> args; // "FILE" stands for the prepared file
        std::string content; // of FILE; empty: FILE does not exist
        std::string message; // expected in standard error
        bool usage; // the usage follows the message
    };
    const std::vector<Case> cases = {
        { { "-convert", "xml1", "FILE" }, "", "FILE: file does not exist or is not readable", false },
        { { "-convert", "binary1", "FILE" }, "not a property list\n", "FILE: Property List error: ", false },
        { { "-convert", "binary1", "FILE" }, "<plist><dict><key>a</key>",
            "FILE: Property List error: ", false },
        { { "-convert", "binary1", "FILE" }, "bplist00garbage", "FILE: Property List error: ", false },
        { { "-lint", "FILE" }, "\x01\x02", "FILE: Property List error: ", false },
        { { "-convert", "json", "FILE" }, kDocuments[0], "Unknown format specifier: json", true },
        { { "-convert" }, "", "Missing argument for -convert.", true },
        { { "-convert", "xml1" }, "", "No files specified.", true },
        { { "-convert", "xml1", "-o", "FILE.out", "FILE", "FILE" }, kDocuments[0], "-o needs", true },
        { { "-x", "FILE" }, kDocuments[0], "unrecognized option: -x", true },
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string file = folder / "doc.plist";
        std::vector<std::string> argv = { kPlutil };
        for (std::string arg : c.args) {
            if (arg.rfind("FILE", 0) == 0)
                arg = file + arg.substr(4);
            argv.push_back(arg);
        }
        if (!c.content.empty())
            WriteFile(file, c.content);
        std::string message = c.message;
        if (message.rfind("FILE", 0) == 0)
            message = file + message.substr(4);

        const auto result = RunProcess(argv);
        SCOPED_TRACE(c.args[0] + " " + c.message);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind(message, 0), 0u) << result.err;
        EXPECT_EQ(result.err.find("usage: plutil") != std::string::npos, c.usage) << result.err;
        EXPECT_EQ(result.out, "");
        if (!c.content.empty()) {
            EXPECT_EQ(ReadFile(file), c.content);
            EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "doc.plist" });
        }
    }
}

TEST(Plutil, PathsAreTakenAsTheyStand)
{
    TempFolder folder;
    for (const std::string name :
        { "with blank.plist", "it's \"q\".plist", "$(touch pwned);x.plist", "-dash.plist" }) {
        WriteFile(folder / name, kDocuments[1]);
        const auto result = RunProcess({ kPlutil, "-convert", "binary1", "--", folder / name });
        EXPECT_EQ(result.status, 0) << name << result.err;
        EXPECT_EQ(ReadFile(folder / name).substr(0, 8), "bplist00") << name;
    }
    EXPECT_EQ(ListFolder(folder.path()).size(), 4u);
}

TEST(Plutil, KeepsTheFilesPermissions)
{
    TempFolder folder;
    const std::string file = folder / "doc.plist";
    WriteFile(file, kDocuments[0]);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(RunProcess({ kPlutil, "-convert", "binary1", file }).status, 0);
    struct stat info { };
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(Plutil, LintReportsEachFile)
{
    TempFolder folder;
    WriteFile(folder / "good", kDocuments[2]);
    WriteFile(folder / "bad", "nonsense");
    auto result = RunProcess({ kPlutil, folder / "good", folder / "bad" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, (folder / "good").string() + ": OK\n");
    EXPECT_EQ(result.err.rfind((folder / "bad").string() + ": Property List error", 0), 0u) << result.err;
    result = RunProcess({ kPlutil, "-lint", "-s", folder / "good" });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out + result.err, "");
}

// The simulated plutil and the property-list library convert with the same converter: what one
// writes, the other reads as the same tree.
TEST(Plutil, TheLibraryReadsWhatItWritesAndWritesWhatItReads)
{
    TempFolder folder;
    const std::string file = folder / "doc.plist";
    WriteFile(file, kDocuments[1]);
    ASSERT_EQ(RunProcess({ kPlutil, "-convert", "binary1", file }).status, 0);

    olv::plist fromText;
    fromText.LoadFromText(kDocuments[1]);
    olv::plist document(file);
    ASSERT_FALSE(document.error()) << document.errorMessage();
    EXPECT_TRUE(document.isBinary());
    EXPECT_EQ(Canonical(document.ToText()), Canonical(fromText.ToText()));

    document.root().SetString("added", "x & y");
    fromText.root().SetString("added", "x & y");
    document.Save(true);
    ASSERT_FALSE(document.error()) << document.errorMessage();
    const std::string binary = ReadFile(file);
    EXPECT_EQ(binary.substr(0, 8), "bplist00");
    EXPECT_EQ(Canonical(binary), Canonical(fromText.ToText()));
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "doc.plist" });
    ASSERT_EQ(RunProcess({ kPlutil, "-convert", "xml1", file }).status, 0);
    EXPECT_EQ(Canonical(ReadFile(file)), Canonical(fromText.ToText()));
}

TEST(Macsim, AnswersUnderItsOwnNameForAnyTool)
{
    auto result = RunProcess({ kBin + "/macsim", "--list" });
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(("\n" + result.out).find("\nplutil\n"), std::string::npos) << result.out;

    result = RunProcess({ kBin + "/macsim", "plutil", "-help" });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("usage: plutil", 0), 0u) << result.out;

    result = RunProcess({ kBin + "/macsim", "no-such-tool" });
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("no-such-tool"), std::string::npos);
}

} // namespace
