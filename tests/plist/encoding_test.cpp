// XML property lists in the encodings their declaration or byte-order mark names: read as
// written, saved in UTF-8 under a declaration that says so.
#include "olvander/plist/plist.h"
#include "plist/xml_encoding.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Builds UTF-16 text with its byte-order mark by widening each byte into one unit, so it suits
// ASCII input only; "ab" little-endian gives FF FE 61 00 62 00.
std::string Utf16(std::string_view ascii, bool little)
{
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        // Little-endian puts the byte before its zero, big-endian after it.
        const std::string unit = little ? std::string { c, '\0' } : std::string { '\0', c };
        out += unit;
    }
    return out;
}

// Rows: the same document in each encoding; its key and value read "café" and "naïve".
TEST(Encoding, EachEncodingReadsAndSavesAsUtf8)
{
    const std::string body
        = "<plist "
          "version=\"1.0\">\n<dict>\n\t<key>caf%E</key>\n\t<string>na%Ive</string>\n</dict>\n</plist>\n";
    const auto with = [&](const std::string& e, const std::string& i, const std::string& declared) {
        std::string text = "<?xml version=\"1.0\" encoding=\"" + declared + "\"?>\n" + body;
        text.replace(text.find("%E"), 2, e);
        text.replace(text.find("%I"), 2, i);
        return text;
    };
    // UTF-16 with characters beyond ASCII, spelt out unit by unit.
    std::string utf16le = Utf16(with("\x01", "\x02", "UTF-16"), true);
    // Utf16 only widens bytes, so the rows carry 0x01 and 0x02, which are swapped here for the
    // units 0xE9 and 0xEF: the same values the Latin-1 rows write as single bytes.
    utf16le.replace(utf16le.find(std::string("\x01\0", 2)), 2, std::string("\xE9\0", 2));
    utf16le.replace(utf16le.find(std::string("\x02\0", 2)), 2, std::string("\xEF\0", 2));
    std::string utf16be = Utf16(with("\x01", "\x02", "UTF-16"), false);
    utf16be.replace(utf16be.find(std::string("\0\x01", 2)), 2, std::string("\0\xE9", 2));
    utf16be.replace(utf16be.find(std::string("\0\x02", 2)), 2, std::string("\0\xEF", 2));
    const struct {
        const char* what;
        std::string bytes;
    } rows[] = {
        { "UTF-8", with("\xC3\xA9", "\xC3\xAF", "UTF-8") },
        { "UTF-8 with its mark", "\xEF\xBB\xBF" + with("\xC3\xA9", "\xC3\xAF", "UTF-8") },
        { "ISO-8859-1", with("\xE9", "\xEF", "ISO-8859-1") },
        { "latin1 in lower case", with("\xE9", "\xEF", "latin1") },
        { "UTF-16 little-endian", utf16le },
        { "UTF-16 big-endian", utf16be },
    };
    // Each row gets its own folder, so no saved file carries over into the next row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        const auto file = folder / "doc.plist";
        WriteFile(file, row.bytes);
        plist document(file);
        ASSERT_FALSE(document.error()) << document.errorMessage();
        EXPECT_EQ(document.incomplete(), plist::Incomplete::No);
        EXPECT_EQ(document.root().GetString("caf\xC3\xA9"), "na\xC3\xAFve");
        // This added value is beyond Latin-1, so the save can only hold it in UTF-8, whatever
        // encoding the file was read in.
        document.root().SetString("x", "\xE2\x82\xAC");
        document.Save();
        ASSERT_FALSE(document.error()) << document.errorMessage() << document.errorDetail();
        const std::string saved = ReadFile(file);
        // The first 39 characters are exactly this declaration and its newline, so a leftover
        // byte-order mark or another declared encoding fails here.
        EXPECT_EQ(saved.substr(0, 39), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        EXPECT_NE(saved.find("<key>caf\xC3\xA9</key>\n\t<string>na\xC3\xAFve</string>"), std::string::npos)
            << saved;
        // A fresh document reads the saved file, so the added value is checked as written to disk
        // and not as held in memory.
        plist again(file);
        EXPECT_EQ(again.root().GetString("x"), "\xE2\x82\xAC");
    }
}

TEST(Encoding, UnreadableUtf16IsNoPlist)
{
    // Two inputs: an odd number of bytes after the mark, and a lone high surrogate 0xD800 inside a
    // key; substr(2) drops the third piece's own mark.
    for (const std::string& bytes : { Utf16("<plist><dict/></plist>", true) + "x",
             Utf16("<plist><dict><key>", true) + std::string("\x00\xD8", 2)
                 + Utf16("</key></dict></plist>", true).substr(2) }) {
        plist document;
        document.LoadFromText(bytes);
        EXPECT_TRUE(document.error());
    }
}

} // namespace
} // namespace olv
