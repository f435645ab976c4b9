#include "probe/text_compare.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

TEST(TextCompare, IgnoresCaseOfAsciiAndAccentedLetters)
{
    struct Case {
        const char* a;
        const char* b;
    } equal[] = {
        { "MacBookPro5,1", "macbookpro5,1" },
        { "S\u00ed", "S\u00cd" }, // í Í
        { "k\u00e4rna och till\u00e4gg", "K\u00c4RNA OCH TILL\u00c4GG" }, // ä Ä
        { "j\u0105dro", "J\u0104DRO" }, // ą Ą
        { "\u017ar\u00f3d\u0142o", "\u0179R\u00d3D\u0141O" }, // ź ó ł
        { "\u00ff", "\u0178" }, // ÿ Ÿ
        { "", "" },
    };
    for (const Case& c : equal)
        EXPECT_TRUE(EqualsIgnoringCase(c.a, c.b)) << c.a << " / " << c.b;

    struct Case different[] = {
        { "MacBookPro5,1", "MacBookPro5," },
        { "MacBookPro5,", "MacBookPro5,1" },
        { "\u00d7", "\u00f7" }, // × and ÷ are not a letter pair
        { "a", "\u00e1" }, // accents count
        { "\xC3", "\xC3\x81" }, // a broken sequence is not the letter it starts
        { "x", "" },
    };
    for (const Case& c : different)
        EXPECT_FALSE(EqualsIgnoringCase(c.a, c.b)) << c.a << " / " << c.b;
}

TEST(TextCompare, FindsAnywhereFromAGivenStart)
{
    const std::string text = "a hw.model: X HW.MODEL: Y";
    EXPECT_EQ(FindIgnoringCase(text, "hw.model: "), 2u);
    EXPECT_EQ(FindIgnoringCase(text, "hw.model: ", 3), 14u);
    EXPECT_EQ(FindIgnoringCase(text, "hw.model: ", 15), std::string::npos);
    EXPECT_EQ(FindIgnoringCase(text, "Z"), std::string::npos);
    EXPECT_EQ(FindIgnoringCase("abc", ""), 0u);
    EXPECT_EQ(FindIgnoringCase("ab", "abc"), std::string::npos);

    EXPECT_TRUE(ContainsIgnoringCase(
        "...\n64-bitowe j\u0104dro i rozszerzenia: tak\n", "j\u0105dro i rozszerzenia: Tak"));
    // Stray bytes around a match neither hide it nor match a letter.
    EXPECT_TRUE(ContainsIgnoringCase("\xFF\xC3 EFI64 \x80", "efi64"));
    EXPECT_FALSE(ContainsIgnoringCase("\xC3\x28", "\u00c3"));
}

} // namespace
} // namespace olv
