// Keys that differ only in letter case: every spelling is an entry of its own, lookups prefer the
// exact spelling, and the index stays O(1) however many spellings a key has.
#include "olvander/plist/plist.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

std::vector<std::string> Keys(const plistDict& node)
{
    std::vector<std::string> keys;
    for (int32_t i = 0; i < node.count(); ++i)
        keys.push_back(node.EntryAt(i).key());
    return keys;
}

const std::string kThreeSpellings = "<plist><dict><key>Name</key><string>first</string>"
                                    "<key>name</key><string>second</string>"
                                    "<key>NAME</key><string>third</string></dict></plist>";

// Small nodes are searched in place, large ones through the index: both behave alike.
class KeySpelling : public ::testing::TestWithParam<int> {
protected:
    // The three spellings, after `padding` other keys.
    std::string Text() const
    {
        std::string text = "<plist><dict>";
        for (int i = 0; i < GetParam(); ++i)
            text += "<key>pad" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
        return text + kThreeSpellings.substr(13);
    }
};

TEST_P(KeySpelling, EverySpellingIsKeptAndWrittenBackInOrder)
{
    plist doc;
    doc.LoadFromText(Text());
    ASSERT_EQ(doc.root().count(), GetParam() + 3);
    const std::vector<std::string> keys = Keys(doc.root());
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
        (std::vector<std::string> { "Name", "name", "NAME" }));

    plist again;
    again.LoadFromText(doc.ToText());
    EXPECT_EQ(again.ToText(), doc.ToText());
    EXPECT_EQ(again.root().count(), GetParam() + 3);
}

TEST_P(KeySpelling, LookupsPreferTheExactSpellingElseTheFirst)
{
    plist doc;
    doc.LoadFromText(Text());
    plistDict& root = doc.root();
    EXPECT_EQ(root.GetString("Name"), "first");
    EXPECT_EQ(root.GetString("name"), "second");
    EXPECT_EQ(root.GetString("NAME"), "third");
    EXPECT_EQ(root.GetString("nAmE"), "first");
    EXPECT_EQ(root.count(), GetParam() + 3) << "no getter added an entry";

    root.SetString("NAME", "set exactly");
    root.SetString("naME", "set the first");
    EXPECT_EQ(root.Find("NAME")->value(), "set exactly");
    EXPECT_EQ(root.Find("Name")->value(), "set the first");
    EXPECT_EQ(root.Find("name")->value(), "second");

    root.Remove(std::string_view("name"));
    EXPECT_EQ(root.GetString("NAMe"), "set the first");
    root.Remove(std::string_view("Name"));
    EXPECT_EQ(root.GetString("nAmE"), "set exactly") << "the remaining spelling is the first now";
    EXPECT_EQ(root.count(), GetParam() + 1);
}

TEST_P(KeySpelling, RenameAndCopyKeepEverySpelling)
{
    plist doc;
    doc.LoadFromText(Text());
    plistDict& root = doc.root();
    root.Rename("name", "Name");
    EXPECT_TRUE(doc.error()) << "Name is taken";
    EXPECT_EQ(doc.errorMessage(), "Key Name already exists.");
    root.Rename("NAME", "nAME");
    EXPECT_TRUE(doc.error()) << "nAME finds Name, another entry";
    root.Rename("Name", "nAME");
    EXPECT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_EQ(root.GetString("nAME"), "first");

    // A dict with several spellings copied whole, into a new key and over an existing dict.
    plistDict& source = *root.child("source");
    source.SetString("Key", "1");
    source.LoadScalar("KEY", "string", "2");
    source.LoadScalar("key", "string", "3");
    root.Copy("source", root.child("into"));
    EXPECT_EQ(Keys(*root.child("into")->child("source")), (std::vector<std::string> { "Key", "KEY", "key" }));
    root.child("over")->SetString("kEY", "old");
    root.child("source")->Copy("Key", root.child("over"));
    EXPECT_EQ(Keys(*root.child("over")), (std::vector<std::string> { "kEY" }))
        << "one key: set as a setter sets";
    EXPECT_EQ(root.child("over")->GetString("kEY"), "1");
}

INSTANTIATE_TEST_SUITE_P(SmallAndIndexed, KeySpelling, ::testing::Values(0, 20));

// 100,000 spellings of one key: reading stays linear (quadratic would take hours here).
TEST(KeySpellingIndex, ManySpellingsOfOneKeyLoadAndLookUpInConstantTime)
{
    constexpr int kSpellings = 100000;
    const std::string base = "abcdefghijklmnopq"; // 17 letters: 131,072 spellings
    std::string text = "<plist><dict>";
    std::vector<std::string> spellings;
    for (int n = 0; n < kSpellings; ++n) {
        std::string key = base;
        for (size_t bit = 0; bit < key.size(); ++bit) {
            if (n & (1 << bit))
                key[bit] = static_cast<char>(key[bit] - 'a' + 'A');
        }
        spellings.push_back(key);
        text += "<key>" + key + "</key><integer>" + std::to_string(n) + "</integer>";
    }
    text += "</dict></plist>";
    plist doc;
    doc.LoadFromText(text);
    ASSERT_EQ(doc.root().count(), kSpellings);
    for (int n = 0; n < kSpellings; n += 997)
        EXPECT_EQ(doc.root().Find(spellings[static_cast<size_t>(n)])->value(), std::to_string(n));
    // All capitals is spelling 131,071, never stored: the first spelling answers for it.
    EXPECT_EQ(doc.root().Find("ABCDEFGHIJKLMNOPQ")->key(), base);
    doc.root().SetInteger("ABCDEFGHIJKLMNOPQ", -1);
    EXPECT_EQ(doc.root().count(), kSpellings);
    EXPECT_EQ(doc.root().Find(base)->value(), "-1");
}

} // namespace
} // namespace olv
