// Letter case as every text comparison ignores it: Unicode's simple case folding over UTF-8,
// with bytes that are no character matching only themselves.
#include "base/case_folding.h"

#include <gtest/gtest.h>

#include <string>

namespace olv::unicode {
namespace {

struct Pair {
    const char* a;
    const char* b;
    const char* why;
};

TEST(CaseFolding, TextsThatAreEqualWithoutRegardToCaseCompareAndHashAlike)
{
    const Pair equal[] = {
        { "MacBookPro5,1", "macbookpro5,1", "ASCII" },
        { "\u00c9t\u00e9", "\u00e9T\u00c9", "Latin-1: \u00c9t\u00e9 and \u00e9T\u00c9" },
        { "K\u00c4RNA", "k\u00e4rna", "Swedish" },
        { "J\u0104DRO \u0179R\u00d3D\u0141O", "j\u0105dro \u017ar\u00f3d\u0142o", "Polish" },
        { "\u0178", "\u00ff", "\u0178 folds to \u00ff, outside Latin-1" },
        { "\u03a3\u0391\u03a3", "\u03c3\u03b1\u03c2", "Greek: final sigma folds to sigma" },
        { "\u041c\u0410\u041a", "\u043c\u0430\u043a", "Cyrillic" },
        { "\u212a", "k", "Kelvin sign folds to ASCII k: three bytes against one" },
        { "\u017f", "S", "long s folds to s" },
        { "\u1e9e", "\u00df", "capital sharp s folds to \u00df" },
        { "\uab70", "\u13a0", "Cherokee small letters fold to the capitals" },
        { "\U00010400", "\U00010428", "Deseret, beyond the BMP" },
        { "a\xff"
          "B",
            "A\xff"
            "b",
            "a stray byte between letters" },
        { "", "", "empty" },
    };
    for (const Pair& p : equal) {
        SCOPED_TRACE(p.why);
        EXPECT_TRUE(EqualsIgnoringCase(p.a, p.b));
        EXPECT_TRUE(EqualsIgnoringCase(p.b, p.a));
        EXPECT_EQ(HashIgnoringCase(p.a), HashIgnoringCase(p.b));
        EXPECT_EQ(Folded(p.a), Folded(p.b));
    }
}

TEST(CaseFolding, TextsThatDifferStayDifferent)
{
    const Pair different[] = {
        { "MacBookPro5,1", "MacBookPro5,", "one is longer" },
        { "a", "\u00e1", "accents count" },
        { "\u00d7", "\u00f7", "\u00d7 and \u00f7 are no letter pair" },
        { "\u00df", "ss", "simple folding maps one character to one" },
        { "\u0130", "i", "dotted capital I has no simple folding" },
        { "\xC3", "\xC3\x81", "a broken sequence is not the letter it starts" },
        { "\xC3\x81", "\xC3\xA1x", "\u00c1 against \u00e1x" },
        { "\xED\xA0\x80", "\xED\xA0\x81", "encoded surrogates are bytes, compared as bytes" },
        { "x", "", "against nothing" },
    };
    for (const Pair& p : different) {
        SCOPED_TRACE(p.why);
        EXPECT_FALSE(EqualsIgnoringCase(p.a, p.b));
        EXPECT_FALSE(EqualsIgnoringCase(p.b, p.a));
    }
}

TEST(CaseFolding, DecodingTakesValidSequencesAndLeavesEveryOtherByteAlone)
{
    const struct {
        const char* text;
        char32_t codePoint;
        size_t length;
    } cases[] = {
        { "A", U'A', 1 },
        { "\u00e9", 0xE9, 2 },
        { "\u20ac", 0x20AC, 3 },
        { "\U0001F600", 0x1F600, 4 },
        { "\x80", kRawByte + 0x80, 1 }, // a continuation byte alone
        { "\xC0\x80", kRawByte + 0xC0, 1 }, // overlong
        { "\xE0\x80\x80", kRawByte + 0xE0, 1 }, // overlong
        { "\xED\xA0\x80", kRawByte + 0xED, 1 }, // a surrogate
        // The edges of every range: the last character before the surrogates, the first and last
        // of each half of them, the first character after; the last overlong and first valid
        // two-, three- and four-byte forms; the last character and the first value beyond.
        { "\xED\x9F\xBF", 0xD7FF, 3 },
        { "\xED\xAF\xBF", kRawByte + 0xED, 1 }, // U+DBFF
        { "\xED\xB0\x80", kRawByte + 0xED, 1 }, // U+DC00
        { "\xED\xBF\xBF", kRawByte + 0xED, 1 }, // U+DFFF
        { "\xEE\x80\x80", 0xE000, 3 },
        { "\xC1\xBF", kRawByte + 0xC1, 1 },
        { "\xC2\x80", 0x80, 2 },
        { "\xE0\x9F\xBF", kRawByte + 0xE0, 1 },
        { "\xE0\xA0\x80", 0x800, 3 },
        { "\xF0\x8F\xBF\xBF", kRawByte + 0xF0, 1 },
        { "\xF0\x90\x80\x80", 0x10000, 4 },
        { "\xF4\x8F\xBF\xBF", 0x10FFFF, 4 },
        { "\xF4\x90\x80\x80", kRawByte + 0xF4, 1 }, // beyond U+10FFFF
        { "\xE2\x82", kRawByte + 0xE2, 1 }, // cut short
        { "\xC3(", kRawByte + 0xC3, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Decoded d = DecodeAt(c.text, 0);
        EXPECT_EQ(d.codePoint, c.codePoint);
        EXPECT_EQ(d.length, c.length);
    }
    std::string out;
    AppendUtf8(out, 0x1F600);
    AppendUtf8(out, kRawByte + 0xFF);
    EXPECT_EQ(out, "\U0001F600\xff");
}

TEST(CaseFolding, OnlyTheLongSAndTheKelvinSignFoldFromBeyondAsciiIntoIt)
{
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (FoldCase(c) < 0x80) {
            EXPECT_TRUE(c == 0x17F || c == 0x212A) << std::hex << static_cast<uint32_t>(c);
        }
    }
    for (const char* two : { "\u017f", "\u212a" }) {
        EXPECT_TRUE(FoldsToAsciiAt(std::string("ab") + two, 2)) << two;
        EXPECT_EQ(static_cast<unsigned char>(two[0]) == kLeadsFoldingToAscii[0]
                || static_cast<unsigned char>(two[0]) == kLeadsFoldingToAscii[1],
            true);
    }
    EXPECT_FALSE(FoldsToAsciiAt("\u0160\u2126", 0)) << "other characters with the same first bytes";
    EXPECT_FALSE(FoldsToAsciiAt("\u0160\u2126", 2));
    EXPECT_FALSE(FoldsToAsciiAt("\xC5", 0)) << "cut short";
}

TEST(CaseFolding, TellsAsciiTextsOfEveryLengthWhereverTheOtherByteStands)
{
    for (size_t length = 0; length <= 20; ++length) {
        const std::string ascii(length, 'a');
        EXPECT_TRUE(IsAscii(ascii)) << length;
        for (size_t at = 0; at < length; ++at) {
            std::string other = ascii;
            other[at] = '\xC3';
            EXPECT_FALSE(IsAscii(other)) << length << " at " << at;
        }
    }
}

TEST(CaseFolding, FindsLettersOfEveryScriptAndNoPartOfOne)
{
    EXPECT_EQ(FindIgnoringCase("\u00e9T\u00c9 \u00c9t\u00e9", "\u00e9t\u00e9", 1), 6u) << "from a given byte";
    EXPECT_EQ(FindIgnoringCase("ab", "b", 9), std::string::npos) << "from beyond the end";
    EXPECT_TRUE(ContainsIgnoringCase("5 \u212a", "5 k")) << "an ASCII text finds the Kelvin sign";
    EXPECT_TRUE(ContainsIgnoringCase("ok", "O\u212a")) << "and the other way round";
    EXPECT_TRUE(ContainsIgnoringCase("\u0391\u03a3\u03a3\u039f\u03a3", "\u03c3\u03bf\u03c2"));
    EXPECT_FALSE(ContainsIgnoringCase("\u00e9", "\xC3")) << "a stray byte is not part of a letter";
    EXPECT_FALSE(ContainsIgnoringCase("stra\u00dfe", "strasse"));
}

} // namespace
} // namespace olv::unicode
