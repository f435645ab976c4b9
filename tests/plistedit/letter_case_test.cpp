// Keys, type names and search texts ignore letter case for every letter, not ASCII alone.
#include "tree_text.h"

#include <gtest/gtest.h>

#include <string>

namespace olv {
namespace {

using test::DocumentWith;
using test::Shape;

// Each row names the entry in one case and asks for it in another.
struct Row {
    const char* stored;
    const char* asked;
};
constexpr Row kSameKey[] = {
    { "\u00c9t\u00e9", "\u00e9T\u00c9" }, { "Stra\u00dfe", "STRA\u00dfE" },
    { "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1",
        "\u03ba\u0391\u039b\u0397\u039c\u0388\u03a1\u0391" },
    { "\u041f\u0420\u0418\u0412\u0415\u0422", "\u043f\u0440\u0438\u0432\u0435\u0442" },
    { "5 K", "5 \u212a" }, // the Kelvin sign
};

TEST(LetterCase, KeysNameOneEntryInSmallAndIndexedNodes)
{
    for (int fill : { 0, 20 }) { // 20 more entries: the node looks keys up through its index
        for (const Row& row : kSameKey) {
            SCOPED_TRACE(std::string(row.stored) + " / " + row.asked + " among " + std::to_string(fill));
            auto doc = DocumentWith("");
            plistDict& root = doc->root();
            for (int i = 0; i < fill; ++i)
                root.SetInteger("k" + std::to_string(i), i);
            root.SetString(row.stored, "first");
            EXPECT_TRUE(root.Exists(row.asked));
            EXPECT_EQ(root.GetString(row.asked), "first");
            root.SetString(row.asked, "second");
            EXPECT_EQ(root.count(), fill + 1);
            EXPECT_EQ(root.EntryAt(fill).key(), row.stored) << "keeps the case it was first stored with";
            EXPECT_EQ(root.GetString(row.stored), "second");
            EXPECT_FALSE(doc->error()) << doc->errorMessage();
        }
    }
}

TEST(LetterCase, DifferentLettersStayDifferentKeys)
{
    auto doc = DocumentWith("");
    plistDict& root = doc->root();
    for (const char* key : { "e", "\u00e9", "\u00e8", "ss", "\u00df", "i", "\u0130" })
        root.SetString(key, key);
    EXPECT_EQ(root.count(), 7);
    EXPECT_EQ(root.GetString("\u00c9"), "\u00e9");
    EXPECT_EQ(root.GetString("SS"), "ss");
}

TEST(LetterCase, TypeNamesFoldLikeKeys)
{
    // A type name read from a file is compared as every text is: "\u017ftring" (with a long s)
    // folds to "string".
    auto doc = DocumentWith("<key>k</key><\u017ftring>old</\u017ftring>");
    plistDict& root = doc->root();
    root.SetString("k", "new");
    EXPECT_FALSE(doc->error()) << doc->errorMessage();
    EXPECT_EQ(root.GetString("k"), "new");
}

TEST(LetterCase, TheSearchFindsEveryLetterInEitherCase)
{
    auto doc = DocumentWith(R"(<key>a</key><string>Caf&#xC9; DE PARIS</string>
<key>b</key><string>ascii only</string>
<key>c</key><string>10 &#x212A;</string>
<key>d</key><string>&#x41F;&#x420;&#x418;&#x412;&#x415;&#x422; world</string>)");
    const struct {
        const char* text;
        const char* key; // nullptr: no match
    } cases[] = {
        { "caf\u00e9", "a" },
        { "CAF\u00c9 de", "a" },
        { "10 k", "c" },
        { "\u043f\u0440\u0438\u0432\u0435\u0442", "d" },
        { "ASCII ONLY", "b" },
        { "cafe", nullptr },
        { "\u00e9t\u00e9", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const bool found = doc->Find(c.text);
        EXPECT_EQ(found, c.key != nullptr);
        if (found && c.key) {
            EXPECT_EQ(doc->foundKey(), c.key);
        }
        EXPECT_EQ(doc->FindAll(c.text).size(), c.key ? 1u : 0u);
    }
    // Changing only the case of the text goes on with the same search.
    ASSERT_TRUE(doc->Find("\u00e9"));
    EXPECT_FALSE(doc->FindNext("\u00c9")) << "the one match was reported already";
}

} // namespace
} // namespace olv
