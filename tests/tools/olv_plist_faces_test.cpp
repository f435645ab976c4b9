// olv-plist started as PlistBuddy and as defaults (links under those names), run on real command
// lines gathered from public scripts (real_lines/lines.txt, each with its source) against
// fixtures in a folder that stands for the root of a Mac (real_lines/root).
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using olv::test::ReadFile;
using olv::test::RunProcess;
using olv::test::TempFolder;

const std::string kOlvPlist = OLV_PLIST_TOOL;
const std::string kLines = std::string(OLV_TEST_SOURCE_DIR) + "/real_lines/lines.txt";
const std::string kRoot = std::string(OLV_TEST_SOURCE_DIR) + "/real_lines/root";

// One gathered line: the line as the script has it, what it must print and end with, and the
// commands that look at the files afterwards.
struct RealLine {
    std::string source;
    std::string line;
    std::vector<std::string> checks;
    std::string out;
    std::string err;
    int status = 0;
    bool refused = false; // knowingly not done: it must fail and leave every file as it was
    std::string why;
};

std::vector<RealLine> ReadLines(std::string& prelude)
{
    std::ifstream file(kLines);
    std::vector<RealLine> lines;
    std::string text;
    RealLine* current = nullptr;
    while (std::getline(file, text)) {
        if (text.rfind("% ", 0) == 0) {
            prelude += text.substr(2) + "\n";
        } else if (text.rfind("# ", 0) == 0) {
            lines.emplace_back();
            current = &lines.back();
            current->source = text.substr(2);
        } else if (!current || text.empty()) {
            continue;
        } else if (text.rfind("$ ", 0) == 0) {
            current->line = text.substr(2);
        } else if (text.rfind("+ ", 0) == 0) {
            current->checks.push_back(text.substr(2));
        } else if (text.rfind("> ", 0) == 0 || text == ">") {
            current->out += (text.size() > 2 ? text.substr(2) : "") + "\n";
        } else if (text.rfind("! ", 0) == 0) {
            current->err += text.substr(2) + "\n";
        } else if (text.rfind("= ", 0) == 0) {
            current->status = std::stoi(text.substr(2));
        } else if (text.rfind("~ ", 0) == 0) {
            current->refused = true;
            current->why = text.substr(2);
        }
    }
    return lines;
}

// Every file below `folder`, by its path, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_regular_file())
            files[item.path().string()] = ReadFile(item.path());
    }
    return files;
}

// The case's root as /ROOT, and defaults' log line of the moment and the process as <log>.
std::string Steady(std::string text, const fs::path& root)
{
    for (size_t at = text.find(root.string()); at != std::string::npos; at = text.find(root.string()))
        text.replace(at, root.string().size(), "/ROOT");
    static const std::regex kLogLine(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} defaults\[\d+:\d+\] \n)");
    return std::regex_replace(text, kLogLine, "<log>\n");
}

class Faces : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "PlistBuddy", "defaults" })
            ASSERT_EQ(::symlink(kOlvPlist.c_str(), (bin / name).c_str()), 0);
    }

    // Runs `command` in the case's root with the Mac's tools taken from `bin`.
    olv::test::ProcessResult Run(const fs::path& root, const std::string& prelude, std::string command) const
    {
        // The lines call PlistBuddy by its full path; sudo is not needed where the files are ours.
        for (const std::string tool : { "'/usr/libexec/PlistBuddy'", "/usr/libexec/PlistBuddy" }) {
            for (size_t at = command.find(tool); at != std::string::npos; at = command.find(tool))
                command.replace(at, tool.size(), "$TOOLS/PlistBuddy");
        }
        if (command.rfind("sudo ", 0) == 0)
            command.erase(0, 5);
        const std::string script = "export R=\"$1\" HOME=\"$1/home\" TOOLS=\"$2\" TZ=UTC LC_ALL=C\n"
                                   "unset OLV_DEFAULTS_HOME\nexport PATH=\"$TOOLS:$PATH\"\ncd \"$R\"\n"
            + prelude + command + "\n";
        return RunProcess({ "/bin/bash", "-c", script, "bash", root.string(), bin.path().string() });
    }

    TempFolder bin;
};

TEST_F(Faces, RealScriptLinesWorkUnchanged)
{
    std::string prelude;
    const std::vector<RealLine> lines = ReadLines(prelude);
    ASSERT_GE(lines.size(), 90u);
    int working = 0;
    int refused = 0;
    for (const RealLine& real : lines) {
        SCOPED_TRACE(real.source + "\n  " + real.line);
        TempFolder folder;
        const fs::path root = folder.path() / "root";
        fs::copy(kRoot, root, fs::copy_options::recursive);
        const auto before = Snapshot(root);
        auto result = Run(root, prelude, real.line);
        if (real.refused) {
            // Not done, and said so: nothing is written and the status tells the script.
            EXPECT_NE(result.status, 0) << result.out;
            EXPECT_NE(result.err, "");
            EXPECT_EQ(Snapshot(root), before);
            ++refused;
            continue;
        }
        std::string out = Steady(result.out, root);
        for (const std::string& check : real.checks) {
            const auto looked = Run(root, prelude, check);
            EXPECT_EQ(looked.err, "") << check;
            out += Steady(looked.out, root);
        }
        const std::string err = Steady(result.err, root);
        const bool same = out == real.out && err == real.err && result.status == real.status;
        EXPECT_EQ(out, real.out);
        EXPECT_EQ(err, real.err);
        EXPECT_EQ(result.status, real.status);
        working += same ? 1 : 0;
    }
    std::printf("%d of %zu real lines work unchanged; %d refused, as the man pages say\n", working,
        lines.size(), refused);
}

} // namespace
