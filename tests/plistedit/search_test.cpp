// The search: one match per call, in walk order, with the marks as its only state.
#include "tree_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace olv {
namespace {

using test::DocumentWith;

// The nested dict's match comes before the scalars that follow the dict in its parent.
constexpr std::string_view kThreeMatches = R"(
<key>a</key><string>box one</string>
<key>inner</key><dict>
  <key>b</key><string>BOX two</string>
  <key>quiet</key><string>nothing here</string>
</dict>
<key>box key</key><string>no match in the value</string>
<key>c</key><integer>7</integer>
<key>d</key><string>a boxer</string>)";

struct Found {
    const plistDict* node;
    std::string key;
    std::string type;
    std::string value;
    bool operator==(const Found& o) const
    {
        return node == o.node && key == o.key && type == o.type && value == o.value;
    }
};

Found FoundOf(const plist& doc)
{
    return { doc.foundDict(), doc.foundKey(), doc.foundType(), doc.foundValue() };
}

TEST(Search, ReportsEachMatchOnceInWalkOrderThenKeepsTheLast)
{
    auto doc = DocumentWith(kThreeMatches);
    plistDict& root = doc->root();
    plistDict* inner = root.child("inner");

    ASSERT_TRUE(doc->Find("box"));
    EXPECT_EQ(FoundOf(*doc), (Found { &root, "a", "string", "box one" }));
    ASSERT_TRUE(doc->FindNext("box"));
    EXPECT_EQ(FoundOf(*doc), (Found { inner, "b", "string", "BOX two" })); // case does not matter
    ASSERT_TRUE(doc->FindNext("Box")); // nor in the text
    EXPECT_EQ(FoundOf(*doc), (Found { &root, "d", "string", "a boxer" })); // the key "box key" is no match
    EXPECT_FALSE(doc->FindNext("box"));
    EXPECT_EQ(FoundOf(*doc), (Found { &root, "d", "string", "a boxer" }));
    EXPECT_FALSE(doc->FindNext("box"));

    // Find starts over.
    ASSERT_TRUE(doc->Find("BOX"));
    EXPECT_EQ(doc->foundKey(), "a");
}

TEST(Search, NumbersDatesAndArrayElementsAreValuesTooContainersAndKeysAreNot)
{
    auto doc = DocumentWith(R"(
<key>7 up</key><dict><key>n</key><integer>1970</integer></dict>
<key>list</key><array><string>x</string><date>2019-07-01T00:00:00Z</date></array>
<key>when</key><string>197</string>)");
    std::vector<std::string> keys;
    for (bool found = doc->Find("19"); found; found = doc->FindNext("19"))
        keys.push_back(doc->foundDict()->name() + "/" + doc->foundKey() + ":" + doc->foundType());
    EXPECT_EQ(keys, (std::vector<std::string> { "7 up/n:integer", "list/1:date", "root/when:string" }));
    EXPECT_FALSE(doc->Find("7 up"));
    EXPECT_FALSE(doc->Find("list"));
}

TEST(Search, AChangedTextStartsANewSearch)
{
    auto doc = DocumentWith(R"(
<key>a</key><string>apple</string>
<key>b</key><string>pear</string>
<key>c</key><string>apricot</string>
<key>d</key><string>peach</string>)");
    ASSERT_TRUE(doc->Find("ap"));
    ASSERT_TRUE(doc->FindNext("ap"));
    EXPECT_EQ(doc->foundKey(), "c");
    ASSERT_TRUE(doc->FindNext("pea"));
    EXPECT_EQ(doc->foundKey(), "b");
    ASSERT_TRUE(doc->FindNext("pea"));
    EXPECT_EQ(doc->foundKey(), "d");
    // Back to the first text: a change again, so it starts over from the top.
    ASSERT_TRUE(doc->FindNext("ap"));
    EXPECT_EQ(doc->foundKey(), "a");
}

TEST(Search, AValueSetAgainIsReportedAgain)
{
    auto doc = DocumentWith("<key>a</key><string>cat</string><key>b</key><string>cat</string>");
    ASSERT_TRUE(doc->Find("cat"));
    ASSERT_TRUE(doc->FindNext("cat"));
    EXPECT_EQ(doc->foundKey(), "b");
    doc->root().SetString("a", "catalogue");
    ASSERT_TRUE(doc->FindNext("cat"));
    EXPECT_EQ(doc->foundKey(), "a");
    EXPECT_FALSE(doc->FindNext("cat"));
}

TEST(Search, ContainmentAnywhereInTheValueLetterCaseAside)
{
    struct Case {
        std::string_view value, text;
        bool found;
    };
    const std::vector<Case> cases = {
        { "aaab", "AAB", true },
        { "ab", "abc", false },
        { "x-Y", "-y", true },
        { "", "a", false },
        { "Song 7 & Friends", "& fRIENDS", true },
        { "abcabd", "abd", true },
        { "ABC", "abd", false },
    };
    for (const Case& c : cases) {
        plist doc;
        doc.root().SetString("k", c.value);
        EXPECT_EQ(doc.Find(c.text), c.found) << c.value << " / " << c.text;
        EXPECT_EQ(doc.FindAll(c.text).size(), c.found ? 1u : 0u);
    }
}

TEST(Search, TheEmptyTextFindsNothing)
{
    auto doc = DocumentWith("<key>a</key><string>x</string><key>b</key><string></string>");
    EXPECT_FALSE(doc->Find(""));
    EXPECT_FALSE(doc->FindNext(""));
    EXPECT_EQ(doc->foundDict(), nullptr);
    EXPECT_TRUE(doc->FindAll("").empty());
}

TEST(Search, LeavesTheCursorsAloneAndClearsTheErrorState)
{
    auto doc = DocumentWith(kThreeMatches);
    plistDict& root = doc->root();
    root.MoveFirst();
    root.MoveNext();
    root.GetBoolean("a"); // a string: records a type mismatch
    ASSERT_TRUE(doc->error());
    ASSERT_TRUE(doc->Find("two"));
    EXPECT_FALSE(doc->error());
    EXPECT_EQ(root.CurrentKey(), "inner");
    EXPECT_FALSE(root.eof());
}

TEST(Search, ClearSearchOfASubtreeMakesOnlyItsValuesReportableAgain)
{
    auto doc = DocumentWith(kThreeMatches);
    while (doc->FindNext("box")) { }
    doc->ClearSearch(*doc->root().child("inner"));
    ASSERT_TRUE(doc->FindNext("box"));
    EXPECT_EQ(doc->foundKey(), "b");
    EXPECT_FALSE(doc->FindNext("box"));
}

TEST(Search, TheFoundNodeNeverDanglesWhenItsEntryIsRemoved)
{
    auto doc = DocumentWith(kThreeMatches);
    ASSERT_TRUE(doc->Find("two"));
    ASSERT_EQ(doc->foundDict(), doc->root().child("inner"));
    doc->root().Remove("inner");
    EXPECT_EQ(doc->foundDict(), nullptr);
    EXPECT_EQ(doc->foundKey(), "b"); // the rest still tells what was found
    doc->LoadFromText("<plist><dict/></plist>");
    EXPECT_FALSE(doc->FindNext("two"));
}

// Each call goes on from where the last one stopped; a change to the tree between calls is
// seen as a walk from the root would see it.
TEST(Search, ChangesBetweenCallsKeepTheWalkOrder)
{
    constexpr std::string_view kBody = R"(
<key>a</key><string>box a</string>
<key>inner</key><dict><key>b</key><string>box b</string><key>c</key><string>box c</string></dict>
<key>list</key><array><string>box 0</string><string>plain</string></array>
<key>d</key><string>box d</string>)";
    struct Case {
        std::string_view what;
        std::function<void(plist&)> change;
        std::vector<std::string>
            rest; // reported after the change, the match "inner/b" being the last before it
    };
    const std::vector<Case> cases = {
        { "nothing", [](plist&) {}, { "inner/c", "list/0", "root/d" } },
        { "a reported value set again", [](plist& doc) { doc.root().SetString("a", "box a again"); },
            { "root/a", "inner/c", "list/0", "root/d" } },
        { "a reported value set to one that does not match",
            [](plist& doc) { doc.root().SetString("a", "plain"); }, { "inner/c", "list/0", "root/d" } },
        { "the next match changed to no match",
            [](plist& doc) { doc.root().child("inner")->SetString("c", "plain"); }, { "list/0", "root/d" } },
        { "an entry added after the last match",
            [](plist& doc) { doc.root().child("inner")->SetString("e", "box e"); },
            { "inner/c", "inner/e", "list/0", "root/d" } },
        { "an element appended", [](plist& doc) { doc.root().child("list")->AppendString("box 2"); },
            { "inner/c", "list/0", "list/2", "root/d" } },
        { "the dict holding the last match removed", [](plist& doc) { doc.root().Remove("inner"); },
            { "list/0", "root/d" } },
        { "an element before the rest removed", [](plist& doc) { doc.root().child("list")->Remove(0); },
            { "inner/c", "root/d" } },
        { "the reported marks of a subtree cleared",
            [](plist& doc) { doc.ClearSearch(*doc.root().child("inner")); },
            { "inner/b", "inner/c", "list/0", "root/d" } },
        { "a reported entry renamed", [](plist& doc) { doc.root().child("inner")->Rename("b", "B2"); },
            { "inner/B2", "inner/c", "list/0", "root/d" } },
        { "a reported entry moved into a later array",
            [](plist& doc) { doc.root().child("inner")->Move("b", doc.root().child("list")); },
            { "inner/c", "list/0", "list/2", "root/d" } },
        { "an entry added before the last match, in a new dict at the top",
            [](plist& doc) { doc.root().child("first")->SetString("f", "box f"); },
            { "inner/c", "list/0", "root/d", "first/f" } },
        { "the document read again",
            [](plist& doc) {
                doc.LoadFromText("<plist><dict><key>z</key><string>box z</string></dict></plist>");
            },
            { "root/z" } },
    };
    for (const Case& c : cases) {
        auto doc = DocumentWith(kBody);
        ASSERT_TRUE(doc->Find("box"));
        ASSERT_TRUE(doc->FindNext("box"));
        ASSERT_EQ(doc->foundKey(), "b");
        c.change(*doc);
        std::vector<std::string> rest;
        while (doc->FindNext("box"))
            rest.push_back(doc->foundDict()->name() + "/" + doc->foundKey());
        EXPECT_EQ(rest, c.rest) << c.what;
        EXPECT_FALSE(doc->FindNext("box")) << c.what;
    }
}

// FindAll, the one-walk form olv-plist uses, reports exactly what Find and FindNext report.
TEST(Search, FindAllGivesTheMatchesInTheOrderOfSuccessiveCalls)
{
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        { kThreeMatches, "box" },
        { "<key>a</key><array><dict><key>x</key><string>ab</string></dict><string>b</string>"
          "<array><string>bb</string><array/><string>abc</string></array></array>"
          "<key>z</key><string>B</string>",
            "b" },
        { "<key>e</key><dict/><key>f</key><array/><key>g</key><data>QUJD</data>", "q" },
        { "<key>none</key><string>zzz</string>", "y" },
    };
    for (const auto& [body, text] : cases) {
        auto doc = DocumentWith(body);
        std::vector<Found> expected;
        for (bool found = doc->Find(text); found; found = doc->FindNext(text))
            expected.push_back(FoundOf(*doc));
        std::vector<Found> all;
        for (const plist::SearchMatch& match : doc->FindAll(text))
            all.push_back({ match.node, match.key, match.type, match.value });
        EXPECT_EQ(all, expected) << body;
    }
}

} // namespace
} // namespace olv
