// Inputs the fuzzers found to break the library, kept as tests.
#include "olvander/plist/binary_format.h"
#include "olvander/plist/plist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace olv {
namespace {

namespace fs = std::filesystem;

std::string WrittenTwice(const std::string& text)
{
    plist first;
    first.LoadFromText(text);
    plist second;
    second.LoadFromText(first.ToText());
    return second.ToText();
}

TEST(LibraryRoundTrip, NulCharacterSurvivesSaveAndLoad)
{
    plist document;
    const std::string value("a\0b", 3);
    document.root().SetString("k", value);
    document.root().SetString(std::string("key\0x", 5), "v");
    const std::string written = document.ToText();

    plist reread;
    reread.LoadFromText(written);
    EXPECT_EQ(reread.ToText(), written);
    EXPECT_EQ(WrittenTwice(written), written);
}

std::string FindingBytes(const std::string& name)
{
    std::ifstream in(std::string(OLV_TEST_SOURCE_DIR) + "/fuzz_findings/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A binary property list whose dict key holds NUL (a converter once aborted the program on it): the
// key is read as it stands, and the tree is written back the same.
TEST(LibraryRoundTrip, ABinaryKeyHoldingNulIsKeptExactly)
{
    const std::string bytes = FindingBytes("key-that-libplist-aborts-on.bplist");
    ASSERT_FALSE(bytes.empty());
    plistDict tree;
    const binaryformat::ReadResult read = binaryformat::Read(bytes, tree);
    ASSERT_TRUE(read.read) << read.why;
    bool nulKey = false;
    for (int32_t i = 0; i < tree.count(); ++i)
        nulKey = nulKey || tree.EntryAt(i).key().find('\0') != std::string::npos;
    EXPECT_TRUE(nulKey);
    std::string written;
    std::string why;
    ASSERT_TRUE(binaryformat::Write(tree, written, why)) << why;
    plistDict again;
    ASSERT_TRUE(binaryformat::Read(written, again).read);
    std::string twice;
    ASSERT_TRUE(binaryformat::Write(again, twice, why)) << why;
    EXPECT_EQ(twice, written);
}

// A string marked ASCII that holds a byte above 127, under the empty key: a converter once wrote
// it cut short. Such a file is refused as plistlib and Apple's reader refuse it, naming the key
// as "", and a document of it is never saved over.
TEST(LibraryRoundTrip, AStringMarkedAsciiWithAHighByteIsRefusedByName)
{
    const std::string bytes = FindingBytes("unwritable-string-under-the-empty-key.bplist");
    plistDict tree;
    const binaryformat::ReadResult read = binaryformat::Read(bytes, tree);
    EXPECT_FALSE(read.read);
    EXPECT_EQ(read.why, "\"\": a string marked ASCII holds the byte 164");

    const fs::path copy
        = fs::temp_directory_path() / ("olv-finding-" + std::to_string(::getpid()) + ".plist");
    std::ofstream(copy, std::ios::binary) << bytes;
    plist document { copy };
    EXPECT_TRUE(document.error());
    document.Save();
    EXPECT_TRUE(document.error());
    std::ifstream again(copy, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), bytes);
    fs::remove(copy);
}

} // namespace
} // namespace olv
