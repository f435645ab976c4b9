// olv-plist started as defaults (a link under that name): domains below OLV_DEFAULTS_HOME, files
// by path, every type a write takes, what read (of one domain or all) and read-type print, delete,
// export, import in every form, domains and find, and the files' kind kept.
#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using olv::test::ReadFile;
using olv::test::RunProcess;
using olv::test::ScopedVariable;
using olv::test::TempFolder;
using olv::test::WriteFile;

const std::string kOlvPlist = OLV_PLIST_TOOL;

class Defaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::symlink(kOlvPlist.c_str(), defaults.c_str()), 0);
        std::filesystem::create_directories(preferences);
    }

    olv::test::ProcessResult Run(std::vector<std::string> args, const std::string& input = {}) const
    {
        args.insert(args.begin(), defaults);
        auto result = RunProcess(args, input);
        static const std::regex kLogLine(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} defaults\[\d+:\d+\] \n)");
        result.err = std::regex_replace(result.err, kLogLine, "<log>\n");
        return result;
    }

    TempFolder folder;
    const std::string defaults = folder / "defaults";
    const std::string home = folder / "mac-home";
    const std::string preferences = home + "/Library/Preferences";
    ScopedVariable root { "OLV_DEFAULTS_HOME", home };
    ScopedVariable utc { "TZ", std::string("UTC") };
};

TEST_F(Defaults, WritesEveryTypeAndReadsItBackAsDefaultsPrintsIt)
{
    const struct {
        std::vector<std::string> value;
        const char* read;
        const char* type;
    } rows[] = {
        { { "-string", "two words" }, "two words", "string" },
        { { "plain" }, "plain", "string" },
        { { "-int", "-3" }, "-3", "integer" },
        { { "-integer", "9223372036854775807" }, "9223372036854775807", "integer" },
        { { "-float", "0.1" }, "0.1", "float" },
        { { "-float", "36" }, "36", "float" },
        { { "-bool", "YES" }, "1", "boolean" },
        { { "-bool", "false" }, "0", "boolean" },
        { { "-boolean", "TRUE" }, "1", "boolean" },
        { { "-date", "2009-03-05 07:08:09 +0000" }, "2009-03-05 07:08:09 +0000", "date" },
        { { "-date", "2009-03-05T07:08:09Z" }, "2009-03-05 07:08:09 +0000", "date" },
        { { "-data", "68656c6c6f" }, "<68656c6c 6f>", "data" },
        { { "-array", "a", "b c", "-int", "1" }, "(\n    a,\n    \"b c\",\n    1\n)", "array" },
        { { "-array" }, "(\n)", "array" },
        { { "-dict", "k", "v", "n", "-bool", "no" }, "{\n    k = v;\n    n = 0;\n}", "dictionary" },
        // Plain values are old-style text where they read as such, else strings.
        { { "(a, \"b c\")" }, "(\n    a,\n    \"b c\"\n)", "array" },
        { { "{k = (1); \"x y\" = <0a0b>;}" }, "{\n    k =     (\n        1\n    );\n    \"x y\" = <0a0b>;\n}",
            "dictionary" },
        { { "\"q\\U00e9\"" }, "q\u00e9", "string" },
        { { "-array", "{a=1;}", "()" }, "(\n        {\n        a = 1;\n    },\n        (\n    )\n)",
            "array" },
        { { "two words" }, "two words", "string" },
    };
    for (const auto& row : rows) {
        std::vector<std::string> args = { "write", "com.example.types", "Key" };
        args.insert(args.end(), row.value.begin(), row.value.end());
        const auto written = Run(args);
        EXPECT_EQ(written.status, 0) << row.read << ": " << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(Run({ "read", "com.example.types", "Key" }).out, row.read + std::string("\n"));
        EXPECT_EQ(
            Run({ "read-type", "com.example.types", "Key" }).out, "Type is " + std::string(row.type) + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(preferences + "/com.example.types.plist"));
}

TEST_F(Defaults, AddsToArraysAndDicts)
{
    ASSERT_EQ(Run({ "write", "-g", "AppleLanguages", "-array", "en" }).status, 0);
    ASSERT_EQ(Run({ "write", "NSGlobalDomain", "AppleLanguages", "-array-add", "de", "fr" }).status, 0);
    ASSERT_EQ(Run({ "write", "com.example.d", "D", "-dict-add", "a", "1" }).status, 0);
    ASSERT_EQ(Run({ "write", "com.example.d", "D", "-dict-add", "b", "-int", "2", "a", "3" }).status, 0);
    EXPECT_EQ(Run({ "read", "-globalDomain" }).out,
        "{\n    AppleLanguages =     (\n        en,\n        de,\n        fr\n    );\n}\n");
    EXPECT_EQ(Run({ "read", "com.example.d", "D" }).out, "{\n    a = 3;\n    b = 2;\n}\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(preferences + "/.GlobalPreferences.plist"));
    ASSERT_EQ(Run({ "write", "com.example.d", "S", "x" }).status, 0);
    const auto refused = Run({ "write", "com.example.d", "S", "-array-add", "y" });
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "<log>\nValue for key S is not an array\n");
}

// A value defaults would not take is refused with nothing written, never stored as something else.
TEST_F(Defaults, RefusesWhatItCannotReadAndWritesNothing)
{
    const std::string file = preferences + "/com.example.keep.plist";
    ASSERT_EQ(Run({ "write", "com.example.keep", "K", "-int", "1" }).status, 0);
    const std::string before = ReadFile(file);
    const std::vector<std::vector<std::string>> rows = {
        { "-int", "abc" },
        { "-int", "1.5" },
        { "-float", "fast" },
        { "-bool", "maybe" },
        { "-date", "yesterday" },
        { "-data", "xyz" },
        { "-data", "123" },
        { "-string" },
        { "@\\U21a9" },
        { "(a, " },
        { "-dict", "lonely" },
    };
    for (const auto& value : rows) {
        std::vector<std::string> args = { "write", "com.example.keep", "K" };
        args.insert(args.end(), value.begin(), value.end());
        const auto result = Run(args);
        EXPECT_EQ(result.status, 1) << value[0];
        EXPECT_EQ(result.err.rfind("<log>\n", 0), 0u) << result.err;
        EXPECT_EQ(ReadFile(file), before) << value[0];
    }
}

TEST_F(Defaults, SaysWhatDoesNotExist)
{
    auto result = Run({ "read", "com.example.none" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "<log>\nDomain com.example.none does not exist\n");
    result = Run({ "read", "com.example.none", "Key" });
    EXPECT_EQ(result.err, "<log>\nThe domain/default pair of (com.example.none, Key) does not exist\n");
    ASSERT_EQ(Run({ "write", "com.example.some", "Key", "v" }).status, 0);
    result = Run({ "read-type", "com.example.some", "key" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "<log>\nThe domain/default pair of (com.example.some, key) does not exist\n");
    result = Run({ "delete", "com.example.some", "Other" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "<log>\nThe domain/default pair of (com.example.some, Other) does not exist\n");
    result = Run({ "delete", "com.example.none" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "<log>\nDomain (com.example.none) not found.\nDefaults have not been changed.\n");
}

TEST_F(Defaults, DeletesKeysAndDomains)
{
    ASSERT_EQ(Run({ "write", "com.example.del", "A", "1" }).status, 0);
    ASSERT_EQ(Run({ "write", "com.example.del", "B", "2" }).status, 0);
    EXPECT_EQ(Run({ "delete", "com.example.del", "A" }).status, 0);
    EXPECT_EQ(Run({ "read", "com.example.del" }).out, "{\n    B = 2;\n}\n");
    EXPECT_EQ(Run({ "delete", "com.example.del" }).status, 0);
    EXPECT_FALSE(std::filesystem::exists(preferences + "/com.example.del.plist"));
}

TEST_F(Defaults, ReadsFilesByPathWithOrWithoutTheirExtension)
{
    const std::string file = folder / "Info.plist";
    WriteFile(file,
        "<plist "
        "version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>com.example.app</string></dict></plist>");
    for (const std::string& name : { file, (folder / "Info").string() }) {
        const auto result = Run({ "read", name, "CFBundleIdentifier" });
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "com.example.app\n");
    }
}

TEST_F(Defaults, WritesKeepABinaryFileBinaryAndAnXmlFileXml)
{
    const std::string xml = folder / "settings.plist";
    WriteFile(xml,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n");
    const std::string binary = folder / "binary.plist";
    ASSERT_EQ(RunProcess({ kOlvPlist, "convert", xml, "binary1", "-o", binary }).status, 0);
    for (const std::string& file : { xml, binary })
        ASSERT_EQ(Run({ "write", file, "Key", "-bool", "true" }).status, 0);
    EXPECT_EQ(ReadFile(binary).rfind("bplist00", 0), 0u);
    EXPECT_EQ(ReadFile(xml).rfind("<?xml", 0), 0u);
    EXPECT_EQ(Run({ "read", binary, "Key" }).out, "1\n");
    // What is no property list is never saved over.
    const std::string notes = folder / "notes.plist";
    WriteFile(notes, "notes\n");
    const auto result = Run({ "write", notes, "Key", "v" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadFile(notes), "notes\n");
}

TEST_F(Defaults, ExportsAndImports)
{
    ASSERT_EQ(Run({ "write", "com.example.io", "Name", "-string", "A & B" }).status, 0);
    auto result = Run({ "export", "com.example.io", "-" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("<key>Name</key>\n\t<string>A &amp; B</string>"), std::string::npos)
        << result.out;
    const std::string exported = folder / "exported.plist";
    EXPECT_EQ(Run({ "export", "com.example.io", exported }).status, 0);
    EXPECT_EQ(ReadFile(exported).rfind("bplist00", 0), 0u);

    EXPECT_EQ(Run({ "import", "com.example.copy", exported }).status, 0);
    EXPECT_EQ(Run({ "read", "com.example.copy", "Name" }).out, "A & B\n");
    // Standard input in every form defaults reads, old-style text as `defaults read` prints it too.
    const struct {
        const char* input;
        const char* read;
    } piped[] = {
        { "<plist version=\"1.0\"><array><string>x</string></array></plist>", "(\n    x\n)\n" },
        { "{\n    Name = \"A & B\";\n    Sizes =     (\n        1,\n        <0a0b>\n    );\n}\n",
            "{\n    Name = \"A & B\";\n    Sizes =     (\n        1,\n        <0a0b>\n    );\n}\n" },
        { "{\"n\": [true, 2.5]}", "{\n    n =     (\n        1,\n        2.5\n    );\n}\n" },
    };
    for (const auto& row : piped) {
        result = Run({ "import", "com.example.list", "-" }, row.input);
        EXPECT_EQ(result.status, 0) << row.input << ": " << result.err;
        EXPECT_EQ(Run({ "read", "com.example.list" }).out, row.read) << row.input;
    }
    result = Run({ "import", "com.example.list", "-" }, "{ a = ");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Run({ "read", "com.example.list" }).out, piped[2].read);
    EXPECT_EQ(Run({ "export", "com.example.none", "-" }).status, 1);
}

TEST_F(Defaults, ListsDomainsAndFindsWords)
{
    ASSERT_EQ(Run({ "write", "com.example.b", "Greeting", "hello world" }).status, 0);
    ASSERT_EQ(Run({ "write", "com.example.a", "Other", "-array", "x", "Hello" }).status, 0);
    ASSERT_EQ(Run({ "write", "-g", "Quiet", "1" }).status, 0);
    EXPECT_EQ(Run({ "domains" }).out, "com.example.a, com.example.b\n");
    EXPECT_EQ(Run({ "find", "HELLO" }).out,
        "Found 1 keys in domain 'com.example.a': {\n    Other =     (\n        x,\n        Hello\n    );\n}\n"
        "Found 1 keys in domain 'com.example.b': {\n    Greeting = \"hello world\";\n}\n");
}

// `read` alone prints every domain under its name, as macOS's does; a broken file is passed over.
TEST_F(Defaults, ReadsEveryDomainAtOnce)
{
    EXPECT_EQ(Run({ "read" }).out, "{\n}\n");
    ASSERT_EQ(Run({ "write", "com.example.b", "K", "v" }).status, 0);
    ASSERT_EQ(Run({ "write", "-g", "AppleLocale", "en_GB" }).status, 0);
    ASSERT_EQ(Run({ "write", "Zebra", "Z", "-array", "1" }).status, 0);
    WriteFile(preferences + "/broken.plist", "not a property list {");
    WriteFile(preferences + "/list.plist", "<plist version=\"1.0\"><array/></plist>");
    const auto result = Run({ "read" });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
        "{\n    \"Apple Global Domain\" =     {\n        AppleLocale = \"en_GB\";\n    };\n"
        "    Zebra =     {\n        Z =         (\n            1\n        );\n    };\n"
        "    \"com.example.b\" =     {\n        K = v;\n    };\n}\n");
    EXPECT_NE(result.err.find("<log>\nSkipped domain broken: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("<log>\nSkipped domain list: "), std::string::npos) << result.err;
    // With -currentHost, the domains of ByHost/ alone.
    ASSERT_EQ(Run({ "-currentHost", "write", "com.example.h", "H", "-int", "2" }).status, 0);
    EXPECT_EQ(
        Run({ "-currentHost", "read" }).out, "{\n    \"com.example.h\" =     {\n        H = 2;\n    };\n}\n");
    EXPECT_EQ(Run({ "-currentHost", "domains" }).out, "com.example.h\n");
}

TEST_F(Defaults, CurrentHostPreferencesLiveInByHost)
{
    std::filesystem::create_directories(preferences + "/ByHost");
    ASSERT_EQ(Run({ "-currentHost", "write", "-g", "idle", "-int", "0" }).status, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(preferences + "/ByHost/.GlobalPreferences.plist"));
    EXPECT_EQ(Run({ "-currentHost", "read", "-g", "idle" }).out, "0\n");
    EXPECT_EQ(Run({ "read", "-g", "idle" }).status, 1);
}

TEST_F(Defaults, UsageEndsWith255)
{
    for (const std::vector<std::string>& args :
        std::vector<std::vector<std::string>> { {}, { "frobnicate" }, { "read", "a", "b", "c" } }) {
        const auto result = Run(args);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.err.rfind("Command line interface to a user's defaults.\n", 0), 0u);
    }
    EXPECT_EQ(RunProcess({ kOlvPlist, "defaults", "domains" }).status, 0);
}

} // namespace
