// The texts a tree keeps: values read stay as they were read, whatever happens to the text they
// were read from, to the document that read them, or to the entries beside them.
#include "olvander/plist/plist.h"
#include "plist/plist_tokenizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace olv {
namespace {

// One entry of each way a value is kept: as it stands in the text, decoded, without blanks,
// trimmed, under an element name of its own, a kind spelt otherwise, a literal section.
constexpr std::string_view kBody = R"(<key>plain</key><string>as it stands</string>
<key>decoded</key><string>a &lt;b&gt; &amp; c&#x41;</string>
<key>data</key><data>
	QUJD
	REVG
</data>
<key>number</key><integer>  42 </integer>
<key>other</key><colour>ff0800</colour>
<key>spelt</key><String>Capital</String>
<key>literal</key><string><![CDATA[x < y]]></string>
<key>line ends</key><string>one
two</string>)";

struct Expected {
    std::string key, type, value;
};

const std::vector<Expected>& ExpectedEntries()
{
    static const std::vector<Expected> entries = {
        { "plain", "string", "as it stands" },
        { "decoded", "string", "a <b> & cA" },
        { "data", "data", "QUJDREVG" },
        { "number", "integer", "42" },
        { "other", "colour", "ff0800" },
        { "spelt", "String", "Capital" },
        { "literal", "string", "x < y" },
        { "line ends", "string", "one\ntwo" },
    };
    return entries;
}

std::string Document(std::string_view body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + std::string(body)
        + "\n</dict>\n</plist>\n";
}

void ExpectEntries(const plistDict& node, const std::string& when)
{
    ASSERT_EQ(node.count(), static_cast<int32_t>(ExpectedEntries().size())) << when;
    for (int32_t i = 0; i < node.count(); ++i) {
        const Expected& expected = ExpectedEntries()[static_cast<size_t>(i)];
        const plistDict::Entry& entry = node.EntryAt(i);
        EXPECT_EQ(entry.key(), expected.key) << when;
        EXPECT_EQ(entry.type(), expected.type) << when;
        EXPECT_EQ(entry.value(), expected.value) << when << ": " << expected.key;
    }
}

TEST(KeptText, ValuesReadAreTheTextsTheFileMeans)
{
    plist doc;
    doc.LoadFromText(Document(kBody));
    ExpectEntries(doc.root(), "read");
}

// Siblings that hold the same keys share them; a key given twice keeps its later node, and the
// sibling after it reads its own keys.
TEST(KeptText, SiblingsWithTheSameKeysAndAKeyGivenTwice)
{
    plist doc;
    doc.LoadFromText(Document(
        "<key>t</key><dict>"
        "<key>1</key><dict><key>Name</key><string>one</string><key>Size</key><integer>1</integer></dict>"
        "<key>1</key><dict><key>Name</key><string>again</string></dict>"
        "<key>1</key><string>now a string</string>"
        "<key>2</key><dict><key>Name</key><string>two</string><key>Kind</key><string>k</string></dict>"
        "<key>3</key><dict><key>name</key><string>three</string><key>Size</key><integer>3</integer></dict>"
        "</dict>"));
    plistDict& t = *doc.root().child("t");
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t.Find("1")->value(), "now a string");
    EXPECT_EQ(t.child("2")->GetString("Name"), "two");
    EXPECT_EQ(t.child("2")->EntryAt(1).key(), "Kind");
    EXPECT_EQ(t.child("3")->EntryAt(0).key(), "name"); // its own spelling, not its sibling's
    EXPECT_EQ(t.child("3")->GetString("Size"), "3");
}

TEST(KeptText, ACopyOutlivesTheDocumentItCameFrom)
{
    plist into;
    into.root().AddChild("copy");
    {
        auto from = std::make_unique<plist>();
        from->LoadFromText(Document("<key>d</key><dict>" + std::string(kBody) + "</dict>"));
        from->root().Copy("d", into.root().child("copy"));
        // The document reads another text over the first: the copy does not follow it.
        from->LoadFromText(Document("<key>d</key><dict><key>plain</key><string>other</string></dict>"));
    }
    ExpectEntries(*into.root().child("copy")->child("d"), "copied");
}

TEST(KeptText, ANodeReadFromAPassingBufferKeepsItsTexts)
{
    plistDict node;
    {
        std::string text = std::string(kBody) + "</dict>";
        PlistTokenizer tokens(text);
        node.Load(&tokens, "node", false, nullptr, nullptr, true);
        text.assign(text.size(), '#'); // the buffer is overwritten, then freed
    }
    ExpectEntries(node, "loaded");
}

TEST(KeptText, SettingAndRemovingEntriesLeavesTheOthersAsRead)
{
    plist doc;
    doc.LoadFromText(Document(std::string(kBody) + "<key>extra</key><string>to go</string>"));
    plistDict& root = doc.root();
    root.SetString("extra", "set, then removed");
    for (int i = 0; i < 40; ++i) // enough to move every entry to new room
        root.SetString("added " + std::to_string(i), std::string(100, 'x'));
    for (int i = 0; i < 40; ++i)
        root.Remove("added " + std::to_string(i));
    root.Remove("extra");
    ExpectEntries(root, "after edits");
    // A value set over one that was read, then set again from itself.
    root.SetString("plain", "set " + std::string(root.Find("plain")->value()));
    root.SetString("plain", root.Find("plain")->value().substr(4));
    ExpectEntries(root, "set from itself");
    plist again;
    again.LoadFromText(doc.ToText());
    ExpectEntries(again.root(), "written and read again");
}

// A decoded text takes the place of what it was made from in the buffer the tree keeps, where
// that changes no line end; the line told for where reading stopped is then still the line of
// the file, after texts of every kind: decoded on the spot, or copied because decoding made a
// line end or the text holds carriage returns.
TEST(KeptText, TextsDecodedInTheBufferLeaveEveryLineWhereItWas)
{
    const std::string body = std::string(kBody)
        + "\n<key>adds a line</key><string>a&#10;b</string>"
          "\n<key>returns</key><string>c\r\nd\re</string>"
          "\n<key>long data</key><data>\n\tQUJD\n\tREVG\n\tR0hJ\n</data>"
          "\n<key>deep</key>";
    std::string deep;
    for (int i = 0; i <= plistDict::kMaxDepth; ++i)
        deep += "<array>";
    struct Case {
        const char* what;
        std::string text;
        plist::Incomplete why;
        size_t offset; // a place on the line to be told
    };
    const std::string ended = Document(body).substr(0, Document(body).find("</dict>"));
    const std::string tooDeep = Document(body + deep);
    const std::vector<Case> cases = {
        { "the text ends early", ended, plist::Incomplete::EndsEarly, ended.size() },
        { "nested too deep", tooDeep, plist::Incomplete::TooDeep,
            tooDeep.find("<array>") }, // all on one line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plist doc;
        doc.LoadFromText(c.text);
        for (const Expected& expected : ExpectedEntries())
            EXPECT_EQ(doc.root().Find(expected.key)->value(), expected.value) << expected.key;
        EXPECT_EQ(doc.root().Find("adds a line")->value(), "a\nb");
        EXPECT_EQ(doc.root().Find("returns")->value(), "c\nd\ne");
        EXPECT_EQ(doc.root().Find("long data")->value(), "QUJDREVGR0hJ");
        EXPECT_EQ(doc.incomplete(), c.why);
        EXPECT_EQ(doc.incompleteLine(), PlistTokenizer::LineAt(c.text, c.offset));
    }
}

} // namespace
} // namespace olv
