// Inputs the fuzzers found to break the library, kept as tests: what the writer writes must read
// back as the same tree.
#include "plist/plist.h"

#include <gtest/gtest.h>

#include <string>

namespace olv {
namespace {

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

} // namespace
} // namespace olv
