// olv-plist's commands run in-process: what they print, what they store, and that a failed
// command writes nothing.
#include "olvander/plist/plist.h"
#include "tests/support/plist_tool_runner.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"
#include "tools/olv-plist/commands.h"
#include "tools/olv-plist/json_writer.h"
#include "tools/olv-plist/key_path.h"

#include <gtest/gtest.h>

namespace olv::plisttool {
namespace {

using test::ListFolder;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

using Result = test::ProcessResult;
using test::RunCommand;

// Opening of an XML property list up to its root dict, in the same bytes the writer puts at the
// top of every file it saves.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict>\n";

// Wraps the given entry lines in that opening and the closing dict and plist tags, so a test
// writes only its keys and values.
std::string Document(const std::string& entries)
{
    return kHeader + entries + "</dict>\n</plist>\n";
}

// Every kind of entry, in the writer's own layout.
const std::string kSample
    = Document("\t<key>Name</key>\n\t<string>Tom &amp; \"Jerry\" &lt;3 \\ é</string>\n"
               "\t<key>Count</key>\n\t<integer>-42</integer>\n"
               "\t<key>Ratio</key>\n\t<real>2.5</real>\n"
               "\t<key>On</key>\n\t<true/>\n"
               "\t<key>Off</key>\n\t<false/>\n"
               "\t<key>When</key>\n\t<date>2009-03-05T07:08:09Z</date>\n"
               "\t<key>Blob</key>\n\t<data>\n\tAAEC\n\t</data>\n"
               "\t<key>Odd</key>\n\t<uid>7</uid>\n"
               "\t<key>Empty</key>\n\t<dict/>\n"
               "\t<key>None</key>\n\t<array/>\n"
               "\t<key>Nest</key>\n\t<dict>\n"
               "\t\t<key>a:b</key>\n\t\t<string>colon</string>\n"
               "\t\t<key>List</key>\n\t\t<array>\n\t\t\t<string>zero</string>\n\t\t\t<dict>\n"
               "\t\t\t\t<key>deep</key>\n\t\t\t\t<integer>1</integer>\n\t\t\t</dict>\n\t\t</array>\n"
               "\t</dict>\n");

// Each test gets its own temporary folder, so files written by one test are never seen by another.
class OlvPlist : public ::testing::Test {
protected:
    // Writes kSample over sample.plist on every call, so a loop that calls it per case starts each
    // case from the same untouched file.
    std::string Sample()
    {
        const std::string path = folder_ / "sample.plist";
        WriteFile(path, kSample);
        return path;
    }

    TempFolder folder_;
};

// cat must print the same bytes that the library's Save produces for the same input, and must
// leave the file it read unchanged.
TEST_F(OlvPlist, CatPrintsExactlyWhatSaveWrites)
{
    const std::vector<std::string> inputs = {
        kSample,
        // Another program's layout: spaces, CRLF, a comment, several elements on a line.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- made elsewhere -->\r\n<plist "
        "version=\"1.0\"><dict>\r\n"
        "  <key>a</key><string>x &amp; y</string>\r\n  <key>list</key><array><integer>1</integer>"
        "<integer>2</integer></array>\r\n  <key>s</key><string/>\r\n</dict></plist>\r\n",
    };
    // Two copies of the same input: cat reads a.plist, while the library loads and saves b.plist.
    // The check then compares tool output against library output for identical bytes.
    for (const std::string& input : inputs) {
        WriteFile(folder_ / "a.plist", input);
        WriteFile(folder_ / "b.plist", input);
        plist saved(folder_ / "b.plist");
        // ASSERT ends the test here, because saving and comparing a document that failed to load
        // would test nothing.
        ASSERT_FALSE(saved.error()) << saved.errorMessage();
        saved.Save();
        const Result result = RunCommand({ "cat", folder_ / "a.plist" });
        EXPECT_EQ(result.status, kSucceeded) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, ReadFile(folder_ / "b.plist"));
        // cat only reads: the CRLF input stays CRLF on disk even though the printed form is the
        // writer's layout.
        EXPECT_EQ(ReadFile(folder_ / "a.plist"), input);
    }
    // The writer's own layout comes back byte for byte.
    EXPECT_EQ(RunCommand({ "cat", Sample() }).out, kSample);
}

// Each value becomes an object keyed by its type name, and a dict becomes an array of [key, value]
// pairs in file order. Numbers, dates and uids stay strings and booleans become JSON true/false.
// Entities are decoded (&amp; gives &), and the layout whitespace inside data is dropped
// ("\n\tAAEC\n\t" gives "AAEC").
TEST_F(OlvPlist, JsonIsTheCanonicalTree)
{
    const Result result = RunCommand({ "json", Sample() });
    EXPECT_EQ(result.status, kSucceeded) << result.err;
    EXPECT_EQ(result.out,
        "{\"dict\": [[\"Name\", {\"string\": \"Tom & \\\"Jerry\\\" <3 \\\\ é\"}], "
        "[\"Count\", {\"integer\": \"-42\"}], [\"Ratio\", {\"real\": \"2.5\"}], "
        "[\"On\", {\"boolean\": true}], [\"Off\", {\"boolean\": false}], "
        "[\"When\", {\"date\": \"2009-03-05T07:08:09Z\"}], [\"Blob\", {\"data\": \"AAEC\"}], "
        "[\"Odd\", {\"uid\": \"7\"}], [\"Empty\", {\"dict\": []}], [\"None\", {\"array\": []}], "
        "[\"Nest\", {\"dict\": [[\"a:b\", {\"string\": \"colon\"}], [\"List\", {\"array\": "
        "[{\"string\": \"zero\"}, {\"dict\": [[\"deep\", {\"integer\": \"1\"}]]}]}]]}]]}\n");
}

TEST(JsonString, KeepsEveryCharacterAndStaysValid)
{
    const std::pair<std::string, std::string> cases[] = {
        { "plain", "\"plain\"" },
        { "q\"b\\s/", "\"q\\\"b\\\\s/\"" },
        { "\n\r\t\b\f\x01\x1f\x7f", "\"\\n\\r\\t\\b\\f\\u0001\\u001f\x7f\"" },
        { "é日本✓\xF0\x9F\x98\x80", "\"é日本✓\xF0\x9F\x98\x80\"" },
        // Bytes that are no UTF-8: a lone continuation, an overlong form, a surrogate, a cut sequence.
        { "a\x80"
          "b\xC0\xAF"
          "c\xED\xA0\x80"
          "d\xE6\x97",
            "\"a\\ufffdb\\ufffd\\ufffdc\\ufffd\\ufffd\\ufffdd\\ufffd\\ufffd\"" },
    };
    for (const auto& [text, json] : cases)
        EXPECT_EQ(JsonString(text), json) << text;
}

TEST(KeyPath, SplitsAtColonsUnlessEscaped)
{
    // A path without a colon is a single key.
    EXPECT_EQ(SplitKeyPath("a"), std::vector<std::string> { "a" });
    EXPECT_EQ(SplitKeyPath("a:b:0"), (std::vector<std::string> { "a", "b", "0" }));
    // A backslash escapes a colon or another backslash: "a\:b" stays one key, and "c\\" ends as c
    // followed by a single backslash.
    EXPECT_EQ(SplitKeyPath("a\\:b:c\\\\"), (std::vector<std::string> { "a:b", "c\\" }));
    // A bare colon splits into two empty keys rather than being refused.
    EXPECT_EQ(SplitKeyPath(":"), (std::vector<std::string> { "", "" }));
}

// Dict keys match regardless of case (count, RATIO, nest, Deep), and array elements are picked by
// decimal index. The value prints decoded, followed by one newline.
TEST_F(OlvPlist, GetPrintsOneValue)
{
    const std::string file = Sample();
    const std::pair<std::string, std::string> cases[] = {
        { "Name", "Tom & \"Jerry\" <3 \\ é" },
        { "count", "-42" },
        { "RATIO", "2.5" },
        { "On", "true" },
        { "When", "2009-03-05T07:08:09Z" },
        { "Blob", "AAEC" },
        { "Odd", "7" },
        { "Nest:a\\:b", "colon" },
        { "nest:list:0", "zero" },
        { "Nest:List:1:Deep", "1" },
    };
    for (const auto& [path, value] : cases) {
        const Result result = RunCommand({ "get", file, path });
        EXPECT_EQ(result.status, kSucceeded) << path << result.err;
        EXPECT_EQ(result.out, value + "\n") << path;
        EXPECT_EQ(result.err, "");
    }
    // A read-only command leaves the file byte for byte as written.
    EXPECT_EQ(ReadFile(file), kSample);
}

// A missing key or an index past the array's end reports the key that failed. Stepping into a
// string gives Type Mismatch, and asking for a dict or array as a value gives Illegal Type.
TEST_F(OlvPlist, GetFailsWithTheLibrarysMessage)
{
    const std::string file = Sample();
    const std::pair<std::string, std::string> cases[] = {
        { "Missing", "Key Missing does not exist" },
        { "Nest:List:2", "Key 2 does not exist" },
        { "Nest:Nope:x", "Key Nope does not exist" },
        { "Name:x", "Type Mismatch: Name is a string" },
        { "Nest", "Illegal Type: Nest is a dict" },
        { "Nest:List", "Illegal Type: List is a array" },
    };
    for (const auto& [path, message] : cases) {
        const Result result = RunCommand({ "get", file, path });
        EXPECT_EQ(result.status, kFailed) << path;
        EXPECT_EQ(result.err, "olv-plist: " + message + "\n") << path;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(ReadFile(file), kSample);
}

// A missing file is reported as not existing. A file that parses as no plist gets the reader's own
// error with line and column.
TEST_F(OlvPlist, EveryCommandFailsOnAMissingFileOrANonPlist)
{
    WriteFile(folder_ / "text", "just text\n");
    for (const char* command : { "cat", "json", "get", "set" }) {
        for (const std::string file : { folder_ / "missing.plist", folder_ / "text" }) {
            std::vector<std::string> args = { command, file };
            // get and set need a key, and set also needs a type and value. Without them the
            // command would stop at its argument count and never reach the file.
            if (args[0] == "get" || args[0] == "set")
                args.push_back("k");
            if (args[0] == "set")
                args.insert(args.end(), { "string", "v" });
            const Result result = RunCommand(args);
            EXPECT_EQ(result.status, kFailed) << command << " " << file;
            const std::string message = file == folder_ / "text" ? file
                    + ": Not a plist file (as old-style text, line 1, column 6: expected '=' or ';' after "
                      "the "
                      "key \"just\", found 't')"
                                                                 : file + " does not exist";
            EXPECT_EQ(result.err, "olv-plist: " + message + "\n");
            EXPECT_EQ(result.out, "");
        }
    }
    // No command created the missing file or left a lock or temporary file beside the ones that
    // were there.
    EXPECT_EQ(ListFolder(folder_.path()), std::vector<std::string> { "text" });
    EXPECT_EQ(ReadFile(folder_ / "text"), "just text\n");
}

// The type name ignores case ("STRING"), and each setter normalizes its value: "-0017" is stored
// as -17, 3.14159 reads back as 3.1, and YES as true. data replaces a scalar of any other type.
TEST_F(OlvPlist, SetStoresWithTheLibrarysSettersAndSaves)
{
    struct Case {
        std::string path, type, value;
        std::string storedType, storedText;
    };
    const std::vector<Case> cases = {
        { "Name", "string", "a < b & c", "string", "a < b & c" },
        { "New", "STRING", "", "string", "" },
        { "Count", "integer", "-0017", "integer", "-17" },
        { "Big", "integer", "9007199254740992", "integer", "9007199254740992" },
        { "Ratio", "real", "3.14159", "real", "3.1" },
        { "On", "boolean", "false", "boolean", "false" },
        { "Off", "boolean", "YES", "boolean", "true" },
        { "When", "date", "2010-12-31 23:59:58", "date", "2010-12-31 23:59:58" },
        { "Blob", "data", "AAECAw==", "data", "AAECAw==" },
        { "Count", "data", "", "data", "" }, // data replaces any scalar
        { "Nest:a\\:b", "string", "x", "string", "x" },
        { "Fresh:Path:Leaf", "integer", "5", "integer", "5" },
        { "Nest:List:0", "string", "first", "string", "first" },
        { "Nest:List:2", "real", "0.125", "real", "0.125" },
        { "Nest:List:2", "date", "2009-03-05T07:08:09Z", "date", "2009-03-05T07:08:09Z" },
    };
    for (const Case& c : cases) {
        const std::string file = Sample();
        const Result result = RunCommand({ "set", file, c.path, c.type, c.value });
        ASSERT_EQ(result.status, kSucceeded) << c.path << result.err;
        EXPECT_EQ(result.out + result.err, "");

        // The stored result is checked by reading the file back with the library rather than by
        // trusting the tool's output.
        plist document(file);
        ASSERT_FALSE(document.error()) << document.errorMessage();
        plistDict* node = &document.root();
        const std::vector<std::string> keys = SplitKeyPath(c.path);
        // Every key but the last is looked up with Find and its child followed. Only the final
        // lookup is checked for null.
        for (size_t i = 0; i + 1 < keys.size(); ++i)
            node = node->Find(keys[i])->child();
        const plistDict::Entry* entry = node->Find(keys.back());
        ASSERT_NE(entry, nullptr) << c.path;
        EXPECT_EQ(entry->type(), c.storedType) << c.path;
        // Dates set by key are written in the file's form and read back in it.
        const std::string expected
            = c.storedType == "date" ? PlistDate::FromText(c.storedText)->PlistDateTime() : c.storedText;
        EXPECT_EQ(entry->value(), expected) << c.path;
        const bool newAtRoot = c.path == "New" || c.path == "Big" || c.path.rfind("Fresh", 0) == 0;
        // The sample's root holds 11 entries. A case that adds a root key, Fresh's whole path
        // included, makes 12.
        EXPECT_EQ(document.root().count(), newAtRoot ? 12 : 11) << c.path;
        EXPECT_EQ(ListFolder(folder_.path()), std::vector<std::string> { "sample.plist" });
    }
}

// Errors found in the document exit with kFailed. Values that cannot be parsed exit with
// kWrongUsage before the file is touched. 9007199254740993 is refused here while 9007199254740992
// was stored above.
TEST_F(OlvPlist, AFailedSetWritesNothing)
{
    struct Case {
        std::vector<std::string> args; // after the file
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        { { "Name", "integer", "5" }, kFailed, "Type Mismatch: Name is a string" },
        { { "On", "string", "x" }, kFailed, "Type Mismatch: On is a boolean" },
        { { "Nest", "string", "x" }, kFailed, "Illegal Type: Nest is a dict" },
        { { "Nest", "data", "AAAA" }, kFailed, "Illegal Type: Nest is a dict" },
        { { "Name:x", "string", "x" }, kFailed, "Type Mismatch: Name is a string" },
        { { "Nest:List:5", "string", "x" }, kFailed, "Key 5 does not exist" },
        { { "Nest:List:x", "string", "x" }, kFailed, "Key x does not exist" },
        { { "Nest:List:2", "integer", "3000000000" }, kFailed,
            "3000000000 is too large for an array element, which holds 32-bit integers" },
        { { "Name", "colour", "red" }, kWrongUsage,
            "Unknown type colour: use string, integer, real, boolean, date or data" },
        { { "Count", "integer", "1.5" }, kWrongUsage,
            "1.5 is not a whole number that can be stored exactly" },
        { { "Count", "integer", "9007199254740993" }, kWrongUsage,
            "9007199254740993 is not a whole number that can be stored exactly" },
        { { "Ratio", "real", "nan" }, kWrongUsage, "nan is not a finite decimal number" },
        { { "Ratio", "real", "1e999" }, kWrongUsage, "1e999 is not a finite decimal number" },
        { { "On", "boolean", "maybe" }, kWrongUsage, "maybe is not a boolean: use true or false" },
        { { "When", "date", "yesterday" }, kWrongUsage,
            "yesterday is not a date: use YYYY-MM-DDTHH:MM:SSZ or YYYY-MM-DD HH:MM:SS" },
        { { "Blob", "data", "AAE" }, kWrongUsage, "AAE is not Base64 text" },
        { { "Blob", "data", "AA AA" }, kWrongUsage, "AA AA is not Base64 text" },
    };
    for (const Case& c : cases) {
        const std::string file = Sample();
        std::vector<std::string> args = { "set", file };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result result = RunCommand(args);
        EXPECT_EQ(result.status, c.status) << c.message;
        // Only the first line is compared: its length is the message plus the 11 characters of
        // "olv-plist: " plus the newline, which makes the 12.
        EXPECT_EQ(result.err.substr(0, c.message.size() + 12), "olv-plist: " + c.message + "\n");
        // The pointer to --help appears exactly when the status is wrong usage, and never for a
        // document error.
        EXPECT_EQ(result.err.find("olv-plist: see olv-plist --help\n") != std::string::npos,
            c.status == kWrongUsage)
            << result.err;
        // Every refused set leaves the sample byte for byte as written and adds no file.
        EXPECT_EQ(ReadFile(file), kSample) << c.message;
        EXPECT_EQ(ListFolder(folder_.path()), std::vector<std::string> { "sample.plist" });
    }
}

// Wrong usage prints one line naming the problem and one pointing to --help, with nothing on
// stdout.
TEST_F(OlvPlist, WrongUsageIsOneLineAndAPointerToHelp)
{
    const std::string file = Sample();
    // One line of what is wrong, then where the help is: never the whole help.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        { {}, "no command given" },
        { { "cat" }, "usage: olv-plist cat FILE" },
        { { "cat", file, file }, "usage: olv-plist cat FILE" },
        { { "get", file }, "usage: olv-plist get FILE KEY[:KEY...]" },
        { { "set", file, "k", "string" }, "usage: olv-plist set FILE KEY[:KEY...] TYPE VALUE" },
        { { "frobnicate", file }, "unknown command 'frobnicate'" },
        { { "convert", file, "json", "-x", "out" }, "usage: olv-plist convert FILE FORMAT [-o OUT]" },
        { { "--wait", "soon", "get", file, "k" }, "--wait takes a whole number of seconds, not soon" },
    };
    for (const auto& c : cases) {
        const Result result = RunCommand(c.args);
        EXPECT_EQ(result.status, kWrongUsage) << c.message;
        EXPECT_EQ(result.err, "olv-plist: " + c.message + "\nolv-plist: see olv-plist --help\n");
        EXPECT_EQ(result.out, "");
    }
    // Every registered command has a usage line in the help, written as the tool name, the command
    // name and a space.
    for (const Command& command : Commands())
        EXPECT_NE(Usage().find(std::string("olv-plist ") + command.name + " "), std::string::npos)
            << command.name;
    // What an editor can rely on: the lock, and that a file not read whole is never saved.
    EXPECT_NE(Usage().find(
                  "Editing commands (set, remove, copy, move, rename) hold a lock on FILE from reading it to "
                  "saving it,\nso that edits made at the same time follow one another and none is lost; "
                  "reading commands take none."),
        std::string::npos);
    // The help must also say that a file not read whole is never saved.
    EXPECT_NE(Usage().find("never saved"), std::string::npos);
    EXPECT_EQ(ReadFile(file), kSample);
}

} // namespace
} // namespace olv::plisttool
