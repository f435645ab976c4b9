// The texts a tree keeps: values read stay as they were read, whatever happens to the text they
// were read from, to the document that read them, or to the entries beside them.
#include "plist/plist.h"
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

} // namespace
} // namespace olv
