// olv-plist, called as plutil, on old-style (OpenStep) text as scripts meet it: .strings files in
// UTF-8 and UTF-16, Xcode projects, key bindings and what `defaults read` prints. Every verb
// reads it; edits save it as old-style text again, every byte they do not concern kept.
#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using olv::test::ProcessResult;
using olv::test::ReadFile;
using olv::test::RunProcess;
using olv::test::TempFolder;
using olv::test::WriteFile;

const std::string kOlvPlist = OLV_PLIST_TOOL;
const std::string kFixtures = OLV_OPENSTEP_FIXTURES;

// `text` (ASCII and Latin-1 letters here) as UTF-16 LE with its byte-order mark, as Xcode wrote
// .strings files for years.
std::string Utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// What `defaults read com.example.app` prints.
const char kDefaultsRead[] = "{\n"
                             "    AppleLanguages =     (\n"
                             "        en,\n"
                             "        \"de-DE\"\n"
                             "    );\n"
                             "    NSNavLastRootDirectory = \"~/Documents\";\n"
                             "    \"com.apple.trackpad.scaling\" = \"1.5\";\n"
                             "    WindowFrame = \"10 20 300 400 0 0 1440 877 \";\n"
                             "}\n";

class PlutilOnOldStyle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::symlink(kOlvPlist.c_str(), plutil_.c_str()), 0);
        WriteFile(strings_,
            Utf16(u"/* What Finder shows */\n\n"
                  u"CFBundleName = \"Lantern\";\n"
                  u"NSHumanReadableCopyright = \"© 2009, caf\u00e9\";\n"));
        WriteFile(project_, ReadFile(kFixtures + "/lantern-project.pbxproj"));
        WriteFile(bindings_, ReadFile(kFixtures + "/DefaultKeyBinding.dict"));
    }

    ProcessResult Plutil(const std::vector<std::string>& args, const std::string& input = {}) const
    {
        std::vector<std::string> argv = { plutil_ };
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProcess(argv, input);
    }

    TempFolder folder_;
    const std::string plutil_ = folder_ / "plutil";
    const std::string strings_ = folder_ / "Localizable.strings";
    const std::string project_ = folder_ / "project.pbxproj";
    const std::string bindings_ = folder_ / "DefaultKeyBinding.dict";
};

struct Line {
    std::vector<std::string> args;
    std::string input; // standard input
    int status;
    std::string out;
    std::string err; // its start
};

void Check(const ProcessResult& result, const Line& line)
{
    EXPECT_EQ(result.status, line.status) << result.err;
    EXPECT_EQ(result.out, line.out);
    EXPECT_EQ(result.err.substr(0, line.err.size()), line.err);
    if (line.err.empty()) {
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(PlutilOnOldStyle, ReadOnlyVerbsRunAsScriptsCallThem)
{
    const std::string root = "7A3E5C017000000000000001";
    const std::string broken = folder_ / "Broken.strings";
    WriteFile(broken, "\"a\" = \"b\";\n\"c\" = \"d\"\n");
    const std::string empty = folder_ / "empty.plist";
    const Line lines[] = {
        // .strings files: build phases lint them, and read single keys.
        { { "-lint", strings_ }, "", 0, strings_ + ": OK\n", "" },
        { { "-lint", "-s", strings_, project_, bindings_ }, "", 0, "", "" },
        { { "-lint", broken }, "", 1, "",
            broken
                + ": neither XML, binary, old-style text nor JSON: as old-style text, line 3, column 1: the "
                  "text ends inside the entries that begin at line 1, column 1\n" },
        { { "-extract", "NSHumanReadableCopyright", "raw", strings_ }, "", 0, "© 2009, café\n", "" },
        { { "-convert", "json", "-o", "-", strings_ }, "", 0,
            "{\"CFBundleName\":\"Lantern\",\"NSHumanReadableCopyright\":\"© 2009, café\"}\n", "" },
        // Xcode projects: values are text, numbers included, as Apple reads them.
        { { "-extract", "rootObject", "raw", project_ }, "", 0, root + "\n", "" },
        { { "-extract", "objects." + root + ".isa", "raw", "-o", "-", project_ }, "", 0, "PBXProject\n", "" },
        { { "-type", "objects", project_ }, "", 0, "dictionary\n", "" },
        { { "-type", "objectVersion", project_ }, "", 0, "string\n", "" },
        { { "-extract", "objectVersion", "json", "-o", "-", project_ }, "", 0, "\"45\"\n", "" },
        { { "-extract", "objects." + root + ".targets", "xml1", "-o", "-", project_ }, "", 0,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
            "1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<array>\n"
            "\t<string>7A3E5C016000000000000001</string>\n</array>\n</plist>\n",
            "" },
        // Key bindings, with \U escapes and text beyond ASCII.
        { { "-p", bindings_ }, "", 0,
            u8"{\n  \"$\uF729\" => \"moveToBeginningOfLineAndModifySelection:\"\n"
            u8"  \"$\uF72B\" => \"moveToEndOfLineAndModifySelection:\"\n"
            u8"  \"^@\uF700\" => [\n    0 => \"moveUp:\"\n    1 => \"moveToBeginningOfParagraph:\"\n  ]\n"
            u8"  \"^@\uF701\" => [\n    0 => \"moveDown:\"\n    1 => \"moveToEndOfParagraph:\"\n  ]\n"
            u8"  \"^w\" => \"deleteWordBackward:\"\n"
            u8"  \"^x\" => {\n    \"^f\" => \"openDocument:\"\n    \"^s\" => \"saveDocument:\"\n"
            u8"    \"k\" => {\n      \"k\" => \"deleteToEndOfParagraph:\"\n    }\n    \"u\" => \"undo:\"\n  "
            u8"}\n"
            u8"  \"~-\" => [\n    0 => \"insertText:\"\n    1 => \"—\"\n  ]\n"
            u8"  \"~[\" => [\n    0 => \"insertText:\"\n    1 => \"‘\"\n  ]\n"
            u8"  \"~]\" => [\n    0 => \"insertText:\"\n    1 => \"’\"\n  ]\n"
            u8"  \"~{\" => [\n    0 => \"insertText:\"\n    1 => \"“\"\n  ]\n"
            u8"  \"~}\" => [\n    0 => \"insertText:\"\n    1 => \"”\"\n  ]\n"
            u8"  \"\uF729\" => \"moveToBeginningOfLine:\"\n  \"\uF72B\" => \"moveToEndOfLine:\"\n}\n",
            "" },
        // A dict within a dict, its key a control key.
        { { "-extract", "^x.k.k", "raw", bindings_ }, "", 0, "deleteToEndOfParagraph:\n", "" },
        { { "-extract", "~[.1", "raw", bindings_ }, "", 0, u8"‘\n", "" },
        // What `defaults read` prints, piped in.
        { { "-convert", "xml1", "-o", "-", "-" }, kDefaultsRead, 0,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
            "1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n"
            "\t<key>AppleLanguages</key>\n\t<array>\n\t\t<string>en</string>\n\t\t<string>de-DE</string>\n"
            "\t</array>\n\t<key>NSNavLastRootDirectory</key>\n\t<string>~/Documents</string>\n"
            "\t<key>com.apple.trackpad.scaling</key>\n\t<string>1.5</string>\n"
            "\t<key>WindowFrame</key>\n\t<string>10 20 300 400 0 0 1440 877 </string>\n</dict>\n</plist>\n",
            "" },
        { { "-extract", "AppleLanguages.1", "raw", "-" }, kDefaultsRead, 0, "de-DE\n", "" },
        { { "-extract", "AppleLanguages", "raw", "-" }, kDefaultsRead, 0, "2\n", "" },
        // A lone line end is an empty dict; no byte at all is no property list.
        { { "-convert", "binary1", "-o", empty, "--", "-" }, "\n", 0, "", "" },
        { { "-p", empty }, "", 0, "{\n}\n", "" },
        { { "-p", "-" }, "", 1, "", "<stdin>: Not a plist file\n" },
        { { "-p", "-" }, "just some words\n", 1, "",
            "<stdin>: Not a plist file (as old-style text, line 1, column 6: expected '=' or ';' after the "
            "key "
            "\"just\", found 's')\n" },
        // A lone value at the top, as plutil reads it.
        { { "-p", "-" }, "\"hello\"\n", 0, "\"hello\"\n", "" },
    };
    for (const Line& line : lines) {
        std::string shown;
        for (const std::string& arg : line.args)
            shown += arg + " ";
        SCOPED_TRACE(shown);
        Check(Plutil(line.args, line.input), line);
    }
}

// What the simulated Mac's `defaults read` prints, \U escapes and all, piped into plutil.
TEST_F(PlutilOnOldStyle, DefaultsReadPipedIn)
{
    const olv::test::ScopedVariable machine("MACSIM_ROOT", (folder_ / "mac").string());
    const std::string defaults = std::string(OLV_MACSIM_BIN) + "/defaults";
    ASSERT_EQ(RunProcess({ defaults, "write", "com.example.test", "Name", "café ✓" }).status, 0);
    const ProcessResult read = RunProcess({ defaults, "read", "com.example.test" });
    ASSERT_EQ(read.status, 0) << read.err;
    ASSERT_NE(read.out.find("\\U00e9"), std::string::npos) << read.out;
    Check(Plutil({ "-extract", "Name", "raw", "-" }, read.out), { {}, "", 0, "café ✓\n", "" });
    Check(Plutil({ "-convert", "json", "-o", "-", "-" }, read.out),
        { {}, "", 0, "{\"Name\":\"café ✓\"}\n", "" });
}

// The file's bytes and inode: unchanged, and not replaced by a copy.
struct Identity {
    std::string bytes;
    ino_t inode = 0;
    bool operator==(const Identity& other) const { return bytes == other.bytes && inode == other.inode; }
};

Identity IdentityOf(const std::string& file)
{
    struct stat status { };
    EXPECT_EQ(::stat(file.c_str(), &status), 0);
    return { ReadFile(file), status.st_ino };
}

// Each edit verb saves the file as old-style text again, in its encoding, with only what the
// edit concerns changed; -o writes the edited text elsewhere and leaves the file alone.
TEST_F(PlutilOnOldStyle, EditsKeepTheFilesFormAndEveryOtherByte)
{
    const std::u16string head = u"/* What Finder shows */\n\n";
    const std::u16string name = u"CFBundleName = \"Lantern\";\n";
    const std::u16string copyright = u"NSHumanReadableCopyright = \"© 2009, caf\u00e9\";\n";
    struct Edit {
        std::vector<std::string> args;
        std::u16string after;
    };
    const Edit edits[] = {
        { { "-replace", "CFBundleName", "-string", "Other one" },
            head + u"CFBundleName = \"Other one\";\n" + copyright },
        { { "-insert", "NewKey", "-string", "x" }, head + name + copyright + u"NewKey = \"x\";\n" },
        { { "-remove", "CFBundleName" }, head + copyright },
        { { "set", "CFBundleName", "string", "Unpack" }, head + u"CFBundleName = \"Unpack\";\n" + copyright },
        { { "remove", "NSHumanReadableCopyright" }, head + name },
        { { "rename", "CFBundleName", "CFBundleDisplayName" },
            head + u"CFBundleDisplayName = \"Lantern\";\n" + copyright },
    };
    const std::string original = ReadFile(strings_);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.args[0]);
        WriteFile(strings_, original);
        std::vector<std::string> args = edit.args;
        if (args[0][0] == '-') {
            args.push_back(strings_);
            Check(Plutil(args), { {}, "", 0, "", "" });
        } else {
            args.insert(args.begin() + 1, strings_);
            args.insert(args.begin(), kOlvPlist);
            Check(RunProcess(args), { {}, "", 0, "", "" });
        }
        EXPECT_EQ(ReadFile(strings_), Utf16(edit.after));
    }
    WriteFile(strings_, original);
    const Identity before = IdentityOf(strings_);
    Check(Plutil({ "-replace", "CFBundleName", "-string", "Other", "-o", "-", strings_ }),
        { {}, "", 0, Utf16(head + u"CFBundleName = \"Other\";\n" + copyright), "" });
    EXPECT_TRUE(IdentityOf(strings_) == before);
}

// cat prints every fixture as it stands; convert writes old-style text, which reads back as
// the same strings; converting old-style text to it keeps the file as it is.
TEST_F(PlutilOnOldStyle, CatAndConvertToOldStyleText)
{
    const auto olvPlist = [](std::vector<std::string> args) {
        args.insert(args.begin(), kOlvPlist);
        return RunProcess(args);
    };
    for (const char* name : { "lantern-project.pbxproj", "generated-project.pbxproj",
             "utf16-InfoPlist.strings", "utf8-Localizable.strings", "DefaultKeyBinding.dict" }) {
        SCOPED_TRACE(name);
        const std::string file = kFixtures + "/" + name;
        const ProcessResult cat = olvPlist({ "cat", file });
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_TRUE(cat.out == ReadFile(file));
        const ProcessResult same = Plutil({ "-convert", "openstep", "-o", "-", file });
        EXPECT_TRUE(same.out == ReadFile(file));
    }
    const std::string xml = folder_ / "values.plist";
    WriteFile(xml,
        "<plist><dict><key>name</key><string>a \"b\"</string><key>count</key><integer>3</integer>"
        "<key>on</key><true/><key>list</key><array><string>x</string></array></dict></plist>");
    Check(olvPlist({ "convert", xml, "openstep", "-o", "-" }),
        { {}, "", 0, "{\n\tname = \"a \\\"b\\\"\";\n\tcount = 3;\n\ton = 1;\n\tlist = (\n\t\tx,\n\t);\n}\n",
            "" });
    Check(Plutil({ "-convert", "openstep", xml }), { {}, "", 0, "", "" });
    Check(olvPlist({ "json", xml }),
        { {}, "", 0,
            "{\"dict\": [[\"name\", {\"string\": \"a \\\"b\\\"\"}], [\"count\", {\"string\": \"3\"}], "
            "[\"on\", "
            "{\"string\": \"1\"}], [\"list\", {\"array\": [{\"string\": \"x\"}]}]]}\n",
            "" });
    Check(olvPlist({ "lint", xml }), { {}, "", 0, xml + ": OK\n", "" });
}

TEST_F(PlutilOnOldStyle, OlvPlistsOwnVerbsReadIt)
{
    const auto olvPlist = [](std::vector<std::string> args) {
        args.insert(args.begin(), kOlvPlist);
        return RunProcess(args);
    };
    Check(olvPlist({ "lint", bindings_ }), { {}, "", 0, bindings_ + ": OK\n", "" });
    Check(olvPlist({ "get", project_, "objects:7A3E5C017000000000000001:isa" }),
        { {}, "", 0, "PBXProject\n", "" });
    Check(olvPlist({ "json", strings_ }),
        { {}, "", 0,
            "{\"dict\": [[\"CFBundleName\", {\"string\": \"Lantern\"}], [\"NSHumanReadableCopyright\", "
            "{\"string\": \"© 2009, café\"}]]}\n",
            "" });
    Check(olvPlist({ "print", strings_ }),
        { {}, "", 0,
            "{\n  \"CFBundleName\" => \"Lantern\"\n  \"NSHumanReadableCopyright\" => \"© 2009, café\"\n}\n",
            "" });
    const std::string out = folder_ / "out.plist";
    Check(olvPlist({ "convert", strings_, "binary1", "-o", out }), { {}, "", 0, "", "" });
    EXPECT_EQ(ReadFile(out).substr(0, 8), "bplist00");
    Check(Plutil({ "-extract", "CFBundleName", "raw", out }), { {}, "", 0, "Lantern\n", "" });
}

// PlistBuddy and defaults on old-style files: they read them, and their edits keep every byte the
// edit does not concern, as the plutil verbs do; a file they cannot read is left as it was.
TEST_F(PlutilOnOldStyle, PlistBuddyAndDefaultsReadAndEditInPlace)
{
    const std::string buddy = folder_ / "PlistBuddy";
    const std::string defaults = folder_ / "defaults";
    ASSERT_EQ(::symlink(kOlvPlist.c_str(), buddy.c_str()), 0);
    ASSERT_EQ(::symlink(kOlvPlist.c_str(), defaults.c_str()), 0);
    const std::string settings = folder_ / "settings.plist";
    const std::string domain = (folder_ / "settings").string();
    const std::string text = "// kept\n{\n\tname = \"Old\"; /* beside */\n\tlist = (a, \"b c\");\n}\n";
    const std::string broken = "{ a = b; c = }\n";
    const std::string target = "7A3E5C016000000000000001";
    struct Case {
        const char* name;
        std::string file; // its path
        std::string before; // its bytes, or empty: as SetUp wrote it
        std::vector<std::string> argv;
        int status;
        std::string out;
        std::string err; // its start
        std::string after; // the file's bytes after; empty: as before
    };
    const std::string project = ReadFile(project_);
    std::string renamed = project;
    const std::string productName = "productName = \"Lantern Night Light\";";
    renamed.replace(renamed.find(productName), productName.size(), "productName = \"Lantern & Moon\";");
    const Case cases[] = {
        { "PlistBuddy prints a value", settings, text, { buddy, "-c", "Print :list:1", settings }, 0, "b c\n",
            "", "" },
        { "PlistBuddy prints a .strings file", strings_, "", { buddy, "-c", "Print :CFBundleName", strings_ },
            0, "Lantern\n", "", "" },
        { "PlistBuddy sets, adds and deletes, the rest kept", settings, text,
            { buddy, "-c", "Set :name New", "-c", "Add :count integer 3", "-c", "Delete :list:0", settings },
            0, "", "", "// kept\n{\n\tname = \"New\"; /* beside */\n\tlist = (\"b c\");\n\tcount = 3;\n}\n" },
        { "PlistBuddy edits a project in place", project_, "",
            { buddy, "-c", "Set :objects:" + target + ":productName 'Lantern & Moon'", project_ }, 0, "", "",
            renamed },
        { "PlistBuddy's new top level is written anew", settings, text,
            { buddy, "-c", "Clear array", "-c", "Add :0 string z", "-c", "Save", settings }, 0, "", "",
            "(\n\tz,\n)\n" },
        { "PlistBuddy leaves a broken file as it was", settings, broken,
            { buddy, "-c", "Set :a x", settings }, 1, "",
            "Error Reading File: " + settings + "\n" + settings
                + ": Not a plist file (as old-style text, line 1, column 14: expected a value, found '}')\n",
            "" },
        { "defaults reads the domain", settings, text, { defaults, "read", domain }, 0,
            "{\n    list =     (\n        a,\n        \"b c\"\n    );\n    name = Old;\n}\n", "", "" },
        { "defaults reads a key", settings, text, { defaults, "read", domain, "name" }, 0, "Old\n", "", "" },
        { "defaults writes a key, the rest kept", settings, text,
            { defaults, "write", domain, "name", "New" }, 0, "", "",
            "// kept\n{\n\tname = \"New\"; /* beside */\n\tlist = (a, \"b c\");\n}\n" },
        { "defaults deletes a key, the rest kept", settings, text, { defaults, "delete", domain, "list" }, 0,
            "", "", "// kept\n{\n\tname = \"Old\"; /* beside */\n}\n" },
        { "defaults leaves a broken file as it was", settings, broken,
            { defaults, "write", domain, "a", "x" }, 1, "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.before.empty())
            WriteFile(c.file, c.before);
        const std::string before = ReadFile(c.file);
        const ProcessResult result = RunProcess(c.argv);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(ReadFile(c.file), c.after.empty() ? before : c.after);
    }
}

// The JSON plutil makes of a project is the tree the independent openstep_plist reads.
TEST_F(PlutilOnOldStyle, ProjectAsJsonIsTheTreeOpenStepPlistReads)
{
    if (RunProcess({ "/usr/bin/python3", "-c", "import openstep_plist" }).status != 0)
        GTEST_SKIP() << "Debian's python3-openstep-plist is not installed (scripts/ensure-deps installs it)";
    for (const std::string& file : { project_, bindings_, strings_ }) {
        SCOPED_TRACE(file);
        const ProcessResult json = Plutil({ "-convert", "json", "-o", "-", file });
        ASSERT_EQ(json.status, 0) << json.err;
        WriteFile(folder_ / "out.json", json.out);
        const ProcessResult same = RunProcess({ "/usr/bin/python3", "-c",
            "import json, openstep_plist, sys\n"
            "raw = open(sys.argv[2], 'rb').read()\n"
            "text = raw.decode('utf-16') if raw[:2] in (b'\\xff\\xfe', b'\\xfe\\xff') else "
            "raw.decode('utf-8')\n"
            "sys.exit(0 if json.load(open(sys.argv[1])) == openstep_plist.loads(text) else 1)",
            folder_ / "out.json", file });
        EXPECT_EQ(same.status, 0) << same.err;
    }
}

} // namespace
