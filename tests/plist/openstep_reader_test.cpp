// The old-style text reader: every construct into the tree Apple's reader builds, every fault
// refused with its line and column, UTF-16 text, the depth limit, hostile input, and real files
// read as the independent openstep_plist package reads them and written back byte for byte.
#include "olvander/plist/openstep_format.h"
#include "plist/openstep_writer.h"
#include "python_lines.h"
#include "tree_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace olv {
namespace {

namespace fs = std::filesystem;
using openstepformat::Read;
using openstepformat::ReadResult;
using openstepformat::TopLevel;
using test::CompareTree;
using test::ParseJson;

struct TreeCase {
    const char* name;
    std::string text;
    const char* tree; // as tree_json.h writes trees
};

TEST(OpenStepReader, ReadsEachConstructAsAppleDoes)
{
    const TreeCase cases[] = {
        { "unquoted strings", "{ a = b; path = /usr/bin:x.y-z_$; }",
            R"({"dict": [["a", {"string": "b"}], ["path", {"string": "/usr/bin:x.y-z_$"}]]})" },
        { "numbers and words stay strings", "{ n = 12; f = 1.5; y = YES; }",
            R"({"dict": [["n", {"string": "12"}], ["f", {"string": "1.5"}], ["y", {"string": "YES"}]]})" },
        { "both quotes", "{ \"a b\" = 'c \"d\"'; }", R"({"dict": [["a b", {"string": "c \"d\""}]]})" },
        { "escapes", R"({ s = "\n\t\"\\\a\b\f\v\r\'\x\
"; })",
            R"({"dict": [["s", {"string": "\n\t\"\\\u0007\b\f\u000b\r'x\n"}]]})" },
        { "\\U with up to four digits", R"({ s = "\U00e9\U41x\U20AC"; })",
            R"({"dict": [["s", {"string": "\u00e9Ax\u20ac"}]]})" },
        { "\\U surrogate pair", R"({ s = "\UD83D\UDE00"; })",
            R"({"dict": [["s", {"string": "\ud83d\ude00"}]]})" },
        { "octal in NeXTSTEP's encoding", R"({ s = "\101\351\0123"; })",
            R"({"dict": [["s", {"string": "A\u00d8\n3"}]]})" },
        { "UTF-8 text", "{ \"clé\" = \"Grüße 😀\"; }",
            R"({"dict": [["cl\u00e9", {"string": "Gr\u00fc\u00dfe \ud83d\ude00"}]]})" },
        { "a raw line end in a string", "{ s = \"a\n b\"; }", R"({"dict": [["s", {"string": "a\n b"}]]})" },
        { "data with blanks", "{ d = <0fbd 7e\n\t00>; e = <>; }",
            R"({"dict": [["d", {"data": "D71+AA=="}], ["e", {"data": ""}]]})" },
        { "comments", "// head\n{ /* x */ a /* y */ = b; // z\n c = d; /* } */ }",
            R"({"dict": [["a", {"string": "b"}], ["c", {"string": "d"}]]})" },
        { "array with a trailing comma", "( a, \"b\", )",
            R"({"array": [{"string": "a"}, {"string": "b"}]})" },
        { "nesting", "{ a = ( { b = c; }, (), {} ); d = {}; }",
            R"({"dict": [["a", {"array": [{"dict": [["b", {"string": "c"}]]}, {"array": []}, {"dict": []}]}],
                ["d", {"dict": []}]]})" },
        { "a key alone is its own value", "{ a; \"b c\"; }",
            R"({"dict": [["a", {"string": "a"}], ["b c", {"string": "b c"}]]})" },
        { "a later value of a key replaces it", "{ a = 1; b = 2; a = 3; }",
            R"({"dict": [["a", {"string": "3"}], ["b", {"string": "2"}]]})" },
        { "spellings of a key stay apart", "{ Name = a; name = b; }",
            R"({"dict": [["Name", {"string": "a"}], ["name", {"string": "b"}]]})" },
        { ".strings entries", "/* c */\n\"k\" = \"v\";\n\"k2\" = \"v2\"; // end\n",
            R"({"dict": [["k", {"string": "v"}], ["k2", {"string": "v2"}]]})" },
        { ".strings with unquoted keys and a key alone", "a = b;\nc;\nd = (e);",
            R"({"dict": [["a", {"string": "b"}], ["c", {"string": "c"}], ["d", {"array": [{"string": "e"}]}]]})" },
        { "an empty text", "", R"({"dict": []})" },
        { "a lone line end", "\n", R"({"dict": []})" },
        { "only comments", "  // a comment\n/* another */\n", R"({"dict": []})" },
        { "a comment left open at the end", "{ a = b; } /* open", R"({"dict": [["a", {"string": "b"}]]})" },
        { "UTF-8 byte-order mark", "\xEF\xBB\xBF{ a = b; }", R"({"dict": [["a", {"string": "b"}]]})" },
        { "line and paragraph separators are blanks", "{ a = b;\u2028c = d;\u2029}",
            R"({"dict": [["a", {"string": "b"}], ["c", {"string": "d"}]]})" },
        { "GNUstep typed values",
            "{ i = <*I-12>; u = <*I18446744073709551615>; r = <*R1.5e3>; t = <*BY>; f = <*BN>;"
            " x = <*R-.5>; n = <*Rnan>; d = <*D2001-01-01 02:30:00 +0230>; w = <*D2000-12-31 22:00:00 "
            "-0200>; }",
            R"({"dict": [["i", {"integer": "-12"}], ["u", {"integer": "18446744073709551615"}],
                ["r", {"real": "1500"}], ["t", {"boolean": true}], ["f", {"boolean": false}], ["x", {"real": "-0.5"}], ["n", {"real": "nan"}],
                ["d", {"date": "2001-01-01T00:00:00Z"}], ["w", {"date": "2001-01-01T00:00:00Z"}]]})" },
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        plistDict tree;
        const ReadResult result = Read(c.text, tree);
        ASSERT_TRUE(result.read) << result.why;
        EXPECT_FALSE(result.loneValue);
        EXPECT_FALSE(result.tooDeep);
        EXPECT_EQ(CompareTree(ParseJson(c.tree), tree), "");
    }
}

TEST(OpenStepReader, ALoneValueAtTheTopIsReadOnlyWhenAsked)
{
    const TreeCase cases[] = {
        { "unquoted", "abc", R"({"string": "abc"})" },
        { "quoted, with blanks around", " \"a b\" \n", R"({"string": "a b"})" },
        { "data", "<00ff>", R"({"data": "AP8="})" },
        { "typed", "<*I42>", R"({"integer": "42"})" },
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        plistDict tree;
        const ReadResult any = Read(c.text, tree, TopLevel::AnyValue);
        ASSERT_TRUE(any.read) << any.why;
        EXPECT_TRUE(any.loneValue);
        ASSERT_TRUE(tree.isArray());
        ASSERT_EQ(tree.count(), 1);
        EXPECT_EQ(CompareTree(ParseJson(std::string(R"({"array": [)") + c.tree + "]}"), tree), "");

        const ReadResult container = Read(c.text, tree, TopLevel::Container);
        EXPECT_FALSE(container.read);
        EXPECT_NE(container.why.find("not a dict or an array"), std::string::npos) << container.why;
        EXPECT_FALSE(tree.isArray());
        EXPECT_EQ(tree.count(), 0);
    }
}

struct FaultCase {
    std::string text;
    const char* why;
};

TEST(OpenStepReader, RefusesEachFaultNamingItsLineAndColumn)
{
    const FaultCase cases[] = {
        { "{ a = b }",
            "line 1, column 9: expected ';' after a value in the dict opened at line 1, column 1, found "
            "'}'" },
        { "{\n  a = b;\n  c = d\n}",
            "line 4, column 1: expected ';' after a value in the dict opened at line 1, column 1, found "
            "'}'" },
        { "{\r\n a = (x\r\n}",
            "line 3, column 1: expected ',' or ')' in the array opened at line 2, column 6, found '}'" },
        { "{ \"é\" = b }",
            "line 1, column 11: expected ';' after a value in the dict opened at line 1, column 1, found "
            "'}'" },
        { "( a b )",
            "line 1, column 5: expected ',' or ')' in the array opened at line 1, column 1, found 'b'" },
        { "(a,,b)", "line 1, column 4: expected a value, found ','" },
        { "{ = b; }",
            "line 1, column 3: expected a key (a string) or '}' in the dict opened at line 1, column 1, "
            "found '='" },
        { "{ a = ; }", "line 1, column 7: expected a value, found ';'" },
        { "{ a b; }", "line 1, column 5: expected '=' or ';' after the key \"a\", found 'b'" },
        { "{ a = é; }", "line 1, column 7: expected a value, found U+00E9" },
        { "{ a = +; }", "line 1, column 7: expected a value, found '+'" },
        { "{ a = \"b; }", "line 1, column 7: a quoted string that is never closed" },
        // Found by fuzzing: a key or value cut off at the end of the text.
        { "{ \"a", "line 1, column 3: a quoted string that is never closed" },
        { "( 'a", "line 1, column 3: a quoted string that is never closed" },
        { "{ a = \"b\\", "line 1, column 9: a quoted string that is never closed" },
        { "{ \"a\xFF\" = b; }", "line 1, column 5: a string holds byte 0xFF, which is no UTF-8" },
        { "{ a = <0a0>; }", "line 1, column 10: data holds an odd number of hexadecimal digits in a group" },
        { "{ a = <0 a>; }", "line 1, column 8: data holds an odd number of hexadecimal digits in a group" },
        { "{ a = <0g>; }", "line 1, column 9: data holds 'g', not a hexadecimal digit" },
        { "{ a = <0a", "line 1, column 7: data that is never closed with '>'" },
        { "{ a = \"\\UD800\"; }",
            "line 1, column 8: the escape \\UD800 is a lone UTF-16 surrogate, which UTF-8 cannot hold" },
        { "{ a = \"\\UDC00\\UD800\"; }",
            "line 1, column 8: the escape \\UDC00 is a lone UTF-16 surrogate, which UTF-8 cannot hold" },
        { "{ a = \"\\376\"; }",
            "line 1, column 8: the octal escape \\376 names no character of NeXTSTEP's encoding" },
        { "{ a = \"\\777\"; }",
            "line 1, column 8: the octal escape \\777 names no character of NeXTSTEP's encoding" },
        { "{ a = <*X1>; }",
            "line 1, column 7: <*X1> is no typed value this reader knows (<*I…>, <*R…>, <*B…>, <*D…>)" },
        { "{ a = <*I1.5>; }", "line 1, column 7: <*I1.5> holds no integer" },
        { "{ a = <*I18446744073709551616>; }",
            "line 1, column 7: <*I18446744073709551616> holds no integer" },
        { "{ a = <*I-9223372036854775809>; }",
            "line 1, column 7: <*I-9223372036854775809> holds no integer" },
        { "{ a = <*Rx>; }", "line 1, column 7: <*Rx> holds no real" },
        { "{ a = <*R1e>; }", "line 1, column 7: <*R1e> holds no real" },
        { "{ a = <*R.>; }", "line 1, column 7: <*R.> holds no real" },
        { "{ a = <*BT>; }", "line 1, column 7: <*BT> holds no boolean" },
        { "{ a = <*D2001-13-01 00:00:00 +0000>; }",
            "line 1, column 7: <*D2001-13-01 00:00:00 +0000> holds no date" },
        { "{ a = <*D2001-01-01 00:00:00>; }", "line 1, column 7: <*D2001-01-01 00:00:00> holds no date" },
        { "{ a = <*I1; }", "line 1, column 7: a typed value that is never closed with '>'" },
        { "{ a = b; } x", "line 1, column 12: more text after the property list" },
        { "{ a = b; };", "line 1, column 11: more text after the property list" },
        { "<0a> x", "line 1, column 6: more text after the value" },
        { "{ a = b;", "line 1, column 9: the text ends inside the dict opened at line 1, column 1" },
        { "{ a = ", "line 1, column 7: the text ends where a value should be" },
        { "(\n(\n", "line 3, column 1: the text ends inside the array opened at line 2, column 1" },
        { "\"a\" = \"b\"",
            "line 1, column 10: the text ends inside the entries that begin at line 1, column 1" },
        { "\"a\" = \"b\";\n}\n\"c\" = \"d\";",
            "line 2, column 1: expected a key (a string) in the entries that begin at line 1, column 1, "
            "found '}'" },
        { std::string("\"a\" = \"b\";\n\0\"c\" = \"d\";", 21),
            "line 2, column 1: expected a key (a string) in the entries that begin at line 1, column 1, "
            "found U+0000" },
        { "\"a\" \"b\"", "line 1, column 5: expected '=' or ';' after the key \"a\", found '\"'" },
        { "{ a = b;\x01 }",
            "line 1, column 9: expected a key (a string) or '}' in the dict opened at line 1, column 1, "
            "found U+0001" },
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.text);
        plistDict tree;
        const ReadResult result = Read(c.text, tree, TopLevel::AnyValue);
        EXPECT_FALSE(result.read);
        EXPECT_EQ(result.why, c.why);
        // Nothing half-read is left behind.
        EXPECT_FALSE(tree.isArray());
        EXPECT_EQ(tree.count(), 0);
    }
}

TEST(OpenStepReader, TellsOldStyleTextFromXmlByItsStart)
{
    const struct {
        std::string text;
        bool openStep;
    } cases[] = {
        { "{ a = b; }", true }, { "// !$*UTF8*$!\n{\n", true }, { "/* comment */ (a)", true },
        { "\"key\" = \"value\";", true }, { "key = value;", true }, { "", true }, { "\n", true },
        { "/* never closed", true }, { "<0fbd 7e>", true }, { "<>", true }, { "<*I5>", true },
        { "\xEF\xBB\xBF{}", true }, { std::string("\xFF\xFE/\0*\0 \0x\0 \0*\0/\0\"\0", 16), true },
        { std::string("\xFE\xFF\0{", 4), true }, { "<?xml version=\"1.0\"?>\n<plist>", false },
        { "  <!DOCTYPE plist>", false }, { "<plist version=\"1.0\"><dict/></plist>", false },
        { "<dict>\n</dict>", false }, { "<array/>", false }, { "<!-- a comment -->\n<plist>", false },
        { std::string("\xFF\xFE<\0?\0x\0", 8), false },
        { "bplist00", true }, // binary is told apart before this question is asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(openstepformat::LooksLikeOpenStep(c.text), c.openStep);
    }
}

// `text` (UTF-8) as UTF-16 of the given byte order, with its byte-order mark.
std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(OpenStepReader, ReadsUtf16StringsFilesOfEitherByteOrder)
{
    const std::u16string strings = u"/* Localized */\r\n\"greeting\" = \"Grüße 😀\";\r\n\"k\" = \"v\";\r\n";
    const char* expected
        = R"({"dict": [["greeting", {"string": "Gr\u00fc\u00dfe \ud83d\ude00"}], ["k", {"string": "v"}]]})";
    for (const bool bigEndian : { false, true }) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        plistDict tree;
        const ReadResult result = Read(Utf16(strings, bigEndian), tree);
        ASSERT_TRUE(result.read) << result.why;
        EXPECT_EQ(CompareTree(ParseJson(expected), tree), "");

        // Places are told in the text's characters, whatever its encoding.
        const ReadResult fault = Read(Utf16(u"\"é\" = \"b\";\n\"c\" = d e;", bigEndian), tree);
        EXPECT_EQ(fault.why,
            "line 2, column 9: expected ';' after a value in the entries that begin at line 1, "
            "column 1, found 'e'");

        // A lone surrogate cannot become UTF-8: refused where it stands, never dropped.
        std::u16string lone = u"\"a\" = \"x\";\n\"b\" = \"yz\";";
        lone[lone.find(u'z')] = char16_t(0xD800);
        const ReadResult surrogate = Read(Utf16(lone, bigEndian), tree);
        EXPECT_FALSE(surrogate.read);
        EXPECT_EQ(
            surrogate.why, "line 2, column 9: a lone UTF-16 surrogate (0xD800), which UTF-8 cannot hold");

        const ReadResult odd = Read(Utf16(u"{a=b;}", bigEndian) + "x", tree);
        EXPECT_FALSE(odd.read);
        EXPECT_EQ(odd.why, "line 1, column 7: an odd number of bytes in UTF-16 text");
    }
}

// `levels` arrays, each the one element of the one around it.
std::string NestedArrays(size_t levels)
{
    return std::string(levels, '(') + std::string(levels, ')');
}

TEST(OpenStepReader, KeepsContainersPastTheDepthLimitEmpty)
{
    plistDict tree;
    const ReadResult result = Read(NestedArrays(600), tree);
    ASSERT_TRUE(result.read) << result.why;
    EXPECT_TRUE(result.tooDeep);
    // The root is level 0; the container at the limit is there, empty, as the other readers keep it.
    const plistDict* node = &tree;
    int depth = 0;
    while (node->count() > 0) {
        node = node->EntryAt(0).child();
        ASSERT_NE(node, nullptr);
        ++depth;
    }
    EXPECT_EQ(depth, plistDict::kMaxDepth);

    const ReadResult within = Read(NestedArrays(plistDict::kMaxDepth), tree);
    ASSERT_TRUE(within.read);
    EXPECT_FALSE(within.tooDeep);
}

TEST(OpenStepReader, DeepAndHostileInputNeverOverflowsTheStack)
{
    // A million levels: the reader's own stack holds them, the call stack does not grow.
    plistDict tree;
    const ReadResult deep = Read(NestedArrays(1000000), tree);
    EXPECT_TRUE(deep.read);
    EXPECT_TRUE(deep.tooDeep);

    std::string dicts;
    for (int i = 0; i < 200000; ++i)
        dicts += "{a=";
    const ReadResult open = Read(dicts, tree);
    EXPECT_FALSE(open.read);
    EXPECT_EQ(open.why, "line 1, column 600001: the text ends where a value should be");

    // Cut-off and malformed pieces of the kind fuzzing finds: each read or refused with a place.
    const std::string pieces[] = { "\"\\", "\"\\U", "\"\\UD800\\U", "\"\\UD800\\UD800\"", "<*", "<*D", "<*I>",
        "<*B>", "/*", "//", "{\"a\";", "(", "<", "'", "{a=(", "\xFF\xFE", "\xFF\xFE\x00", "\xFE\xFF\xD8\x00",
        "\xFE\xFF\xDC\x00\x00\x41", "\xEF\xBB\xBF", "\xEF\xBB", std::string("{a=\"\0\";}", 8),
        std::string(1, '\0'), "\"a\";\"b\"", "a=", "a;b", "=", ";", "}", ")", ",", ">", "\"\\0",
        "{a=<*D2001-02-30 00:00:00 +9999>;}" };
    for (const std::string& piece : pieces) {
        SCOPED_TRACE(piece);
        const ReadResult result = Read(piece, tree, TopLevel::AnyValue);
        if (!result.read) {
            EXPECT_EQ(result.why.rfind("line ", 0), 0u) << result.why;
        }
    }
}

fs::path Fixtures()
{
    return fs::path(OLV_PLIST_TEST_SOURCE_DIR) / "fixtures" / "openstep";
}

std::vector<fs::path> FixtureFiles()
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(Fixtures())) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".strings" || extension == ".pbxproj" || extension == ".dict")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What openstep_plist makes of each file, one line each (a JSON tree or "ERROR: ...").
std::vector<std::string> ReferenceTrees(const std::vector<fs::path>& files)
{
    return test::PythonLines(Fixtures() / "openstep_to_json.py", files);
}

TEST(OpenStepReader, FixturesReadAsTheIndependentReaderReadsThem)
{
    if (std::system("/usr/bin/python3 -c 'import openstep_plist' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Debian's python3-openstep-plist is not installed (scripts/ensure-deps installs it)";
    const std::vector<fs::path> files = FixtureFiles();
    ASSERT_GE(files.size(), 5u);
    const std::vector<std::string> trees = ReferenceTrees(files);
    ASSERT_EQ(trees.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].filename().string());
        ASSERT_EQ(trees[i].rfind("ERROR", 0), std::string::npos) << trees[i];
        plistDict tree;
        const std::string bytes = test::ReadTextFile(files[i].string());
        openstepformat::Layout layout;
        const ReadResult result = Read(bytes, tree, TopLevel::Container, &layout);
        ASSERT_TRUE(result.read) << result.why;
        EXPECT_EQ(CompareTree(ParseJson(trees[i]), tree), "");
        // Unedited, it is written back byte for byte (a UTF-16 .strings file too).
        std::string written;
        std::string why;
        ASSERT_TRUE(openstepformat::Splice(tree, bytes, layout, written, why)) << why;
        EXPECT_TRUE(written == bytes) << written;
    }
}

} // namespace
} // namespace olv
