// Round trips: files in the layouts of Apple's tools, plistlib and plistutil and hand-written
// variants read into the tree plistlib reads; any tree the library builds is written so that it
// reads back the same, and plistlib accepts it.
#include "olvander/plist/plist.h"
#include "python_lines.h"
#include "tests/support/temp_folder.h"
#include "tree_json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace olv {
namespace {

namespace fs = std::filesystem;
using test::CompareTree;
using test::CompareTrees;
using test::ParseJson;
using test::ReadTextFile;

// Uses OLV_SOURCE_DIR when it is set, else a path relative to the working directory, so a run from
// elsewhere needs that variable.
fs::path Fixtures()
{
    const char* source = std::getenv("OLV_SOURCE_DIR");
    return fs::path(source ? source : ".") / "tests" / "plist" / "fixtures";
}

// std::system returns zero only when python3 ran and importing plistlib succeeded; all output is
// discarded.
bool HavePython()
{
    return std::system("python3 -c 'import plistlib' >/dev/null 2>&1") == 0;
}

// plistlib's reading of each file: one JSON tree or "ERROR: ..." per file.
std::vector<std::string> PlistlibTrees(const std::vector<fs::path>& files)
{
    // Yields one line per file, in the order given; the callers check that the count matches
    // before pairing lines with files.
    return test::PythonLines(Fixtures() / "plist_to_json.py", files);
}

// Each name has a .plist to read and a .json holding the tree plistlib reads from it, both in the
// fixtures folder.
const char* const kFixtures[] = { "apple", "plistlib", "plistutil", "spaces", "comments", "one_line", "crlf",
    "cr", "entities", "empty_elements", "arrays" };

TEST(Fixtures, ReadAsPlistlibReadsThem)
{
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        plist doc(Fixtures() / (std::string(name) + ".plist"));
        EXPECT_FALSE(doc.error()) << doc.errorMessage();
        test::Json expected = ParseJson(ReadTextFile((Fixtures() / (std::string(name) + ".json")).string()));
        // An empty string from CompareTree means the tree matches the JSON.
        EXPECT_EQ(CompareTree(expected, doc.root()), "");
    }
}

TEST(Fixtures, WrittenBackTheyReadTheSameHereAndInPlistlib)
{
    test::TempFolder folder;
    std::vector<fs::path> written;
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        plist doc(Fixtures() / (std::string(name) + ".plist"));
        plist copy;
        // The copy is read from text alone, with no file, so only writing and reading are
        // compared.
        copy.LoadFromText(doc.ToText());
        EXPECT_EQ(CompareTrees(doc.root(), copy.root()), "");
        written.push_back(folder / (std::string(name) + ".plist"));
        // Binary mode writes exactly the bytes ToText returns.
        std::ofstream(written.back(), std::ios::binary) << doc.ToText();
    }
    // The skip comes after the in-library round trip, so that half still runs without Python.
    if (!HavePython())
        GTEST_SKIP() << "python3 with plistlib is not installed";
    std::vector<std::string> trees = PlistlibTrees(written);
    ASSERT_EQ(trees.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(kFixtures[i]);
        // rfind at position zero tests only for the prefix: a line starting with ERROR means
        // plistlib rejected that file.
        ASSERT_EQ(trees[i].rfind("ERROR", 0), std::string::npos) << trees[i];
        test::Json expected
            = ParseJson(ReadTextFile((Fixtures() / (std::string(kFixtures[i]) + ".json")).string()));
        // The written file is compared with plistlib's reading of it and with the fixture's
        // expected tree, so output that both readers accept but that drifts from the fixture still
        // fails.
        plist doc(written[i]);
        EXPECT_EQ(CompareTree(ParseJson(trees[i]), doc.root()), "");
        EXPECT_EQ(CompareTree(expected, doc.root()), "");
    }
}

// Builds a random tree through the public operations, with texts that need escaping.
class TreeBuilder {
public:
    // The same seed always yields the same draws from this standard library; xmlTextsOnly drops
    // the pieces XML 1.0 cannot carry.
    explicit TreeBuilder(unsigned seed, bool xmlTextsOnly)
        : random_(seed)
        , xmlTextsOnly_(xmlTextsOnly)
    {
    }

    void Fill(plistDict& node, int depth)
    {
        // Up to 12 entries at the top and up to 6 below; zero leaves the node empty.
        int entries = Pick(0, depth == 0 ? 12 : 6);
        for (int i = 0; i < entries; ++i) {
            // Kinds 9 and above, the nested ones, are drawn only below depth 4, so a nested node
            // is never filled deeper than depth 4.
            int what = Pick(0, depth < 4 ? 11 : 8);
            // Keys come from Text(12) and may be empty or repeat, so Set can land on an entry
            // already there.
            if (node.isArray())
                Append(node, what, depth);
            else
                Set(node, Text(12), what, depth);
        }
    }

private:
    // Both bounds are inclusive: Pick(0, 1) gives 0 or 1.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string Text(int longest)
    {
        // Pieces cover markup characters, entity and CDATA look-alikes, line ends, multi-byte
        // UTF-8, a control byte and NUL.
        static const std::vector<std::string> pieces
            = { "a", "Z", " ", "&", "<", ">", "\"", "'", "\n", "\t", "\r", "\r\n", "&amp;", "]]>", "<!--",
                  "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x01", "%20", "0", std::string(1, '\0') };
        std::string text;
        for (int n = Pick(0, longest); n > 0; --n) {
            const std::string& piece
                = pieces[static_cast<size_t>(Pick(0, static_cast<int>(pieces.size()) - 1))];
            // A skipped piece is not redrawn, so the text can come out shorter than the count
            // drawn.
            if (xmlTextsOnly_ && (piece == "\x01" || piece[0] == '\0'))
                continue; // XML 1.0 has no way to carry it
            text += piece;
        }
        return text;
    }

    std::string Base64()
    {
        static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string text;
        // Lengths are multiples of four, from 0 to 20 characters, so no padding is ever needed.
        for (int n = Pick(0, 5) * 4; n > 0; --n)
            text += digits[Pick(0, 63)];
        return text;
    }

    PlistDate Date()
    {
        // Days stop at 28 so that every month and year gives a valid date.
        return { Pick(1900, 2100), Pick(1, 12), Pick(1, 28), Pick(0, 23), Pick(0, 59), Pick(0, 59) };
    }

    double Number() { return std::uniform_real_distribution<double>(-1e6, 1e6)(random_); }

    void Set(plistDict& node, const std::string& key, int what, int depth)
    {
        switch (what) {
        case 0:
            node.SetString(key, Text(30));
            break;
        case 1:
            node.SetInteger(key, Number());
            break;
        case 2:
            node.SetDouble(key, Number());
            break;
        case 3:
            node.SetBoolean(key, Pick(0, 1) == 1);
            break;
        case 4:
            node.SetDate(key, Date());
            break;
        case 5:
            node.SetData(key, Base64());
            break;
        case 6:
            node.SetColor(key, PlistColor { static_cast<uint8_t>(Pick(0, 255)), 7, 200 });
            break;
        case 7:
            node.GetInteger(key, Pick(-100, 100));
            break;
        case 8:
            node.GetString(key, Text(5));
            break;
        case 9:
        case 10:
            // The array is filled only when AddArray returns true.
            if (node.AddArray(key))
                Fill(*node.child(key), depth + 1);
            break;
        default:
            node.AddChild(key);
            // The key may already hold another entry, so the child is filled only when it exists
            // and is not an array.
            if (plistDict* child = node.child(key); child && !child->isArray())
                Fill(*child, depth + 1);
            break;
        }
    }

    void Append(plistDict& node, int what, int depth)
    {
        switch (what) {
        case 0:
            node.AppendString(Text(30));
            break;
        case 1:
            // Covers the whole int32 range, ends included.
            node.AppendInteger(Pick(INT32_MIN, INT32_MAX));
            break;
        case 2:
            // Pick(-300, 300) / 1000.0 scales by 10 to a power from -0.3 to 0.3: a draw of 300
            // multiplies by about 2.0, one of -300 by about 0.5.
            node.AppendDouble(Number() * std::pow(10.0, Pick(-300, 300) / 1000.0));
            break;
        case 3:
            node.AppendBoolean(Pick(0, 1) == 1);
            break;
        case 4:
            node.AppendDate(Date());
            break;
        case 5:
            node.AppendData(Base64());
            break;
        case 6:
            node.AppendColor(PlistColor { 1, 2, static_cast<uint8_t>(Pick(0, 255)) });
            break;
        case 7:
        case 8:
            node.AppendString(Text(3));
            break;
        case 9:
        case 10:
            node.AppendArray();
            Fill(*node.index(node.indexOf()), depth + 1);
            break;
        default:
            node.AppendDict();
            Fill(*node.index(node.indexOf()), depth + 1);
            break;
        }
    }

    // mt19937 gives a fixed sequence per seed, but the distributions built on it may differ
    // between standard libraries.
    std::mt19937 random_;
    bool xmlTextsOnly_;
};

TEST(RoundTrip, AnyTreeReadsBackAsWritten)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        plist doc;
        TreeBuilder(seed, false).Fill(doc.root(), 0);
        plist back;
        // Failures print the seed, so the same tree can be rebuilt by rerunning that seed.
        back.LoadFromText(doc.ToText());
        ASSERT_FALSE(back.error()) << "seed " << seed << ": " << back.errorMessage();
        ASSERT_EQ(CompareTrees(doc.root(), back.root()), "") << "seed " << seed;
        plist third;
        third.LoadFromText(back.ToText());
        // This compares text, not trees: writing a tree that was read back must give the same
        // bytes again.
        ASSERT_EQ(third.ToText(), back.ToText()) << "seed " << seed << ": writing is stable";
    }
}

TEST(RoundTrip, PlistlibAcceptsWhatIsWritten)
{
    if (!HavePython())
        GTEST_SKIP() << "python3 with plistlib is not installed";
    test::TempFolder folder;
    std::vector<fs::path> files;
    // Each document is kept until plistlib's reading of its file has been compared.
    std::vector<std::unique_ptr<plist>> docs;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        docs.push_back(std::make_unique<plist>());
        // Only XML-safe texts here, since plistlib is expected to accept every file.
        TreeBuilder(seed, true).Fill(docs.back()->root(), 0);
        files.push_back(folder / ("tree" + std::to_string(seed) + ".plist"));
        std::ofstream(files.back(), std::ios::binary) << docs.back()->ToText();
    }
    std::vector<std::string> trees = PlistlibTrees(files);
    ASSERT_EQ(trees.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].string());
        ASSERT_EQ(trees[i].rfind("ERROR", 0), std::string::npos) << trees[i];
        EXPECT_EQ(CompareTree(ParseJson(trees[i]), docs[i]->root()), "");
    }
}

} // namespace
} // namespace olv
