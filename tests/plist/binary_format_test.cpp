// The binary format on its own: files made byte by byte, hostile ones among them, and values at
// the edges of what the format holds, each read, written back and, where plistlib can, compared
// with what plistlib reads.
#include "olvander/plist/binary_format.h"
#include "olvander/plist/plist.h"
#include "plist/xml_format.h"
#include "plistlib.h"
#include "tests/support/temp_folder.h"
#include "tree_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace olv {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::string Be(uint64_t value, unsigned bytes)
{
    std::string out;
    for (unsigned i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * (bytes - 1 - i)));
    return out;
}

unsigned Width(uint64_t value)
{
    unsigned bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    return bytes;
}

// A binary property list of `objects` (each its encoding), `top` at the top, references of
// `refSize` bytes.
std::string Bplist(const std::vector<std::string>& objects, uint64_t top = 0, unsigned refSize = 1)
{
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const uint64_t table = out.size();
    const unsigned offsetSize = Width(offsets.empty() ? 0 : offsets.back());
    for (uint64_t offset : offsets)
        out += Be(offset, offsetSize);
    out += std::string(6, '\0') + static_cast<char>(offsetSize) + static_cast<char>(refSize);
    out += Be(objects.size(), 8) + Be(top, 8) + Be(table, 8);
    return out;
}

std::string Ascii(const std::string& text)
{
    return static_cast<char>(0x50 | text.size()) + text;
}

std::string Utf16(const std::vector<uint16_t>& units)
{
    std::string out(1, static_cast<char>(0x60 | units.size()));
    for (uint16_t unit : units)
        out += Be(unit, 2);
    return out;
}

// A container of references to objects 1, 2, ... given as their numbers.
std::string Container(unsigned type, const std::vector<uint8_t>& refs)
{
    const size_t count = type == 0xD ? refs.size() / 2 : refs.size();
    return static_cast<char>(type << 4 | count) + std::string(refs.begin(), refs.end());
}

std::string Real(double value, char marker)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return marker + Be(bits, 8);
}

std::string Read(const std::string& bytes, plistDict& tree)
{
    const binaryformat::ReadResult read = binaryformat::Read(bytes, tree);
    return read.read ? std::string() : read.why;
}

std::string WrittenAndReadBack(const plistDict& tree, plistDict& again)
{
    std::string bytes;
    std::string why;
    if (!binaryformat::Write(tree, bytes, why))
        return "not written: " + why;
    return Read(bytes, again);
}

// Values at the edges of what the format holds, each read as plistlib reads it and written back
// as the same value.
TEST(BinaryFormat, EveryValueReadsExactlyAndWritesBackTheSame)
{
    const std::string intMinus1 = std::string(1, '\x14') + std::string(16, '\xFF');
    struct Case {
        const char* what;
        std::string object;
        plistDict::Kind kind;
        std::string text;
    } cases[] = {
        { "2^64 in 16 bytes", std::string(1, '\x14') + Be(1, 8) + Be(0, 8), plistDict::Kind::Integer,
            "18446744073709551616" },
        { "-1 in 16 bytes", intMinus1, plistDict::Kind::Integer, "-1" },
        { "2^127-1", std::string(1, '\x14') + Be(INT64_MAX, 8) + Be(UINT64_MAX, 8), plistDict::Kind::Integer,
            "170141183460469231731687303715884105727" },
        { "-2^127", std::string(1, '\x14') + Be(uint64_t { 1 } << 63, 8) + Be(0, 8), plistDict::Kind::Integer,
            "-170141183460469231731687303715884105728" },
        { "2^64-1 in 16 bytes", std::string(1, '\x14') + Be(0, 8) + Be(UINT64_MAX, 8),
            plistDict::Kind::Integer, "18446744073709551615" },
        { "-1 in 8 bytes", std::string(1, '\x13') + Be(UINT64_MAX, 8), plistDict::Kind::Integer, "-1" },
        { "255 in 1 byte", "\x10\xFF", plistDict::Kind::Integer, "255" },
        { "a 4-byte real", std::string("\x22\x3D\xCC\xCC\xCD", 5), plistDict::Kind::Real,
            "0.10000000149011612" },
        { "half a second before 2001", Real(-0.5, '\x33'), plistDict::Kind::Date, "2000-12-31T23:59:59.5Z" },
        { "a day and a fraction before 2001", Real(-86400.25, '\x33'), plistDict::Kind::Date,
            "2000-12-30T23:59:59.75Z" },
        { "a quarter second after", Real(0.25, '\x33'), plistDict::Kind::Date, "2001-01-01T00:00:00.25Z" },
        { "a fraction a double holds", Real(1e9 + 1.0 / 3, '\x33'), plistDict::Kind::Date,
            "2032-09-09T01:46:40.3333334Z" },
        { "whole seconds", Real(-978307200, '\x33'), plistDict::Kind::Date, "1970-01-01T00:00:00Z" },
        // The fuzzer's find: a fraction with more digits than a short buffer holds came out as
        // a whole second, another value.
        { "the smallest step before 2001", Real(-5e-324, '\x33'), plistDict::Kind::Date,
            "2000-12-31T23:59:59." + std::string(323, '9') + "5Z" },
        { "a lone high surrogate", Utf16({ 'a', 0xD800 }), plistDict::Kind::String, "a\xED\xA0\x80" },
        { "a lone low surrogate", Utf16({ 0xDC00, 'b' }), plistDict::Kind::String,
            "\xED\xB0\x80"
            "b" },
        { "a pair", Utf16({ 0xD83D, 0xDE00 }), plistDict::Kind::String, "\xF0\x9F\x98\x80" },
        { "NUL in ASCII", std::string("\x53\x61\x00\x62", 4), plistDict::Kind::String,
            std::string("a\0b", 3) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plistDict tree;
        ASSERT_EQ(Read(Bplist({ Container(0xA, { 1 }), c.object }), tree), "");
        ASSERT_EQ(tree.count(), 1);
        EXPECT_EQ(tree.EntryAt(0).kind(), c.kind);
        EXPECT_EQ(std::string(tree.EntryAt(0).value()), c.text);

        std::string bytes;
        std::string why;
        ASSERT_TRUE(binaryformat::Write(tree, bytes, why)) << why;
        // -1 in 16 bytes is written in 8, a 4-byte real in 8.
        if (std::string(c.what) != "-1 in 16 bytes" && c.kind != plistDict::Kind::Real) {
            EXPECT_NE(bytes.find(c.object), std::string::npos) << "the same encoding comes back";
        }
        plistDict again;
        ASSERT_EQ(Read(bytes, again), "");
        EXPECT_EQ(std::string(again.EntryAt(0).value()), c.text);
    }
}

// Keys that differ only in a lone surrogate stay two entries, as two spellings of a key do.
TEST(BinaryFormat, KeysDifferingOnlyInALoneSurrogateStayTwo)
{
    plistDict tree;
    ASSERT_EQ(Read(Bplist({ Container(0xD, { 1, 2, 3, 3 }), Utf16({ 'k', 0xD800 }), Utf16({ 'k', 0xDBFF }),
                       "\x09" }),
                  tree),
        "");
    ASSERT_EQ(tree.count(), 2);
    plistDict again;
    ASSERT_EQ(WrittenAndReadBack(tree, again), "");
    EXPECT_EQ(again.EntryAt(0).key(), "k\xED\xA0\x80");
    EXPECT_EQ(again.EntryAt(1).key(), "k\xED\xAF\xBF");
}

// A dict holding only "CF$UID" is a dict when a binary file says so, and a UID when it says
// that; in XML the shape stands for a UID, as Apple's parser reads it, but only for a number a UID
// can be.
TEST(BinaryFormat, UidsAndDictsThatLookLikeThemKeepTheirKind)
{
    TempFolder folder;
    const fs::path file = folder / "uid.plist";
    test::WritePlistlib(
        file, "{\"plain\": {\"CF$UID\": 5}, \"uid\": plistlib.UID(5), \"big\": plistlib.UID(2**64 - 1)}");
    plist doc(file);
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    doc.root().SetBoolean("edited", true);
    doc.Save();
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_TRUE(test::PlistlibAgrees(file,
        "{\"plain\": {\"CF$UID\": 5}, \"uid\": plistlib.UID(5), \"big\": plistlib.UID(2**64 - 1), "
        "\"edited\": True}"));

    // From XML: 5 is a UID, -1 and 2^64 are no UID numbers and stay dicts.
    plistDict xml;
    ASSERT_TRUE(xmlformat::Read("<plist><dict><key>u</key><dict><key>CF$UID</key><integer>5</integer></dict>"
                                "<key>m</key><dict><key>CF$UID</key><integer>-1</integer></dict>"
                                "<key>b</key><dict><key>CF$UID</key><integer>18446744073709551616</integer>"
                                "</dict></dict></plist>",
        xml)
                    .read);
    std::string bytes;
    std::string why;
    ASSERT_TRUE(binaryformat::Write(xml, bytes, why)) << why;
    const fs::path converted = folder / "converted.plist";
    test::WriteBytes(converted, bytes);
    EXPECT_TRUE(test::PlistlibAgrees(
        converted, "{\"u\": plistlib.UID(5), \"m\": {\"CF$UID\": -1}, \"b\": {\"CF$UID\": 2**64}}"));
}

// Dates keep their fraction through a binary save, and come out in XML as Apple's and Python's
// writers put them: whole seconds, counted down.
TEST(BinaryFormat, DatesKeepTheirFractionAndXmlHasWholeSeconds)
{
    TempFolder folder;
    const fs::path file = folder / "dates.plist";
    const std::string dates = "[datetime.datetime(2000, 12, 31, 23, 59, 59, 500000), "
                              "datetime.datetime(1999, 12, 31, 23, 59, 59, 999999), "
                              "datetime.datetime(2024, 2, 29, 12, 0, 0, 250000), datetime.datetime(1, 1, 1)]";
    test::WritePlistlib(file, dates);
    plist doc(file);
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_EQ(std::string(doc.root().EntryAt(0).value()), "2000-12-31T23:59:59.5Z");
    const std::string xml = doc.ToText();
    EXPECT_NE(xml.find("<date>2000-12-31T23:59:59Z</date>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<date>1999-12-31T23:59:59Z</date>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<date>2024-02-29T12:00:00Z</date>"), std::string::npos) << xml;
    EXPECT_EQ(doc.root().GetDate("0").second, 59);
    doc.root().AppendBoolean(true);
    doc.Save();
    ASSERT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_TRUE(test::PlistlibAgrees(file, dates.substr(0, dates.size() - 1) + ", True]"));
}

// Texts the tree may hold (from XML, from an edit) that name no date or no number the format holds
// are refused, naming the entry, never written as another value.
TEST(BinaryFormat, ValuesWithoutAnExactBinaryFormAreRefusedByName)
{
    struct Case {
        plistDict::Kind kind;
        const char* type;
        std::string text;
        const char* why;
    } cases[] = {
        { plistDict::Kind::Date, "date", "2020-01-01T00:00:60Z", "a:v: is no date the calendar has" },
        { plistDict::Kind::Date, "date", "2021-02-29T00:00:00Z", "a:v: is no date the calendar has" },
        { plistDict::Kind::Date, "date", "2020-13-45T99:99:99Z", "a:v: is no date the calendar has" },
        { plistDict::Kind::Integer, "integer", "170141183460469231731687303715884105728",
            "a:v: is no integer from -2^127 to 2^127-1" },
        { plistDict::Kind::Integer, "integer", "12abc", "a:v: is no integer from -2^127 to 2^127-1" },
        { plistDict::Kind::String, "string", "\xC3",
            "a:v: is no UTF-8 text, which a binary property list cannot hold" },
        { plistDict::Kind::String, "string", "\xED\xA0\x80\xED\xB0\x80",
            "a:v: is no UTF-8 text, which a binary property list cannot hold" },
        { plistDict::Kind::Data, "data", "not Base64!", "a:v: is no Base64 text" },
        { plistDict::Kind::Other, "uid", "5",
            "a:v: is of type uid, which binary property lists do not know" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plistDict tree;
        tree.Clear(false);
        tree.LoadContainer("a", false).LoadScalar("v", c.type, c.text);
        std::string bytes;
        std::string why;
        EXPECT_FALSE(binaryformat::Write(tree, bytes, why));
        EXPECT_EQ(why, c.why);
    }
    // The edges that are dates and numbers.
    plistDict tree;
    tree.Clear(true);
    tree.LoadScalar({}, "date", "2020-02-29T23:59:59Z");
    tree.LoadScalar({}, "date", "2020-01-01 10:00:00");
    tree.LoadScalar({}, "integer", "-170141183460469231731687303715884105728");
    tree.LoadScalar({}, "integer", " 0x1F ");
    plistDict again;
    ASSERT_EQ(WrittenAndReadBack(tree, again), "");
    EXPECT_EQ(std::string(again.EntryAt(0).value()), "2020-02-29T23:59:59Z");
    EXPECT_EQ(std::string(again.EntryAt(1).value()), "2020-01-01T10:00:00Z");
    EXPECT_EQ(std::string(again.EntryAt(2).value()), "-170141183460469231731687303715884105728");
    EXPECT_EQ(std::string(again.EntryAt(3).value()), "31");
}

// Damaged and hostile files: each refused with its reason, the tree left empty, nothing read
// past the bytes (the sanitizer build would see it).
TEST(BinaryFormat, DamagedAndHostileFilesAreRefusedWithTheirReason)
{
    const std::string good = Bplist({ Container(0xA, { 1 }), Ascii("x") });
    std::string badOffset = good;
    badOffset[good.size() - 32 - 1] = '\x7F'; // object 1 at 127, past the object table
    std::string badTop = good;
    badTop[good.size() - 9] = 5;
    std::string wideOffsets = good;
    wideOffsets[good.size() - 26] = 9;
    std::string tableOutside = good;
    tableOutside[good.size() - 2] = '\x70';
    std::string manyObjects = good;
    manyObjects[good.size() - 17] = '\x7F';
    struct Case {
        const char* what;
        std::string bytes;
        std::string why;
    } cases[] = {
        { "a cut trailer", good.substr(0, good.size() - 1),
            "its trailer is damaged: offsets or references of 0 and 1 bytes" },
        { "too short", "bplist00", "it is no binary property list of version 00, or it is cut short" },
        { "another version", "bplist15" + good.substr(8),
            "it is no binary property list of version 00, or it is cut short" },
        { "an offset past the objects", badOffset, "0: object 1 lies outside the object table" },
        { "a top object beyond the count", badTop,
            "its trailer is damaged: the offset table or the top object lies outside the file" },
        { "offsets of 9 bytes", wideOffsets,
            "its trailer is damaged: offsets or references of 9 and 1 bytes" },
        { "a table outside the file", tableOutside,
            "its trailer is damaged: the offset table or the top object lies outside the file" },
        { "more objects than the table holds", manyObjects,
            "its trailer is damaged: the offset table or the top object lies outside the file" },
        { "a reference beyond the objects", Bplist({ Container(0xA, { 7 }), Ascii("x") }),
            "0: a reference to object 7 of 2" },
        { "a count past the table", Bplist({ std::string("\xAF\x10\x7F\x01", 4), Ascii("x") }),
            "an object runs past the object table" },
        { "a string past the table", Bplist({ Container(0xA, { 1 }), "\x5E" }),
            "0: an object runs past the object table" },
        { "an array holding itself", Bplist({ Container(0xA, { 1 }), Container(0xA, { 0 }) }),
            "0:0: a container that holds itself" },
        { "a dict holding itself deeper",
            Bplist({ Container(0xD, { 1, 2 }), Ascii("k"), Container(0xA, { 0 }) }),
            "k:0: a container that holds itself" },
        { "a key that is no string", Bplist({ Container(0xD, { 1, 1 }), "\x10\x01" }),
            "0: a key that is no string" },
        { "ASCII with a high byte", Bplist({ Container(0xA, { 1 }), "\x51\xE9" }),
            "0: a string marked ASCII holds the byte 233" },
        { "an integer of 32 bytes", Bplist({ Container(0xA, { 1 }), "\x15" + std::string(32, '\x01') }),
            "0: an integer of 32 bytes, wider than 128 bits" },
        { "a UID past 64 bits", Bplist({ Container(0xA, { 1 }), "\x88\x01" + std::string(8, '\0') }),
            "0: a UID beyond 64 bits" },
        { "a null", Bplist({ Container(0xA, { 1 }), std::string(1, '\0') }),
            "0: an object of a kind the tree cannot hold (marker 0x00)" },
        { "a set", Bplist({ Container(0xA, { 1 }), "\xC0" }),
            "0: an object of a kind the tree cannot hold (marker 0xC0)" },
        { "a date that is no number", Bplist({ Container(0xA, { 1 }), Real(std::nan(""), '\x33') }),
            "0: a date out of range (nan seconds from 2001)" },
        { "a date past a million years", Bplist({ Container(0xA, { 1 }), Real(1e300, '\x33') }),
            "0: a date out of range (1e+300 seconds from 2001)" },
        { "a string at the top", Bplist({ Ascii("x") }),
            "its top level is a string, not a dict or an array" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plistDict tree;
        EXPECT_EQ(Read(c.bytes, tree), c.why);
        EXPECT_EQ(tree.count(), 0);
        EXPECT_FALSE(tree.isArray());
    }
}

// Fifteen references to the next array, eight deep: 146 bytes that would make 2.5 billion
// entries. The reader stops at its budget, with a message, in little memory.
TEST(BinaryFormat, SharedObjectsCannotExpandPastTheBudget)
{
    std::vector<std::string> objects;
    for (uint8_t level = 0; level < 8; ++level)
        objects.push_back(Container(0xA, std::vector<uint8_t>(14, static_cast<uint8_t>(level + 1))));
    objects.push_back("\x09");
    const std::string bytes = Bplist(objects);
    EXPECT_LT(bytes.size(), 200u);
    rusage before {};
    getrusage(RUSAGE_SELF, &before);
    plistDict tree;
    const std::string why = Read(bytes, tree);
    rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(why.substr(why.find(": ") + 2),
        "its objects are shared so often that the tree would hold more than "
            + std::to_string(bytes.size() + 262144) + " entries");
    EXPECT_EQ(tree.count(), 0);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024) << "KiB more at the peak";

    // Sharing within the budget is copied, each copy its own.
    plistDict shared;
    ASSERT_EQ(Read(Bplist({ Container(0xA, { 1, 1 }), Container(0xA, { 2 }), Ascii("s") }), shared), "");
    shared.index(0)->AppendString("only here");
    EXPECT_EQ(shared.index(0)->count(), 2);
    EXPECT_EQ(shared.index(1)->count(), 1);
}

// 100,000 arrays, each the only element of the one before: no recursion follows them, and what
// lies past the XML reader's 512 levels is kept empty and said.
TEST(BinaryFormat, DeepNestingIsReadWithoutRecursionAndStopsAtTheLimit)
{
    constexpr unsigned kLevels = 100000;
    std::vector<std::string> objects;
    for (unsigned level = 0; level + 1 < kLevels; ++level)
        objects.push_back(std::string("\xA1", 1) + Be(level + 1, 3));
    objects.push_back("\xA0");
    const std::string bytes = Bplist(objects, 0, 3);
    EXPECT_GT(bytes.size(), 700000u);
    plistDict tree;
    const binaryformat::ReadResult read = binaryformat::Read(bytes, tree);
    ASSERT_TRUE(read.read) << read.why;
    EXPECT_TRUE(read.tooDeep);
    int depth = 0;
    for (const plistDict* node = &tree; node->count() > 0; node = node->EntryAt(0).child())
        ++depth;
    EXPECT_EQ(depth, plistDict::kMaxDepth);
}

// Equal scalars are one object, as plistlib writes them; references and offsets take the fewest
// of 1, 2, 4 or 8 bytes.
TEST(BinaryFormat, WritesShareEqualValuesAndUseTheSmallestWidths)
{
    plistDict tree;
    tree.Clear(true);
    for (int i = 0; i < 300; ++i) {
        plistDict& track = tree.LoadContainer({}, false);
        track.LoadScalar("Name", "string", "same");
        track.LoadScalar("Count", "integer", "7");
        track.LoadScalar("Other", "integer", "0x7");
    }
    std::string bytes;
    std::string why;
    ASSERT_TRUE(binaryformat::Write(tree, bytes, why)) << why;
    // 301 containers, the keys "Name", "Count", "Other", the string "same", the integer 7.
    EXPECT_EQ(Be(306, 8), bytes.substr(bytes.size() - 24, 8));
    EXPECT_EQ(bytes[bytes.size() - 25], 2) << "references of two bytes";
    EXPECT_EQ(bytes[bytes.size() - 26], 2) << "offsets of two bytes";
    plistDict again;
    ASSERT_EQ(Read(bytes, again), "");
    EXPECT_EQ(again.count(), 300);
    EXPECT_EQ(std::string(again.index(299)->EntryAt(2).value()), "7");

    // Past 65,536 objects, four bytes: widths of 3, 5, 6 or 7 bytes are valid, but Rust's plist
    // crate reads none of them.
    plistDict many;
    many.Clear(true);
    for (int i = 0; i < 70000; ++i)
        many.LoadScalar({}, "integer", std::to_string(i));
    ASSERT_TRUE(binaryformat::Write(many, bytes, why)) << why;
    EXPECT_EQ(bytes[bytes.size() - 25], 4) << "references";
    EXPECT_EQ(bytes[bytes.size() - 26], 4) << "offsets";
}

// Real files (the XML fixtures, from Apple's tools, plistlib, libplist and others) made binary by
// plistlib: read as plistlib reads them, and saved as binary they hold the same tree for plistlib.
TEST(BinaryFormat, RealFilesMadeBinaryReadAndSaveAsPlistlibReadsThem)
{
    const fs::path fixtures = fs::path(OLV_PLIST_TEST_SOURCE_DIR) / "fixtures";
    TempFolder folder;
    for (const char* name : { "apple", "plistlib", "plistutil", "spaces", "comments", "one_line", "crlf",
             "cr", "entities", "empty_elements", "arrays" }) {
        SCOPED_TRACE(name);
        const fs::path file = folder / (std::string(name) + ".bplist");
        const std::string original
            = "plistlib.load(open(\"" + (fixtures / (std::string(name) + ".plist")).string() + "\", \"rb\"))";
        test::WritePlistlib(file, original);
        plist doc(file);
        ASSERT_FALSE(doc.error()) << doc.errorMessage();
        ASSERT_TRUE(doc.isBinary());
        EXPECT_EQ(test::CompareTree(test::ParseJson(test::ReadTextFile(
                                        (fixtures / (std::string(name) + ".json")).string())),
                      doc.root()),
            "");
        doc.Save();
        ASSERT_FALSE(doc.error()) << doc.errorMessage();
        EXPECT_TRUE(test::PlistlibAgrees(file, original));
    }
}

} // namespace
} // namespace olv
