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

// The inputs, one per form a script meets: XML, binary, JSON (with null), a lone value, a file
// cut short, text that is no property list, an empty file.
std::map<std::string, std::string> Inputs(const TempFolder& folder)
{
    std::map<std::string, std::string> inputs = {
        { "Info.plist", kInfoPlist },
        { "token.json", kTokenJson },
        { "lone.plist", kXmlHeader + "<string>1.5.1</string>\n</plist>\n" },
        { "cut.plist", kInfoPlist.substr(0, kInfoPlist.size() / 2) },
        { "notes.txt", "not a property list at all\n" },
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
