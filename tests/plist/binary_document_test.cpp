// Binary documents, read and written in-process: no plutil needed, every value exact, and a file
// that was not read, or a tree that has no exact binary form, never replaces the file.
#include "olvander/plist/binary_format.h"
#include "olvander/plist/plist.h"
#include "plistlib.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"
#include "tree_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>

namespace olv {
namespace {

namespace fs = std::filesystem;
using test::Python;
using test::ReadTextFile;
using test::TempFolder;

const std::string kSource = OLV_PLIST_TEST_SOURCE_DIR;

void WriteFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Nothing named plutil can be run while it lives.
class NoPlutil {
private:
    test::ScopedVariable path_ { "PATH", "/nonexistent" };
};

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BinaryDocument, IsReadAndSavedInProcessWithoutPlutil)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.plist";
    ASSERT_EQ(Python("import plistlib,sys; open(sys.argv[1],\"wb\").write(plistlib.dumps("
                     "{\"Name\": \"a & b\", \"List\": [1, 2]}, fmt=plistlib.FMT_BINARY))",
                  { file.string() }),
        0);
    const std::string original = ReadTextFile(file);
    NoPlutil noPlutil;

    plist doc(file);
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_TRUE(doc.isBinary());
    EXPECT_EQ(doc.org(), file);
    EXPECT_EQ(doc.savePath(), file) << "no temporary copy stands in for it";
    EXPECT_EQ(doc.root().GetString("Name"), "a & b");
    EXPECT_EQ(doc.root().child("List")->GetInteger("1"), 2);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string> { "prefs.plist" });

    doc.root().SetString("Added", "new");
    doc.Save(false);
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_TRUE(binaryformat::IsBinary(ReadTextFile(file)));
    EXPECT_EQ(Names(folder.path()), std::vector<std::string> { "prefs.plist" });
    doc.Cleanup();

    plist again(file);
    EXPECT_TRUE(again.isBinary());
    EXPECT_EQ(again.root().GetString("Added"), "new");
    EXPECT_EQ(again.root().GetString("Name"), "a & b");
}

// Values an XML copy made by other converters changes; a plistlib tree compared after a save.
TEST(BinaryDocument, EveryValueSurvivesASaveExactly)
{
    TempFolder folder;
    const fs::path file = folder / "exact.plist";
    const std::string tree
        = "import plistlib, datetime\n"
          "tree = {\"cr\": \"a\\rb\\r\\nc\", \"control\": \"\\x01\\x0b\\x7f]]>\", \"negative zero\": -0.0,\n"
          "        \"tiny\": 5e-324, \"nan\": float(\"nan\"), \"inf\": float(\"-inf\"),\n"
          "        \"year 1\": datetime.datetime(1, 1, 1), \"year 999\": datetime.datetime(999, 12, 31, 23, "
          "59, 59),\n"
          "        \"year 9999\": datetime.datetime(9999, 6, 1, 12, 0, 0), \"1900\": datetime.datetime(1900, "
          "1, 1),\n"
          "        \"min\": -2**63, \"max\": 2**64 - 1, \"2^63\": 2**63, \"minus one\": -1,\n"
          "        \"data\": bytes(range(256)) * 300, \"empty\": b\"\", \"Name\": 1, \"name\": 2, \"NAME\": "
          "3,\n"
          "        \"uid\": plistlib.UID(7), \"nested\": [{\"deep\": [-0.0, \"\\r\"]}],\n"
          "        \"nul\": \"a\\x00b\", \"fraction\": datetime.datetime(1969, 7, 20, 20, 17, 40, 123456)}\n";
    ASSERT_EQ(Python(tree
                      + "import sys; open(sys.argv[1], \"wb\").write(plistlib.dumps(tree, "
                        "fmt=plistlib.FMT_BINARY, sort_keys=False))",
                  { file.string() }),
        0);
    plist doc(file);
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_EQ(doc.root().count(), 23);
    doc.root().SetBoolean("touched", true);
    doc.Save();
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_EQ(Python(tree
                      + "import sys, struct, math\n"
                        "saved = plistlib.load(open(sys.argv[1], \"rb\"))\n"
                        "assert saved.pop(\"touched\") is True\n"
                        "def key(v): return (type(v), struct.pack(\">d\", v) if isinstance(v, float) and not "
                        "math.isnan(v) else repr(v))\n"
                        "flat = lambda t: [(k, key(v)) for k, v in t.items()]\n"
                        "assert list(saved) == list(tree), list(saved)\n"
                        "assert flat(saved) == flat(tree), [(a, b) for a, b in zip(flat(saved), flat(tree)) "
                        "if a != b]\n",
                  { file.string() }),
        0);
}

TEST(BinaryDocument, AFileThatWasNotReadIsNeverReplaced)
{
    TempFolder folder;
    struct Case {
        std::string bytes;
        std::string loadMessage; // after the path
    } cases[] = {
        { "bplist00 damaged beyond reading",
            " as a binary property list: it is no binary property list of version 00, or it is cut short" },
        // A whole file cut short by one byte: made below.
        { "", " as a binary property list: its trailer is damaged: offsets or references of 0 and 1 bytes" },
    };
    ASSERT_EQ(
        Python("import plistlib,sys; open(sys.argv[1],\"wb\").write(plistlib.dumps({\"k\": \"a\\x00b\"}, "
               "fmt=plistlib.FMT_BINARY))",
            { (folder / "array").string() }),
        0);
    cases[1].bytes = ReadTextFile(folder / "array");
    cases[1].bytes.pop_back();
    for (const Case& c : cases) {
        const fs::path file = folder / "doc.plist";
        WriteFile(file, c.bytes);
        plist doc(file);
        EXPECT_TRUE(doc.error());
        if (!c.loadMessage.empty())
            EXPECT_EQ(doc.errorMessage(), "Could not read " + file.string() + c.loadMessage);
        else
            EXPECT_EQ(doc.errorMessage(), "Not a plist file");
        doc.root().SetString("k", "v");
        doc.Save(true);
        EXPECT_TRUE(doc.error());
        EXPECT_EQ(doc.errorMessage(),
            "Not saved: " + file.string() + " was not read as a property list, and saving would replace it");
        EXPECT_EQ(ReadTextFile(file), c.bytes);
        EXPECT_EQ(Names(folder.path()), (std::vector<std::string> { "array", "doc.plist" }));
    }
}

TEST(BinaryDocument, AnArrayAtTheTopIsReadEditedAndSavedBinary)
{
    TempFolder folder;
    const fs::path file = folder / "list.plist";
    ASSERT_EQ(
        Python("import plistlib,sys; open(sys.argv[1],\"wb\").write(plistlib.dumps([1, {\"k\": \"v\"}], "
               "fmt=plistlib.FMT_BINARY))",
            { file.string() }),
        0);
    plist doc(file);
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    ASSERT_TRUE(doc.root().isArray());
    ASSERT_EQ(doc.root().count(), 2);
    doc.root().AppendString("three");
    doc.root().index(1)->SetString("k", "w");
    doc.Save(true);
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_EQ(ReadTextFile(file).substr(0, 6), "bplist");
    EXPECT_EQ(Python("import plistlib,sys; v = plistlib.load(open(sys.argv[1], \"rb\")); "
                     "sys.exit(0 if v == [1, {\"k\": \"w\"}, \"three\"] else 1)",
                  { file.string() }),
        0);
}

TEST(BinaryDocument, AValueWithoutAnExactBinaryFormIsRefused)
{
    TempFolder folder;
    const fs::path file = folder / "doc.plist";
    ASSERT_EQ(Python("import plistlib,sys; open(sys.argv[1],\"wb\").write(plistlib.dumps({\"a\": 1}, "
                     "fmt=plistlib.FMT_BINARY))",
                  { file.string() }),
        0);
    const std::string original = ReadTextFile(file);
    const std::pair<std::function<void(plistDict&)>, std::string> cases[] = {
        { [](plistDict& root) { root.SetString("text", "\xC3 is no UTF-8"); },
            "text: is no UTF-8 text, which a binary property list cannot hold" },
        { [](plistDict& root) { root.child("inner")->SetData("blob", "not Base64!"); },
            "inner:blob: is no Base64 text" },
    };
    for (const auto& [change, why] : cases) {
        plist doc(file);
        ASSERT_FALSE(doc.error()) << doc.errorMessage();
        change(doc.root());
        doc.Save();
        EXPECT_TRUE(doc.error());
        EXPECT_EQ(
            doc.errorMessage(), "Could not save " + file.string() + " as a binary property list: " + why);
        EXPECT_EQ(ReadTextFile(file), original);
    }
}

TEST(BinaryDocument, NestingPastTheLimitIsReadButNeverSaved)
{
    TempFolder folder;
    const fs::path file = folder / "deep.plist";
    ASSERT_EQ(Python("import plistlib,sys\nt=[]\nfor i in range(600): t=[t]\n"
                     "open(sys.argv[1],\"wb\").write(plistlib.dumps({\"deep\": t, \"after\": True}, "
                     "fmt=plistlib.FMT_BINARY))",
                  { file.string() }),
        0);
    const std::string original = ReadTextFile(file);
    plist doc(file);
    EXPECT_FALSE(doc.error());
    EXPECT_EQ(doc.incomplete(), plist::Incomplete::TooDeep);
    EXPECT_EQ(doc.incompleteMessage(),
        file.string() + " nests containers deeper than 512 levels; what lies deeper was not read");
    EXPECT_TRUE(doc.root().GetBoolean("after", false));
    doc.Save();
    EXPECT_TRUE(doc.error());
    EXPECT_EQ(
        doc.errorMessage(), "Not saved, as saving would lose what was not read: " + doc.incompleteMessage());
    EXPECT_EQ(ReadTextFile(file), original);
}

// Random trees written by plistlib, loaded, changed by one key and saved: plistlib reads back
// every value exactly.
TEST(BinaryDocument, RandomTreesRoundTripExactlyAgainstPlistlib)
{
    constexpr int kTrees = 1000;
    const std::string kKey = "\xE2\x98\x83 touched"; // no generated key holds a snowman
    TempFolder folder;
    const std::string script = kSource + "/binary_trees.py";
    const std::string seed = std::to_string(std::random_device {}() % 100000);
    SCOPED_TRACE("seed " + seed);
    ASSERT_EQ(std::system(("python3 '" + script + "' make '" + folder.path().string() + "' "
                  + std::to_string(kTrees) + " " + seed + " >/dev/null")
                              .c_str()),
        0);
    for (int n = 0; n < kTrees; ++n) {
        const fs::path file = folder / ("tree-" + std::to_string(n) + ".bplist");
        plist doc(file);
        ASSERT_FALSE(doc.error()) << file << ": " << doc.errorMessage();
        ASSERT_TRUE(doc.isBinary());
        doc.root().SetBoolean(kKey, true);
        doc.Save();
        ASSERT_FALSE(doc.error()) << file << ": " << doc.errorMessage();
    }
    EXPECT_EQ(std::system(("python3 '" + script + "' check '" + folder.path().string() + "' "
                  + std::to_string(kTrees) + " " + seed + " '" + kKey + "'")
                              .c_str()),
        0);
}

} // namespace
} // namespace olv
