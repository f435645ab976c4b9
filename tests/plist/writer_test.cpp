// The writer: the layout of the lines it writes, and that what it writes reads back.
#include "olvander/plist/plist.h"
#include "plist/text_output_stream.h"
#include "plist/xml_format.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

std::string Written(const plistDict& node, int depth = 1)
{
    std::string out;
    {
        TextOutputStream stream(out);
        node.Write(stream, depth);
    }
    return out;
}

// A new document's text is its default header lines around an empty root dict. Reading a missing
// key with a default, as on the next line, stores that default, so the written entries begin with
// the boolean.
TEST(Writer, ANewDocumentIsSixLines)
{
    plist doc;
    EXPECT_EQ(doc.ToText(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n");
    doc.root().GetBoolean("DontShowWarningToReadWebsite", false);
    // The "<" in the value is written as &lt;, as the last expected line shows.
    doc.root().SetString("note", "x<y");
    EXPECT_EQ(Written(doc.root()),
        "\t<key>DontShowWarningToReadWebsite</key>\n\t<false/>\n\t<key>note</key>\n\t<string>x&lt;y</"
        "string>\n");
}

// Rows: a whole document of a tree, under a given head; the same bytes whether streamed or made
// as one text.
TEST(Writer, AWholeDocumentUnderItsHead)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    plistDict emptyArray;
    // Clear(true) makes the node an array: the rows expect it written as <array/> when empty. A
    // default plistDict is written as a dict.
    emptyArray.Clear(true);
    plistDict array;
    array.Clear(true);
    array.AppendString("a");
    plistDict dict;
    dict.SetString("k", "v");
    const struct {
        const plistDict* root;
        std::string body;
    } rows[] = {
        { &emptyArray, "<array/>\n" },
        { &array, "<array>\n\t<string>a</string>\n</array>\n" },
        { &dict, "<dict>\n\t<key>k</key>\n\t<string>v</string>\n</dict>\n" },
    };
    // Each row is checked twice: once through the overload that returns the whole text, and once
    // through the stream overload, which must report success and give the same bytes.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        const std::string expected = head + row.body + "</plist>\n";
        EXPECT_EQ(xmlformat::Write(*row.root, head), expected);
        std::string streamed;
        {
            TextOutputStream stream(streamed);
            EXPECT_TRUE(xmlformat::Write(*row.root, head, stream));
        }
        EXPECT_EQ(streamed, expected);
    }
    // Without a head: the library's default lines.
    EXPECT_EQ(xmlformat::Write(plistDict()),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict/>\n</plist>\n");
}

TEST(Writer, EveryKindOfEntry)
{
    plistDict root;
    root.SetInteger("n", -3);
    // The expected text has <real>0.3</real> for this 0.25, so a real set under a key is not
    // written with all its digits.
    root.SetDouble("r", 0.25);
    // A data value is written on its own line between the opening and closing data tags, at the
    // same indent as the tags.
    root.SetData("z", "AAAABBBB");
    // AddChild and AddArray make empty containers, which are written in self-closing form.
    root.AddChild("empty");
    root.AddArray("none");
    root.AddChild("d");
    root.child("d")->SetBoolean("yes", true);
    root.AddArray("a");
    root.child("a")->AppendString("s");
    root.child("a")->AppendDict();
    // index(1) is the dict appended second. The string at position 0 is a plain value with no node
    // of its own.
    root.child("a")->index(1)->SetString("k", "v");
    EXPECT_EQ(Written(root),
        "\t<key>n</key>\n\t<integer>-3</integer>\n"
        "\t<key>r</key>\n\t<real>0.3</real>\n"
        "\t<key>z</key>\n\t<data>\n\tAAAABBBB\n\t</data>\n"
        "\t<key>empty</key>\n\t<dict/>\n"
        "\t<key>none</key>\n\t<array/>\n"
        "\t<key>d</key>\n\t<dict>\n\t\t<key>yes</key>\n\t\t<true/>\n\t</dict>\n"
        "\t<key>a</key>\n\t<array>\n\t\t<string>s</string>\n\t\t<dict>\n\t\t\t<key>k</key>\n"
        "\t\t\t<string>v</string>\n\t\t</dict>\n\t</array>\n");
}

TEST(Writer, TextsAreEscapedInValuesAndKeys)
{
    plistDict root;
    root.SetString("a<b>&c", "fish & chips <b>\"q\" 'a'");
    // In the expected text, "\r" becomes &#13; and the control byte becomes &#1;, while "\n" is
    // kept as it is. Quotes and apostrophes are not escaped, in keys or in values.
    root.SetString("lines", "one\r\ntwo\nthree\x01");
    EXPECT_EQ(Written(root),
        "\t<key>a&lt;b&gt;&amp;c</key>\n\t<string>fish &amp; chips &lt;b&gt;\"q\" 'a'</string>\n"
        "\t<key>lines</key>\n\t<string>one&#13;\ntwo\nthree&#1;</string>\n");
    // BracketsToCode is called on the type, with no node, and escapes the three characters in
    // place: "<&>" gives "&lt;&amp;&gt;".
    EXPECT_EQ(plistDict::BracketsToCode("<&>"), "&lt;&amp;&gt;");
}

TEST(Writer, BooleansAndDates)
{
    plist doc;
    // A <boolean> element with text is read by its text: "TRUE" comes back true, while "yes" comes
    // back false. Both are written in the <true/>/<false/> form.
    doc.LoadFromText("<plist><dict><key>t</key><boolean>TRUE</boolean><key>f</key><boolean>yes</boolean>"
                     "<key>read</key><date>2001-02-03T04:05:06Z</date></dict></plist>");
    plistDict& root = doc.root();
    root.SetDate("keyed", PlistDate { 2009, 3, 5, 7, 8, 9 });
    root.AddArray("list");
    // A year below 1000 is padded to four digits, so 999 is written as 0999.
    root.child("list")->AppendDate(PlistDate { 999, 1, 2, 3, 4, 5 });
    // The stored text of a date uses a space between date and time, but the written form is the
    // T...Z form.
    EXPECT_EQ(root.Find("keyed")->value(), "2009-03-05 07:08:09");
    EXPECT_EQ(Written(root),
        "\t<key>t</key>\n\t<true/>\n\t<key>f</key>\n\t<false/>\n"
        "\t<key>read</key>\n\t<date>2001-02-03T04:05:06Z</date>\n"
        "\t<key>keyed</key>\n\t<date>2009-03-05T07:08:09Z</date>\n"
        "\t<key>list</key>\n\t<array>\n\t\t<date>0999-01-02T03:04:05Z</date>\n\t</array>\n");
}

TEST(Writer, WhatIsWrittenReadsBackAsTheSameValues)
{
    plist doc;
    plistDict& root = doc.root();
    root.SetString("s", "a & b <c> \"d\"\r\n\ttab\n");
    root.SetString("a<b", "key with brackets");
    // The integer setter is given a double. Reading it back must give exactly INT32_MIN, the
    // lowest value an int32 can hold.
    root.SetInteger("i", -2147483648.0);
    root.SetDouble("d", -12.35);
    root.SetDate("when", PlistDate { 2038, 1, 19, 3, 14, 8 });
    root.SetColor("c", PlistColor { 1, 2, 254 });
    root.SetBoolean("b", false);
    root.AddArray("a");
    root.child("a")->AppendDouble(0.1 + 0.2);
    root.child("a")->AppendDouble(-1e300);

    plist back;
    // Reads the written text of the whole document back into a second document, so each assertion
    // below checks one type's round trip.
    back.LoadFromText(doc.ToText());
    plistDict& again = back.root();
    EXPECT_EQ(again.GetString("s"), "a & b <c> \"d\"\r\n\ttab\n");
    EXPECT_EQ(again.GetString("a<b"), "key with brackets");
    EXPECT_EQ(again.GetInteger("i"), INT32_MIN);
    // This compares against what the source tree itself reads back, not against the literal
    // -12.35, because a keyed real need not keep all its digits.
    EXPECT_DOUBLE_EQ(again.GetDouble("d"), root.GetDouble("d"));
    EXPECT_EQ(again.GetDate("when"), (PlistDate { 2038, 1, 19, 3, 14, 8 }));
    EXPECT_EQ(again.GetColor("c"), (PlistColor { 1, 2, 254 }));
    EXPECT_FALSE(again.GetBoolean("b"));
    // Array elements are looked up by their position written as a key string. The sum 0.1 + 0.2
    // must come back bit for bit, so appended reals keep full precision.
    EXPECT_EQ(again.child("a")->GetDouble("0"), 0.1 + 0.2);
    EXPECT_EQ(again.child("a")->GetDouble("1"), -1e300);
    EXPECT_FALSE(back.error());
}

TEST(Writer, AWideTreeIsWrittenWhole)
{
    plistDict root;
    root.AddArray("items");
    plistDict& items = *root.child("items");
    for (int i = 0; i < 20000; ++i) {
        items.AppendDict();
        items.index(i)->SetInteger("id", i);
    }
    for (int i = 0; i < 3000; ++i)
        root.AddChild("child" + std::to_string(i));
    std::string text = Written(root);
    plist back;
    // Written gives only the root's entries, so they are wrapped in plist and dict tags before
    // being read.
    back.LoadFromText("<plist><dict>" + text + "</dict></plist>");
    ASSERT_EQ(back.root().child("items")->count(), 20000);
    EXPECT_EQ(back.root().child("items")->index(19999)->GetInteger("id"), 19999);
    // 3001 entries: the 3000 empty children plus the "items" array.
    EXPECT_EQ(back.root().count(), 3001);
}

} // namespace
} // namespace olv
