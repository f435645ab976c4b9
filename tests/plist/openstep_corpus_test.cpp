// Real Xcode projects, .strings files and key bindings (openstep-corpus/SOURCES): each read into
// the tree the independent openstep_plist package reads, written back unedited byte for byte, and
// given back by `olv-plist cat` byte for byte. The files themselves are gathered beside the source
// tree.
#include "olvander/plist/openstep_format.h"
#include "plist/openstep_writer.h"
#include "python_lines.h"
#include "tests/support/process.h"
#include "tree_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace olv {
namespace {

namespace fs = std::filesystem;
using openstepformat::Read;
using openstepformat::ReadResult;
using openstepformat::TopLevel;

struct CorpusFile {
    std::string name;
    std::string source; // repository and path, for messages
};

fs::path CorpusFolder()
{
    if (const char* folder = std::getenv("OLV_OPENSTEP_CORPUS"); folder && *folder)
        return folder;
    return OLV_OPENSTEP_CORPUS_DEFAULT;
}

std::vector<CorpusFile> CorpusFiles()
{
    std::vector<CorpusFile> files;
    std::ifstream sources(fs::path(OLV_PLIST_TEST_SOURCE_DIR) / "openstep-corpus" / "SOURCES");
    for (std::string line; std::getline(sources, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            const size_t bar = line.find('|', start);
            fields.push_back(line.substr(start, bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        if (fields.size() == 6)
            files.push_back({ fields[0], fields[1] + ": " + fields[5] });
    }
    return files;
}

// Files the reference reader refuses, where our refusal must point: both refuse each.
struct Refused {
    const char* name;
    const char* where;
};

const Refused kRefusedByBoth[] = {
    // Git's conflict markers stand in the middle of a dict.
    { "xcodeproj-ProjectInMergeConflict.pbxproj", "line 10, column 1:" },
    // A "key": "value" line, JSON's colon where "=" belongs.
    { "fastlane-translations.bad.strings", "line 2, column 10:" },
    // UTF-32: the reference script decodes UTF-8 and UTF-16 alone; our reader reads no UTF-32
    // and stops at its first NUL.
    { "fastlane-translations.utf32.strings", "line 1, column 1:" },
};

// What `cat` refuses besides: a file of no byte at all is no property list to plutil, though
// both readers take the empty text for an empty dict.
const Refused kCatRefuses[] = {
    { "rulesapple-empty.strings", "Not a plist file" },
};

const Refused* Find(const std::string& name, const Refused* begin, const Refused* end)
{
    for (const Refused* refused = begin; refused != end; ++refused)
        if (name == refused->name)
            return refused;
    return nullptr;
}

const Refused* RefusedByBoth(const std::string& name)
{
    return Find(name, std::begin(kRefusedByBoth), std::end(kRefusedByBoth));
}

class OpenStepCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        files_ = CorpusFiles();
        ASSERT_GE(files_.size(), 60u) << "SOURCES lists too few files";
        folder_ = CorpusFolder();
        if (!fs::is_directory(folder_))
            GTEST_SKIP() << "no corpus at " << folder_
                         << " (tests/plist/openstep-corpus/gather writes it; OLV_OPENSTEP_CORPUS names "
                            "another folder)";
        // A corpus that is there is there whole: a file gone missing is a fault, not a skip.
        for (const CorpusFile& file : files_)
            ASSERT_TRUE(fs::is_regular_file(folder_ / file.name))
                << file.name << " is missing from " << folder_;
    }

    std::vector<CorpusFile> files_;
    fs::path folder_;
};

TEST_F(OpenStepCorpus, EveryFileReadsAsTheIndependentReaderReadsIt)
{
    if (std::system("/usr/bin/python3 -c 'import openstep_plist' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Debian's python3-openstep-plist is not installed (scripts/ensure-deps installs it)";
    std::vector<fs::path> paths;
    for (const CorpusFile& file : files_)
        paths.push_back(folder_ / file.name);
    const std::vector<std::string> trees = test::PythonLines(
        fs::path(OLV_PLIST_TEST_SOURCE_DIR) / "fixtures" / "openstep" / "openstep_to_json.py", paths);
    ASSERT_EQ(trees.size(), files_.size());
    for (size_t i = 0; i < files_.size(); ++i) {
        SCOPED_TRACE(files_[i].name + " (" + files_[i].source + ")");
        const std::string bytes = test::ReadFile(paths[i]);
        plistDict tree;
        openstepformat::Layout layout;
        const ReadResult result = Read(bytes, tree, TopLevel::Container, &layout);
        const bool referenceReads = trees[i].rfind("ERROR", 0) == std::string::npos;
        if (const Refused* refused = RefusedByBoth(files_[i].name)) {
            EXPECT_FALSE(referenceReads) << "the reference now reads it: " << trees[i].substr(0, 200);
            EXPECT_FALSE(result.read);
            EXPECT_EQ(result.why.rfind(refused->where, 0), 0u) << result.why;
            continue;
        }
        ASSERT_TRUE(referenceReads) << trees[i];
        ASSERT_TRUE(result.read) << result.why;
        EXPECT_EQ(test::CompareTree(test::ParseJson(trees[i]), tree), "");
        std::string written;
        std::string why;
        ASSERT_TRUE(openstepformat::Splice(tree, bytes, layout, written, why)) << why;
        EXPECT_TRUE(written == bytes) << "unedited, the tree is not written back byte for byte";
    }
}

// Every project's root object named anew: the file changes in that id alone, its comment kept.
TEST_F(OpenStepCorpus, OneEditToEachProjectChangesOnlyItsValue)
{
    size_t projects = 0;
    for (const CorpusFile& file : files_) {
        if (fs::path(file.name).extension() != ".pbxproj" || RefusedByBoth(file.name))
            continue;
        SCOPED_TRACE(file.name + " (" + file.source + ")");
        const std::string bytes = test::ReadFile(folder_ / file.name);
        plistDict tree;
        openstepformat::Layout layout;
        ASSERT_TRUE(Read(bytes, tree, TopLevel::Container, &layout).read);
        ASSERT_TRUE(tree.Exists("rootObject"));
        const std::string before = "\trootObject = " + tree.GetString("rootObject") + " /*";
        const size_t at = bytes.find(before);
        ASSERT_NE(at, std::string::npos);
        tree.SetString("rootObject", "0123456789ABCDEF01234567");
        std::string written;
        std::string why;
        ASSERT_TRUE(openstepformat::Splice(tree, bytes, layout, written, why)) << why;
        const std::string expected = bytes.substr(0, at) + "\trootObject = 0123456789ABCDEF01234567 /*"
            + bytes.substr(at + before.size());
        EXPECT_TRUE(written == expected) << "the edit changed more than the id";
        ++projects;
    }
    EXPECT_GE(projects, 30u);
}

TEST_F(OpenStepCorpus, CatGivesEveryFileBackByteForByte)
{
    for (const CorpusFile& file : files_) {
        SCOPED_TRACE(file.name + " (" + file.source + ")");
        const fs::path path = folder_ / file.name;
        const test::ProcessResult cat = test::RunProcess({ OLV_PLIST_TOOL, "cat", path.string() });
        const Refused* refused = RefusedByBoth(file.name);
        if (!refused)
            refused = Find(file.name, std::begin(kCatRefuses), std::end(kCatRefuses));
        if (refused) {
            EXPECT_EQ(cat.status, 1);
            EXPECT_TRUE(cat.out.empty());
            EXPECT_NE(cat.err.find(refused->where), std::string::npos) << cat.err;
            continue;
        }
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_TRUE(cat.out == test::ReadFile(path)) << "cat changed the bytes";
    }
}

} // namespace
} // namespace olv
