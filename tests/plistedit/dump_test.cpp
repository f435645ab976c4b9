// The dump: the writer's layout with a search-mark line after every key, carriage returns as
// line ends, on the clipboard.
#include "tree_text.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

using test::DocumentWith;

// Every type, an entry read from the file (no mark), empty containers, an array of values and
// containers, and text that needs escaping.
constexpr std::string_view kEveryType = R"(
<key>s</key><string>a&lt;b&gt; &amp; c</string>
<key>i</key><integer>-12</integer>
<key>r</key><real>1.25</real>
<key>t</key><true/>
<key>f</key><false/>
<key>d</key><date>2009-03-05T07:08:09Z</date>
<key>blob</key><data>
QUJD
REVG
</data>
<key>odd</key><color>FF0800</color>
<key>empty dict</key><dict/>
<key>empty array</key><array/>
<key>list</key><array><string>x</string><dict><key>k</key><string>v</string></dict><array/></array>
<key>k&lt;y&gt;</key><string>two
lines</string>)";

TEST(Dump, PrintsEveryTypeWithMarksAndCarriageReturns)
{
    auto doc = DocumentWith(kEveryType);
    plistDict& root = doc->root();
    ASSERT_TRUE(doc->Find("-12")); // every scalar of the tree gets a mark: s, i, ...
    root.SetDate("sql", PlistDate { 2010, 1, 2, 3, 4, 5 }); // a keyed setter marks too
    root.AddChild("new"); // and so does a new keyed container
    root.child("list")->AppendString("y"); // appending marks nothing

    const std::string expected
        = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"
                      "<plist version=\"1.0\">\r"
                      "<dict>\r"
                      "\t<key>s</key>\r\t<search/>\r\t<string>a&lt;b&gt; &amp; c</string>\r"
                      "\t<key>i</key>\r\t<search/>\r\t<integer>-12</integer>\r"
                      "\t<key>r</key>\r\t<search/>\r\t<real>1.25</real>\r"
                      "\t<key>t</key>\r\t<search/>\r\t<true/>\r"
                      "\t<key>f</key>\r\t<search/>\r\t<false/>\r"
                      "\t<key>d</key>\r\t<search/>\r\t<date>2009-03-05T07:08:09Z</date>\r"
                      "\t<key>blob</key>\r\t<search/>\r\t<data>\r\tQUJDREVG\r\t</data>\r"
                      "\t<key>odd</key>\r\t<search/>\r\t<color>FF0800</color>\r"
                      "\t<key>empty dict</key>\r\t<nosearch/>\r\t<dict/>\r"
                      "\t<key>empty array</key>\r\t<nosearch/>\r\t<array/>\r"
                      "\t<key>list</key>\r\t<nosearch/>\r\t<array>\r"
                      "\t\t<string>x</string>\r"
                      "\t\t<dict>\r"
                      "\t\t\t<key>k</key>\r\t\t\t<search/>\r\t\t\t<string>v</string>\r"
                      "\t\t</dict>\r"
                      "\t\t<array/>\r"
                      "\t\t<string>y</string>\r"
                      "\t</array>\r"
                      "\t<key>k&lt;y&gt;</key>\r\t<search/>\r\t<string>two\rlines</string>\r"
                      "\t<key>sql</key>\r\t<search/>\r\t<date>2010-01-02T03:04:05Z</date>\r"
                      "\t<key>new</key>\r\t<search/>\r\t<dict/>\r"
                      "</dict>\r"
                      "</plist>\r");
    EXPECT_EQ(doc->DumpText(), expected);
    EXPECT_EQ(doc->Dump(), expected);
}

TEST(Dump, ANodeGivesItsFormAtItsDepth)
{
    auto doc = DocumentWith(
        R"(<key>a</key><dict><key>b</key><true/><key>c</key><array><integer>1</integer></array></dict>)");
    EXPECT_EQ(doc->root().child("a")->Dump(2),
        "\t\t<key>b</key>\r\t\t<nosearch/>\r\t\t<true/>\r"
        "\t\t<key>c</key>\r\t\t<nosearch/>\r\t\t<array>\r"
        "\t\t\t<integer>1</integer>\r"
        "\t\t</array>\r");
}

TEST(Dump, AnEmptyDocumentIsItsHeadersAndClosingLines)
{
    plist doc;
    std::string expected;
    for (const std::string& line : plist::DefaultHeaders())
        expected += line + "\r";
    EXPECT_EQ(doc.DumpText(), expected + "</dict>\r</plist>\r");
}

} // namespace
} // namespace olv
