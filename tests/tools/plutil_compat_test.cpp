// olv-plist started as `plutil`, as the real world's scripts call it: what a script needs of each
// verb, in tables of cases taken from public scripts, and first of all that nothing is ever
// written to a file the command line did not name as an output.
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using olv::test::ListFolder;
using olv::test::ProcessResult;
using olv::test::ReadFile;
using olv::test::RunProcess;
using olv::test::TempFolder;
using olv::test::WriteFile;

const std::string kOlvPlist = OLV_PLIST_TOOL;

const std::string kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<plist version=\"1.0\">\n";

// A kext's Info.plist, shaped as the one the data loss was first seen on.
const std::string kInfoPlist = kXmlHeader
    + "<dict>\n"
      "\t<key>BuildMachineOSBuild</key>\n\t<string>19H15</string>\n"
      "\t<key>CFBundleDevelopmentRegion</key>\n\t<string>English</string>\n"
      "\t<key>CFBundleExecutable</key>\n\t<string>Lilu</string>\n"
      "\t<key>CFBundleIdentifier</key>\n\t<string>as.vit9696.Lilu</string>\n"
      "\t<key>CFBundleInfoDictionaryVersion</key>\n\t<string>6.0</string>\n"
      "\t<key>CFBundleName</key>\n\t<string>Lilu</string>\n"
      "\t<key>CFBundlePackageType</key>\n\t<string>KEXT</string>\n"
      "\t<key>CFBundleShortVersionString</key>\n\t<string>1.5.1</string>\n"
      "\t<key>CFBundleSupportedPlatforms</key>\n\t<array>\n\t\t<string>MacOSX</string>\n\t</array>\n"
      "\t<key>CFBundleVersion</key>\n\t<string>1.5.1</string>\n"
      "\t<key>DTPlatformBuild</key>\n\t<string>12A7300</string>\n"
      "\t<key>LSMinimumSystemVersion</key>\n\t<string>10.6</string>\n"
      "\t<key>IOKitPersonalities</key>\n\t<dict>\n"
      "\t\t<key>as.vit9696.Lilu</key>\n\t\t<dict>\n"
      "\t\t\t<key>IOClass</key>\n\t\t\t<string>Lilu</string>\n"
      "\t\t\t<key>IOProbeScore</key>\n\t\t\t<integer>1000</integer>\n"
      "\t\t\t<key>IOResourceMatch</key>\n\t\t\t<string>IOKit</string>\n"
      "\t\t</dict>\n\t</dict>\n"
      "\t<key>OSBundleCompatibleVersion</key>\n\t<string>1.2.0</string>\n"
      "\t<key>OSBundleRequired</key>\n\t<string>Root</string>\n"
      "\t<key>BuildDate</key>\n\t<date>2020-10-05T10:11:12Z</date>\n"
      "\t<key>Signature</key>\n\t<data>3q2+7w==</data>\n"
      "\t<key>Enabled</key>\n\t<true/>\n"
      "\t<key>Ratio</key>\n\t<real>2.5</real>\n"
      "</dict>\n</plist>\n";

// A vendor API's token answer, as scripts pipe it into plutil.
const std::string kTokenJson
    = R"({"token":"eyJhbGciOiJIUzUxMiJ9.e30.c2ln","expires":"2024-05-01T12:00:00.000Z",)"
      R"("refresh":null,"scopes":["read","write"],"ttl":1800})";

ProcessResult Launch(
    const std::string& program, const std::vector<std::string>& args, const std::string& input = {})
{
    std::vector<std::string> argv = { program };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, input);
}

// A `plutil` link to the built program in its own folder.
class PlutilLink {
public:
    PlutilLink()
        : path_(folder_ / "plutil")
    {
        EXPECT_EQ(::symlink(kOlvPlist.c_str(), path_.c_str()), 0);
    }
    const std::string& path() const { return path_; }

private:
    TempFolder folder_;
    std::string path_;
};

// What a file is: its bytes, its inode and its modification time.
struct FileState {
    std::string bytes;
    ino_t inode = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileState& other) const
    {
        return bytes == other.bytes && inode == other.inode && mtimeNs == other.mtimeNs;
    }
};

FileState StateOf(const std::string& file)
{
    struct stat info { };
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return { ReadFile(file), info.st_ino, int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec };
}

std::string Joined(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& arg : args)
        line += (line.empty() ? "" : " ") + arg;
    return line;
}

// The inputs, one per form a script meets: XML, binary, JSON (with null), old-style text (a
// UTF-16 .strings file, an Xcode project, one with a fault), a lone value, a file cut short,
// text that is no property list, an empty file.
std::map<std::string, std::string> Inputs(const TempFolder& folder)
{
    std::map<std::string, std::string> inputs = {
        { "Info.plist", kInfoPlist },
        { "token.json", kTokenJson },
        { "lone.plist", kXmlHeader + "<string>1.5.1</string>\n</plist>\n" },
        { "cut.plist", kInfoPlist.substr(0, kInfoPlist.size() / 2) },
        { "notes.txt", "not a property list at all\n" },
        { "Localizable.strings", std::string("\xFF\xFE\"\0K\0\"\0 \0=\0 \0\"\0v\0\"\0;\0\n\0", 24) },
        { "project.pbxproj",
            "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tK = (a, b);\n\tobjects = {\n\t};\n}\n" },
        { "broken.strings", "\"K\" = \"v\"\n" },
        { "empty.plist", "" },
    };
    WriteFile(folder / "source.plist", kInfoPlist);
    const ProcessResult binary
        = Launch(kOlvPlist, { "convert", folder / "source.plist", "binary1", "-o", folder / "binary.plist" });
    EXPECT_EQ(binary.status, 0) << binary.err;
    inputs["binary.plist"] = ReadFile(folder / "binary.plist");
    fs::remove(folder / "source.plist");
    fs::remove(folder / "binary.plist");
    for (const auto& [name, bytes] : inputs)
        WriteFile(folder / name, bytes);
    return inputs;
}

// Every verb that only reads its FILE, in every form a script gives it, through both command
// lines: the inputs keep their bytes, inode and time, and no file appears beside them.
// "FILE" stands for the input, "OUT" for an output in another folder, "K" for a key the input
// holds or not.
TEST(PlutilNeverWritesItsInputs, EveryReadingVerbOnEveryFormat)
{
    PlutilLink plutil;
    TempFolder inputs;
    TempFolder outputs;
    const std::string out = outputs / "out";
    const std::vector<std::vector<std::string>> plutilLines = {
        { "-p", "FILE" },
        { "-lint", "FILE" },
        { "-lint", "-s", "FILE" },
        { "FILE" },
        { "-s", "FILE" },
        { "-extract", "K", "raw", "FILE" },
        { "-extract", "K", "raw", "-n", "FILE" },
        { "-extract", "K", "raw", "-expect", "string", "FILE" },
        { "-extract", "K", "xml1", "FILE" },
        { "-extract", "K", "binary1", "FILE" },
        { "-extract", "K", "json", "FILE" },
        { "-extract", "K", "json", "-r", "FILE" },
        { "-extract", "K", "xml1", "-o", "-", "FILE" },
        { "-extract", "K", "xml1", "-o", "OUT", "FILE" },
        { "-extract", "K", "raw", "-o", "/dev/stdout", "FILE" },
        { "-extract", "K", "raw", "-o", "/dev/stderr", "FILE" },
        { "-extract", "K", "raw", "-o", "/dev/null", "FILE" },
        { "-type", "K", "FILE" },
        { "-type", "K", "-expect", "dictionary", "FILE" },
        { "-convert", "xml1", "-o", "OUT", "FILE" },
        { "-convert", "binary1", "-o", "OUT", "FILE" },
        { "-convert", "json", "-o", "-", "FILE" },
        { "-convert", "json", "-r", "-o", "/dev/stdout", "FILE" },
        { "-convert", "xml1", "-o", "/dev/null", "FILE" },
        { "-convert", "swift", "-o", "OUT", "FILE" },
        { "-convert", "objc", "-o", "OUT", "FILE" },
        { "-insert", "New", "-string", "x", "-o", "OUT", "FILE" },
        { "-insert", "K", "-bool", "YES", "-o", "-", "FILE" },
        { "-replace", "K", "-integer", "7", "-o", "OUT", "FILE" },
        { "-replace", "K", "-json", "{\"a\":[1]}", "-o", "/dev/stdout", "FILE" },
        { "-remove", "K", "-o", "OUT", "FILE" },
        { "-insert", "K", "-string", "x", "-append", "-o", "OUT", "FILE" },
    };
    const std::vector<std::vector<std::string>> olvPlistLines = {
        { "cat", "FILE" },
        { "print", "FILE" },
        { "json", "FILE" },
        { "lint", "FILE" },
        { "get", "FILE", "K" },
        { "find", "FILE", "1" },
        { "dump", "FILE" },
        { "convert", "FILE", "xml1", "-o", "OUT" },
        { "convert", "FILE", "json", "-o", "-" },
        { "-extract", "K", "raw", "FILE" },
        { "-extract", "K", "xml1", "FILE" },
    };
    const std::map<std::string, std::string> files = Inputs(inputs);
    const std::vector<std::string> listing = ListFolder(inputs.path());
    std::map<std::string, FileState> before;
    for (const auto& [name, bytes] : files)
        before[name] = StateOf(inputs / name);

    int runs = 0;
    for (const auto& [program, lines] :
        { std::pair { plutil.path(), plutilLines }, std::pair { kOlvPlist, olvPlistLines } }) {
        for (const auto& [name, bytes] : files) {
            for (const char* key :
                { "CFBundleShortVersionString", "IOKitPersonalities", "token", "Missing" }) {
                for (const std::vector<std::string>& line : lines) {
                    std::vector<std::string> args;
                    for (const std::string& arg : line)
                        args.push_back(arg == "FILE" ? (inputs / name).string()
                                : arg == "OUT"       ? out
                                : arg == "K"         ? std::string(key)
                                                     : arg);
                    SCOPED_TRACE(program + " " + Joined(args));
                    Launch(program, args);
                    ++runs;
                    EXPECT_TRUE(StateOf(inputs / name) == before[name]) << name << " was written";
                    fs::remove(out);
                }
            }
        }
    }
    EXPECT_GT(runs, 1000);
    EXPECT_EQ(ListFolder(inputs.path()), listing);
    for (const auto& [name, state] : before)
        EXPECT_TRUE(StateOf(inputs / name) == state) << name;
}

// The same through a symbolic link and a second hard link: neither the link nor the file it names
// is replaced.
TEST(PlutilNeverWritesItsInputs, ThroughLinks)
{
    PlutilLink plutil;
    TempFolder folder;
    const std::string file = folder / "Info.plist";
    WriteFile(file, kInfoPlist);
    ASSERT_EQ(::symlink(file.c_str(), (folder / "symlink.plist").c_str()), 0);
    ASSERT_EQ(::link(file.c_str(), (folder / "hardlink.plist").c_str()), 0);
    const FileState before = StateOf(file);
    for (const char* name : { "symlink.plist", "hardlink.plist" }) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
                 { "-extract", "CFBundleShortVersionString", "raw", folder / name },
                 { "-extract", "IOKitPersonalities", "xml1", folder / name },
                 { "-extract", "CFBundleSupportedPlatforms", "binary1", folder / name },
                 { "-extract", "CFBundleVersion", "json", folder / name },
                 { "-replace", "CFBundleVersion", "-string", "2", "-o", "-", folder / name },
                 { "-convert", "json", "-o", "-", folder / name } }) {
            SCOPED_TRACE(Joined(args));
            const ProcessResult result = Launch(plutil.path(), args);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(StateOf(file) == before);
        }
    }
    EXPECT_TRUE(fs::is_symlink(folder / "symlink.plist"));
    EXPECT_EQ(ListFolder(folder.path()),
        (std::vector<std::string> { "Info.plist", "hardlink.plist", "symlink.plist" }));
}

// The report that opened this: `plutil -extract KEY raw FILE` wrote the value over FILE. A raw
// value goes to standard output unless -o is given (plutil(1), "raw"); so do xml1, binary1 and
// json, which plutil(1) leaves unsaid, as the choice that cannot lose a file.
TEST(PlutilNeverWritesItsInputs, ExtractWithoutOutputPrints)
{
    PlutilLink plutil;
    TempFolder folder;
    const std::string file = folder / "Info.plist";
    WriteFile(file, kInfoPlist);
    const FileState before = StateOf(file);
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        { { "-extract", "CFBundleShortVersionString", "raw", file }, "1.5.1\n" },
        { { "-extract", "CFBundleShortVersionString", "raw", "-n", file }, "1.5.1" },
        { { "-extract", "CFBundleShortVersionString", "json", file }, "\"1.5.1\"\n" },
        { { "-extract", "CFBundleSupportedPlatforms", "xml1", file },
            kXmlHeader + "<array>\n\t<string>MacOSX</string>\n</array>\n</plist>\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const ProcessResult result = Launch(plutil.path(), c.args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_TRUE(StateOf(file) == before);
    }
    const ProcessResult binary = Launch(plutil.path(), { "-extract", "IOKitPersonalities", "binary1", file });
    EXPECT_EQ(binary.out.substr(0, 8), "bplist00");
    EXPECT_TRUE(StateOf(file) == before);
    // Named as the output, the file itself is written.
    const ProcessResult named
        = Launch(plutil.path(), { "-extract", "CFBundleSupportedPlatforms", "xml1", "-o", file, file });
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(ReadFile(file), kXmlHeader + "<array>\n\t<string>MacOSX</string>\n</array>\n</plist>\n");
}

// -o /dev/stdout and -o /dev/stderr write to the stream, also when it stands for a file:
// `>> log` appends to the log, as a shell's own redirection does, and never replaces it.
TEST(PlutilNeverWritesItsInputs, StreamsNamedAsOutputsAreWrittenNotReplaced)
{
    PlutilLink plutil;
    TempFolder folder;
    const std::string file = folder / "Info.plist";
    WriteFile(file, kInfoPlist);
    const std::string log = folder / "log";
    WriteFile(log, "earlier line\n");
    const FileState logBefore = StateOf(log);
    for (const char* stream : { "/dev/stdout", "/dev/stderr" }) {
        const std::string redirect = std::string(stream) == "/dev/stdout" ? ">>" : "2>>";
        const ProcessResult result = RunProcess(
            { "/bin/sh", "-c", "\"$0\" -extract CFBundleVersion raw -o \"$1\" \"$2\" " + redirect + " \"$3\"",
                plutil.path(), stream, file, log });
        EXPECT_EQ(result.status, 0) << result.err;
    }
    EXPECT_EQ(ReadFile(log), "earlier line\n1.5.1\n1.5.1\n");
    EXPECT_EQ(StateOf(log).inode, logBefore.inode);
    const ProcessResult converted = RunProcess({ "/bin/sh", "-c",
        "\"$0\" -convert json -o /dev/stdout \"$1\" >> \"$2\"", plutil.path(), file, log });
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(ReadFile(log).substr(0, 36), "earlier line\n1.5.1\n1.5.1\n{\"BuildMach");
    EXPECT_EQ(StateOf(log).inode, logBefore.inode);
    EXPECT_EQ(ListFolder(folder.path()), (std::vector<std::string> { "Info.plist", "log" }));
}

} // namespace

namespace {

struct Case {
    std::vector<std::string> args; // "FILE" stands for the input file
    std::string input; // standard input
    int status;
    std::string out;
    std::string err; // the start of standard error; empty: nothing at all
};

// Runs each case through the `plutil` link with `file` for FILE.
void RunCases(const std::string& plutil, const std::string& file, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(arg == "FILE" ? file : arg);
        SCOPED_TRACE(Joined(args));
        const ProcessResult result = Launch(plutil, args, c.input);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out, c.out);
        if (c.err.empty()) {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
        }
    }
}

// REST answers as scripts read them (Jamf Pro's and Kandji's token answers, GitHub's installation
// token, an update feed), from a file and from standard input.
TEST(PlutilReadsJson, EveryVerbReadsItFromFilesAndStandardInput)
{
    PlutilLink plutil;
    TempFolder folder;
    const std::string jamf
        = R"({"token":"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJhcGkifQ.sig","expires":"2024-05-01T12:30:00.123Z"})";
    const std::string github = "{\n  \"token\": \"ghs_16C7e42F292c6912E7710c838347Ae178B4a\",\n"
                               "  \"expires_at\": \"2016-07-11T22:14:10Z\",\n"
                               "  \"permissions\": {\"issues\": \"write\", \"contents\": \"read\"},\n"
                               "  \"repository_selection\": \"selected\",\n  \"repositories\": null\n}\n";
    const std::string feed = R"([{"version":"2.4.1","size":5356,"ratio":0.25,"beta":false,"notes":null}])";
    const std::string file = folder / "answer.json";
    WriteFile(file, github);
    RunCases(plutil.path(), file,
        {
            { { "-extract", "token", "raw", "-" }, jamf, 0, "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJhcGkifQ.sig\n",
                "" },
            { { "-extract", "token", "raw", "-o", "-", "-" }, jamf, 0,
                "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJhcGkifQ.sig\n", "" },
            { { "-extract", "expires", "raw", "-n", "-" }, jamf, 0, "2024-05-01T12:30:00.123Z", "" },
            { { "-extract", "token", "raw", "FILE" }, "", 0, "ghs_16C7e42F292c6912E7710c838347Ae178B4a\n",
                "" },
            { { "-extract", "permissions.issues", "raw", "FILE" }, "", 0, "write\n", "" },
            { { "-extract", "permissions", "raw", "FILE" }, "", 0, "contents\nissues\n", "" },
            { { "-extract", "0.size", "raw", "-" }, feed, 0, "5356\n", "" },
            { { "-extract", "0.beta", "raw", "-" }, feed, 0, "false\n", "" },
            { { "-extract", "0.ratio", "raw", "-" }, feed, 0, "0.25\n", "" },
            { { "-extract", "0", "json", "-o", "-", "-" }, feed, 0,
                R"({"version":"2.4.1","size":5356,"ratio":0.25,"beta":false,"notes":null})"
                "\n",
                "" },
            { { "-type", "repositories", "FILE" }, "", 0, "null\n", "" },
            { { "-type", "0.size", "-" }, feed, 0, "integer\n", "" },
            { { "-lint", "FILE" }, "", 0, file + ": OK\n", "" },
            { { "-lint", "-" }, jamf, 0, "<stdin>: OK\n", "" },
            { { "-convert", "xml1", "-o", "-", "-" }, jamf, 0,
                kXmlHeader
                    + "<dict>\n\t<key>token</key>\n\t<string>eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJhcGkifQ.sig</"
                      "string>\n\t<key>expires</key>\n\t<string>2024-05-01T12:30:00.123Z</string>\n</"
                      "dict>\n</"
                      "plist>\n",
                "" },
            { { "-p", "-" }, jamf, 0,
                "{\n  \"expires\" => \"2024-05-01T12:30:00.123Z\"\n  \"token\" => "
                "\"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJhcGkifQ.sig\"\n}\n",
                "" },
            // A key that is not there fails, as a script's existence test needs.
            { { "-extract", "access_token", "raw", "-" }, jamf, 1, "",
                "No value at that key path: access_token" },
            { { "-extract", "token", "raw", "-" }, "<html>502 Bad Gateway</html>", 1, "", "<stdin>: " },
            { { "-extract", "token", "raw", "-" }, "", 1, "", "<stdin>: Not a plist file" },
        });
}

// JSON's null: read, printed, written back to JSON, and refused by its key path where the format
// has no null; never dropped, never made a string.
TEST(PlutilReadsJson, NullIsKeptOrRefusedByItsKeyPath)
{
    PlutilLink plutil;
    TempFolder folder;
    const std::string file = folder / "answer.json";
    const std::string text = R"({"id":7,"next":null,"items":[{"name":"a","tag":null}]})";
    WriteFile(file, text);
    RunCases(plutil.path(), file,
        {
            { { "-extract", "id", "raw", "FILE" }, "", 0, "7\n", "" },
            { { "-extract", "next", "json", "FILE" }, "", 0, "null\n", "" },
            { { "-extract", "next", "raw", "FILE" }, "", 1, "",
                "Could not convert next: the value at next is null, which raw cannot hold" },
            { { "-convert", "json", "-o", "-", "FILE" }, "", 0, text + "\n", "" },
            { { "-convert", "xml1", "-o", "-", "FILE" }, "", 1, "",
                "Could not convert " + file + ": the value at next is null, which xml1 cannot hold" },
            { { "-convert", "binary1", "-o", "-", "FILE" }, "", 1, "",
                "Could not convert " + file + ": the value at next is null, which binary1 cannot hold" },
            { { "-remove", "next", "-o", "-", "FILE" }, "", 0,
                R"({"id":7,"items":[{"name":"a","tag":null}]})"
                "\n",
                "" },
            { { "-convert", "xml1", "-o", "-", "-" }, R"({"items":[{"name":"a","tag":null}]})", 1, "",
                "Could not convert <stdin>: the value at items.0.tag is null, which xml1 cannot hold" },
            { { "-p", "FILE" }, "", 0,
                "{\n  \"id\" => 7\n  \"items\" => [\n    0 => {\n      \"name\" => \"a\"\n      \"tag\" => "
                "null\n    }\n  ]\n  \"next\" => null\n}\n",
                "" },
        });
    // An edit of a JSON file writes JSON again, its nulls with it.
    const ProcessResult edited = Launch(plutil.path(), { "-replace", "id", "-integer", "8", file });
    EXPECT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(ReadFile(file),
        R"({"id":8,"next":null,"items":[{"name":"a","tag":null}]})"
        "\n");
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string> { "answer.json" });
}

// JSON keeps a value's type both ways: a real is written with a fraction or an exponent, and a
// number JSON does not allow (a leading zero) is refused rather than read some other way.
TEST(PlutilReadsJson, NumbersKeepTheirTypesAndLeadingZerosAreRefused)
{
    PlutilLink plutil;
    TempFolder folder;
    const std::string file = folder / "numbers.plist";
    WriteFile(file,
        kXmlHeader
            + "<dict>\n\t<key>three</key>\n\t<real>3</real>\n\t<key>zero</key>\n\t<real>-0</real>\n"
              "\t<key>half</key>\n\t<real>2.5</real>\n\t<key>big</key>\n\t<real>1e20</real>\n"
              "\t<key>count</key>\n\t<integer>3</integer>\n</dict>\n</plist>\n");
    RunCases(plutil.path(), file,
        {
            { { "-convert", "json", "-o", "-", "FILE" }, "", 0,
                R"({"three":3.0,"zero":-0.0,"half":2.5,"big":1e20,"count":3})"
                "\n",
                "" },
            { { "-extract", "three", "json", "FILE" }, "", 0, "3.0\n", "" },
            // Read back, the reals are reals still.
            { { "-type", "three", "-" }, R"({"three":3.0,"zero":-0.0})", 0, "float\n", "" },
            { { "-type", "zero", "-" }, R"({"three":3.0,"zero":-0.0})", 0, "float\n", "" },
            { { "-type", "n", "-" }, R"({"n":0})", 0, "integer\n", "" },
            { { "-type", "n", "-" }, R"({"n":-0})", 0, "integer\n", "" },
            { { "-extract", "n", "raw", "-" }, R"({"n":0.07})", 0, "0.07\n", "" },
        });
    for (const char* bad : { R"({"n":007})", R"({"n":-01})", R"({"n":00})", R"([01.5])" }) {
        SCOPED_TRACE(bad);
        const ProcessResult lint = Launch(plutil.path(), { "-lint", "-" }, bad);
        EXPECT_EQ(lint.status, 1);
        EXPECT_NE(lint.err.find("no JSON value starts here"), std::string::npos) << lint.err;
        EXPECT_EQ(Launch(plutil.path(), { "-p", "-" }, bad).status, 1);
        const ProcessResult value = Launch(plutil.path(), { "-insert", "n", "-json", bad, "-o", "-", file });
        EXPECT_EQ(value.status, 1);
        EXPECT_EQ(value.out, "");
    }
    // A bare 007 is no JSON value, but old-style text, read first, takes it as the string "007", as
    // Apple's plutil does; as -json's value it is still refused.
    EXPECT_EQ(Launch(plutil.path(), { "-p", "-" }, "007").out, "\"007\"\n");
    EXPECT_EQ(Launch(plutil.path(), { "-insert", "n", "-json", "007", "-o", "-", file }).status, 1);
}

// The 512 levels a reader keeps: -insert and -replace take a value that ends exactly there and
// refuse one a level deeper, whatever form the value takes.
TEST(PlutilEdits, RefuseAValueOneLevelDeeperThanTheLimit)
{
    PlutilLink plutil;
    TempFolder folder;
    const std::string file = folder / "deep.plist";
    // The root and 510 arrays below it: 511 levels.
    std::string body;
    for (int i = 0; i < 510; ++i)
        body += "<array>";
    for (int i = 0; i < 510; ++i)
        body += "</array>";
    WriteFile(file, kXmlHeader + "<array>" + body + "</array></plist>\n");
    std::string bottom = "0";
    for (int i = 1; i < 510; ++i)
        bottom += ".0";
    const std::string before = ReadFile(file);
    struct Edit {
        std::vector<std::string> args;
        bool fits;
    };
    const std::vector<Edit> edits = {
        { { "-insert", bottom + ".0", "-array" }, true },
        { { "-insert", bottom + ".0", "-dictionary" }, true },
        { { "-insert", bottom + ".0", "-json", "[]" }, true },
        { { "-insert", bottom + ".0", "-xml", "<dict/>" }, true },
        { { "-insert", bottom + ".0", "-string", "leaf" }, true },
        { { "-insert", bottom + ".0", "-json", "[[]]" }, false },
        { { "-insert", bottom + ".0", "-json", "{\"a\":{}}" }, false },
        { { "-insert", bottom + ".0", "-xml", "<array><array/></array>" }, false },
        { { "-insert", bottom, "-json", "[[]]" }, true },
        { { "-insert", bottom, "-json", "[[[]]]" }, false },
        { { "-replace", bottom, "-json", "[[]]" }, true },
        { { "-replace", bottom, "-json", "[[[]]]" }, false },
        { { "-insert", bottom, "-array", "-append" }, true },
    };
    for (const Edit& edit : edits) {
        std::vector<std::string> args = edit.args;
        args.insert(args.end(), { "-o", folder / "out.plist", file });
        SCOPED_TRACE(edit.args[2] + " " + (edit.args.size() > 3 ? edit.args[3] : ""));
        const ProcessResult result = Launch(plutil.path(), args);
        EXPECT_EQ(result.status, edit.fits ? 0 : 1) << result.err;
        if (edit.fits) {
            // What was written reads back whole.
            const ProcessResult lint = Launch(plutil.path(), { "-lint", folder / "out.plist" });
            EXPECT_EQ(lint.status, 0) << lint.err;
        } else {
            EXPECT_EQ(result.err,
                "The value would nest containers deeper than 512 levels, more than the file could keep\n");
            EXPECT_FALSE(fs::exists(folder / "out.plist"));
        }
        fs::remove(folder / "out.plist");
    }
    EXPECT_EQ(ReadFile(file), before);
}

} // namespace

namespace {

// The rest of plutil's surface, as build and admin scripts use it.
TEST(PlutilSurface, DefaultLintSeveralFilesCreateBoolAndStandardInputEdits)
{
    PlutilLink plutil;
    TempFolder folder;
    const std::string info = folder / "Info.plist";
    const std::string other = folder / "Other.plist";
    WriteFile(info, kInfoPlist);
    WriteFile(other,
        kXmlHeader
            + "<dict>\n\t<key>CFBundleShortVersionString</key>\n\t<string>2.0</string>\n</dict>\n</plist>\n");
    const std::string created = folder / "Created.plist";
    RunCases(plutil.path(), info,
        {
            // A bare file list means -lint, plutil's default command.
            { { info, other }, "", 0, info + ": OK\n" + other + ": OK\n", "" },
            { { "-s", info }, "", 0, "", "" },
            { { "--", info }, "", 0, info + ": OK\n", "" },
            // Every command takes several files.
            { { "-extract", "CFBundleShortVersionString", "raw", info, other }, "", 0, "1.5.1\n2.0\n", "" },
            { { "-type", "CFBundleShortVersionString", info, other }, "", 0, "string\nstring\n", "" },
            { { "-p", other, other }, "", 0,
                "{\n  \"CFBundleShortVersionString\" => \"2.0\"\n}\n{\n  \"CFBundleShortVersionString\" => "
                "\"2.0\"\n}\n",
                "" },
            // -create writes an empty document, as Apple's tools lay it out.
            { { "-create", "xml1", created }, "", 0, "", "" },
            { { "-create", "json", "-" }, "", 0, "{}\n", "" },
            // -bool: YES if passed YES or true, in any letter case, otherwise NO.
            { { "-insert", "a", "-bool", "YES", created }, "", 0, "", "" },
            { { "-insert", "b", "-bool", "True", created }, "", 0, "", "" },
            { { "-insert", "c", "-bool", "yes", created }, "", 0, "", "" },
            { { "-insert", "d", "-bool", "NO", created }, "", 0, "", "" },
            { { "-insert", "e", "-bool", "1", created }, "", 0, "", "" },
            { { "-insert", "f", "-bool", "anything", created }, "", 0, "", "" },
            { { "-convert", "json", "-o", "-", created }, "", 0,
                "{\"a\":true,\"b\":true,\"c\":true,\"d\":false,\"e\":false,\"f\":false}\n", "" },
            // -r indents JSON and sorts its keys.
            { { "-convert", "json", "-r", "-o", "-", "-" }, R"({"b":1,"a":{"d":[],"c":2}})", 0,
                "{\n  \"a\" : {\n    \"c\" : 2,\n    \"d\" : []\n  },\n  \"b\" : 1\n}\n", "" },
            // The edit verbs read standard input and write standard output.
            { { "-insert", "name", "-string", "x", "-o", "-", "-" }, R"({"id":1})", 0,
                "{\"id\":1,\"name\":\"x\"}\n", "" },
            { { "-replace", "id", "-integer", "2", "-" }, R"({"id":1})", 0, "{\"id\":2}\n", "" },
            { { "-remove", "id", "-o", "-", "-" }, R"({"id":1,"k":true})", 0, "{\"k\":true}\n", "" },
            { { "-frobnicate", info }, "", 1, "", "Unknown option -frobnicate" },
        });
    EXPECT_EQ(ReadFile(created).substr(0, kXmlHeader.size()), kXmlHeader);
    EXPECT_EQ(ReadFile(info), kInfoPlist);
}

// Several files edited by one command each get the edit.
TEST(PlutilSurface, EditVerbsTakeSeveralFiles)
{
    PlutilLink plutil;
    TempFolder folder;
    std::vector<std::string> args = { "-replace", "CFBundleVersion", "-string", "9" };
    for (const char* name : { "a.plist", "b.plist" }) {
        WriteFile(folder / name, kInfoPlist);
        args.push_back(folder / name);
    }
    const ProcessResult result = Launch(plutil.path(), args);
    EXPECT_EQ(result.status, 0) << result.err;
    for (const char* name : { "a.plist", "b.plist" }) {
        EXPECT_EQ(Launch(plutil.path(), { "-extract", "CFBundleVersion", "raw", folder / name }).out, "9\n");
    }
}

} // namespace

namespace {

// -convert swift and objc write literal syntax, a constant named after the file, beside the file
// (never over it) or to -o; -header declares the Objective-C constant in a .h.
TEST(PlutilSurface, ConvertToSwiftAndObjcLiterals)
{
    PlutilLink plutil;
    TempFolder folder;
    const std::string file = folder / "com.example.settings.plist";
    WriteFile(file,
        kXmlHeader
            + "<dict>\n\t<key>name</key>\n\t<string>say "
              "\"hi\"</string>\n\t<key>count</key>\n\t<integer>3</integer>\n"
              "\t<key>on</key>\n\t<true/>\n\t<key>list</key>\n\t<array>\n\t\t<real>2.5</real>\n\t\t<dict/"
              ">\n\t</array>\n"
              "</dict>\n</plist>\n");
    const std::string before = ReadFile(file);
    RunCases(plutil.path(), file,
        {
            { { "-convert", "swift", "-o", "-", "FILE" }, "", 0,
                "/// Generated from com.example.settings.plist\nlet com_example_settings = [\n"
                "    \"count\" : 3,\n    \"list\" : [\n        2.5,\n        [:],\n    ],\n    \"name\" : "
                "\"say "
                "\\\"hi\\\"\",\n    \"on\" : true,\n]\n",
                "" },
            { { "-convert", "objc", "-o", "-", "FILE" }, "", 0,
                "/// Generated from com.example.settings.plist\n__attribute__((visibility(\"hidden\")))\n"
                "NSDictionary * const com_example_settings = @{\n    @\"count\" : @3,\n    @\"list\" : @[\n"
                "        @2.5,\n        @{},\n    ],\n    @\"name\" : @\"say \\\"hi\\\"\",\n    @\"on\" : "
                "@YES,\n};\n",
                "" },
            { { "-convert", "objc", "-header", "FILE" }, "", 0, "", "" },
            { { "-convert", "swift", "FILE" }, "", 0, "", "" },
            // No literal stands for a date, data or null: refused by key path, nothing written.
            { { "-convert", "swift", "-o", "-", "-" }, R"({"a":{"b":null}})", 1, "",
                "Could not convert <stdin>: the value at a.b is a null, which has no literal syntax" },
        });
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(ReadFile(folder / "com.example.settings.h"),
        "/// Generated from com.example.settings.plist\n#import <Foundation/Foundation.h>\n"
        "__attribute__((visibility(\"hidden\")))\nextern NSDictionary * const com_example_settings;\n");
    EXPECT_EQ(ReadFile(folder / "com.example.settings.m").substr(0, 46),
        "/// Generated from com.example.settings.plist\n");
    EXPECT_EQ(ReadFile(folder / "com.example.settings.swift").substr(0, 46),
        "/// Generated from com.example.settings.plist\n");
    EXPECT_EQ(ListFolder(folder.path()),
        (std::vector<std::string> { "com.example.settings.h", "com.example.settings.m",
            "com.example.settings.plist", "com.example.settings.swift" }));
}

} // namespace
