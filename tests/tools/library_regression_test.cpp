// Inputs the fuzzers found to break the library, kept as tests.
#include "plist/binary_format.h"
#include "plist/plist.h"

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

// A binary property list whose dict key holds NUL: libplist 2.2 aborts the program when asked for
// such a key. It is refused before libplist sees it, and the file is never saved over.
TEST(LibraryRoundTrip, ABinaryKeyLibplistWouldAbortOnIsRefused)
{
    const std::string finding
        = std::string(OLV_TEST_SOURCE_DIR) + "/fuzz_findings/key-that-libplist-aborts-on.bplist";
    std::ifstream in(finding, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    plistDict tree;
    const binaryformat::ReadResult read = binaryformat::Read(bytes, tree);
    EXPECT_FALSE(read.read);
    EXPECT_EQ(read.why, "a string in it holds a NUL character, which libplist cannot read");

    // Saved (were it saved) in a copy, not in the source tree.
    const fs::path copy
        = fs::temp_directory_path() / ("olv-finding-" + std::to_string(::getpid()) + ".plist");
    fs::copy_file(finding, copy, fs::copy_options::overwrite_existing);
    plist document { copy };
    EXPECT_TRUE(document.error());
    document.Save();
    EXPECT_TRUE(document.error());
    std::ifstream again(copy, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), bytes);
    fs::remove(copy);
}

// A string of bytes that are no UTF-8 (an "ASCII" string with a high byte), under the empty key:
// libplist writes it cut short. The check of what was written missed it once, as the path of a
// top-level entry keyed "" was the empty text; now the save is refused, naming the key as "".
TEST(LibraryRoundTrip, AStringLibplistWouldCutShortIsNeverWritten)
{
    std::ifstream in(
        std::string(OLV_TEST_SOURCE_DIR) + "/fuzz_findings/unwritable-string-under-the-empty-key.bplist",
        std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plistDict tree;
    ASSERT_TRUE(binaryformat::Read(bytes, tree).read);
    ASSERT_NE(tree.Find(""), nullptr);
    std::string written;
    std::string why;
    EXPECT_FALSE(binaryformat::Write(tree, written, why));
    EXPECT_EQ(why, "\"\": its binary form does not read back as the same value");
    EXPECT_EQ(written, "");
}

} // namespace
} // namespace olv
