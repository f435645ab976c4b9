// Tree editing: removals that keep arrays numbered and containers findable, deep copies that
// share nothing with their source, refusals that change nothing, renames and paths.
#include "tree_text.h"

#include "base/exceptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace olv {
namespace {

using test::DocumentWith;
using test::Shape;
using test::WellLinked;

// The five elements alternate plain values with containers, so renumbering after an edit is
// checked for both kinds. "after" is a sibling that must survive every edit.
constexpr std::string_view kMixedArray = R"(
<key>list</key><array>
  <string>s0</string>
  <dict><key>d1</key><dict><key>k</key><string>v1</string></dict></dict>
  <string>s2</string>
  <array><string>a3</string></array>
  <dict><key>n</key><integer>4</integer></dict>
</array>
<key>after</key><string>kept</string>)";

// The Shape form of each element of kMixedArray, in order.
const std::vector<std::string> kMixedElements
    = { "string:s0", "{d1={k=string:v1}}", "string:s2", "[string:a3]", "{n=integer:4}" };

// Joins shapes in Shape's array form, e.g. {"string:a", "[]"} gives "[string:a,[]]".
std::string ArrayShape(const std::vector<std::string>& elements)
{
    std::string out = "[";
    for (size_t i = 0; i < elements.size(); ++i)
        out += (i ? "," : "") + elements[i];
    return out + "]";
}

TEST(Remove, ByPositionRenumbersValuesAndContainersAlike)
{
    for (int32_t position = 0; position < 5; ++position) {
        SCOPED_TRACE(position);
        auto doc = DocumentWith(kMixedArray);
        plistDict& list = *doc->root().child("list");
        // Each of the five positions is removed from a fresh document in turn.
        list.Remove(position);
        EXPECT_FALSE(doc->error());
        std::vector<std::string> expected = kMixedElements;
        expected.erase(expected.begin() + position);
        EXPECT_EQ(Shape(list), ArrayShape(expected));
        // The rest of the tree, up to the root, must still be linked as WellLinked checks after
        // the removal.
        EXPECT_TRUE(WellLinked(doc->root(), doc.get()));
        // Every container answers to its new number.
        for (int32_t i = 0; i < list.count(); ++i)
            EXPECT_EQ(list.index(i), list.EntryAt(i).child());
        // The next append gets a number of its own instead of replacing the last element.
        list.AppendString("new");
        // The append must add a sixth shape at the end, not overwrite the last remaining element.
        expected.push_back("string:new");
        EXPECT_EQ(Shape(list), ArrayShape(expected));
        EXPECT_EQ(doc->root().GetString("after"), "kept");
    }
}

TEST(Remove, ByPositionRefusesWhatIsNotThere)
{
    auto doc = DocumentWith(kMixedArray);
    plistDict& list = *doc->root().child("list");
    const std::string before = Shape(doc->root());
    // 5 is the element count, so it is already out of range, as are the negative and far
    // positions. Each records the same message.
    for (int32_t position : { 5, -1, 1000 }) {
        list.Remove(position);
        EXPECT_TRUE(doc->error());
        EXPECT_EQ(doc->errorMessage(), "Subscript out of range");
    }
    // On the dict root, removal by position is refused with a different message, and the tree's
    // shape is unchanged.
    doc->root().Remove(0);
    EXPECT_EQ(doc->errorMessage(), "root is not an array");
    EXPECT_EQ(Shape(doc->root()), before);
}

// Rows: every move from and to each place of the mixed array, forwards and backwards, to
// itself and between the ends.
TEST(MoveElement, MovesOneElementAndItsSubtreeAndTheOthersFollowInOrder)
{
    // All 25 pairs are tried, including moves onto the same place.
    for (int32_t from = 0; from < 5; ++from) {
        for (int32_t to = 0; to < 5; ++to) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            auto doc = DocumentWith(kMixedArray);
            plistDict& list = *doc->root().child("list");
            std::vector<const plistDict*> nodes;
            for (int32_t i = 0; i < list.count(); ++i)
                nodes.push_back(list.index(i));
            list.MoveElement(from, to);
            EXPECT_FALSE(doc->error());
            std::vector<std::string> expected = kMixedElements;
            const std::string moved = expected[static_cast<size_t>(from)];
            expected.erase(expected.begin() + from);
            // The expected order comes from erasing first and then inserting into the shorter
            // list. For example, moving 1 to 3 gives s0, s2, a3, d1, n.
            expected.insert(expected.begin() + to, moved);
            EXPECT_EQ(Shape(list), ArrayShape(expected));
            // Subtrees are moved, not copied, and answer to their new numbers and paths.
            const plistDict* node = nodes[static_cast<size_t>(from)];
            nodes.erase(nodes.begin() + from);
            nodes.insert(nodes.begin() + to, node);
            for (int32_t i = 0; i < list.count(); ++i) {
                EXPECT_EQ(list.index(i), nodes[static_cast<size_t>(i)]);
                if (const plistDict* child = list.index(i)) {
                    // The path ends in the element's new number, not the number it had before the
                    // move.
                    EXPECT_EQ(child->AbsolutePath(), ":root:list:" + std::to_string(i));
                }
            }
            EXPECT_TRUE(WellLinked(doc->root(), doc.get()));
            list.AppendString("new");
            // The next append lands at position 5, after all five moved elements.
            EXPECT_EQ(list.EntryAt(5).value(), "new");
        }
    }
}

TEST(MoveElement, RefusesPlacesThatAreNotThereAndDicts)
{
    auto doc = DocumentWith(kMixedArray);
    plistDict& list = *doc->root().child("list");
    const std::string before = Shape(doc->root());
    for (const auto& [from, to] :
        std::vector<std::pair<int32_t, int32_t>> { { 5, 0 }, { 0, 5 }, { -1, 0 }, { 0, -1 } }) {
        list.MoveElement(from, to);
        EXPECT_EQ(doc->errorMessage(), "Subscript out of range");
    }
    doc->root().MoveElement(0, 1);
    EXPECT_EQ(doc->errorMessage(), "root is not an array");
    EXPECT_EQ(Shape(doc->root()), before);
}

TEST(Remove, ByKeyDigitsAreAKeyInADictAndAnElementInAnArray)
{
    auto doc = DocumentWith(R"(<key>1</key><string>one</string><key>x</key><dict><key>1</key><true/></dict>
<key>a</key><array><string>p</string><dict/><string>q</string></array>)");
    plistDict& root = doc->root();
    // In a dict, "1" is a key. In an array, it selects element 1, which here is the empty dict
    // between p and q.
    root.child("x")->Remove("1");
    EXPECT_EQ(Shape(*root.child("x")), "{}");
    root.child("a")->Remove("1");
    EXPECT_EQ(Shape(*root.child("a")), "[string:p,string:q]");
    root.Remove("1");
    // Removing a key that is not there changes nothing and records nothing.
    root.Remove("not there"); // changes nothing, records nothing
    EXPECT_FALSE(doc->error());
    EXPECT_EQ(Shape(root), "{x={},a=[string:p,string:q]}");
    EXPECT_TRUE(WellLinked(root, doc.get()));
}

// All the nodes of a subtree, to show that a copy shares none with its source.
void CollectNodes(const plistDict& node, std::set<const plistDict*>& nodes)
{
    // Walks every entry that owns a node, recursively, so the set holds the subtree's root and all
    // its descendants.
    nodes.insert(&node);
    for (int32_t i = 0; i < node.count(); ++i) {
        if (const plistDict* child = node.EntryAt(i).child())
            CollectNodes(*child, nodes);
    }
}

constexpr std::string_view kNested = R"(
<key>src</key><dict>
  <key>name</key><string>n</string>
  <key>deep</key><dict><key>list</key><array><integer>1</integer><dict><key>z</key><real>1.25</real></dict></array></dict>
</dict>
<key>plain</key><string>p</string>
<key>to</key><dict><key>inner</key><dict/></dict>
<key>arr</key><array><string>first</string></array>)";

constexpr std::string_view kSrcShape = "{name=string:n,deep={list=[integer:1,{z=real:1.25}]}}";

TEST(Copy, ReCreatesNestedContainersAtAnyDepthInDictsAndArrays)
{
    auto doc = DocumentWith(kNested);
    plistDict& root = doc->root();
    plistDict& src = *root.child("src");
    plistDict& into = *root.child("to")->child("inner");
    plistDict& arr = *root.child("arr");

    // Copying into a dict keeps the key "src". Copying into an array appends an unnamed element. A
    // nested array can itself be copied into an array.
    root.Copy("src", &into);
    root.Copy("src", &arr);
    src.child("deep")->Copy("list", &arr);
    ASSERT_FALSE(doc->error());

    EXPECT_EQ(Shape(src), kSrcShape);
    EXPECT_EQ(Shape(*into.child("src")), kSrcShape);
    EXPECT_EQ(Shape(arr), "[string:first," + std::string(kSrcShape) + ",[integer:1,{z=real:1.25}]]");
    EXPECT_TRUE(WellLinked(root, doc.get()));

    std::set<const plistDict*> source, copies;
    CollectNodes(src, source);
    CollectNodes(*into.child("src"), copies);
    CollectNodes(*arr.index(1), copies);
    CollectNodes(*arr.index(2), copies);
    // No node reached from a copy may be a node of the source, so every container was made anew.
    for (const plistDict* node : copies)
        EXPECT_EQ(source.count(node), 0u);
}

TEST(Copy, IntoAnotherDocumentTheCopiesBelongToIt)
{
    auto from = DocumentWith(kNested);
    auto to = DocumentWith("");
    // A subtree copied from one document into another must link to the receiving document.
    from->root().Copy("src", &to->root());
    EXPECT_EQ(Shape(to->root()), "{src=" + std::string(kSrcShape) + "}");
    EXPECT_TRUE(WellLinked(to->root(), to.get()));
}

TEST(Copy, KeepsEveryValueTextAndTypeExactly)
{
    auto doc = DocumentWith(R"(<key>r</key><real>1.25</real><key>i</key><integer>9999999999</integer>
<key>d</key><date>2009-03-05T07:08:09Z</date><key>b</key><data>AAEC</data><key>t</key><true/>
<key>odd</key><color>FF0800</color><key>a</key><array/><key>out</key><dict/>)");
    plistDict& root = doc->root();
    // Each scalar is copied into the dict under its key and appended to the array in order. The
    // shapes show each one's type and text kept exactly, including an integer beyond 32 bits.
    for (const char* key : { "r", "i", "d", "b", "t", "odd" }) {
        root.Copy(key, root.child("out"));
        root.Copy(key, root.child("a"));
    }
    EXPECT_EQ(Shape(*root.child("out")),
        "{r=real:1.25,i=integer:9999999999,d=date:2009-03-05T07:08:09Z,b=data:AAEC,t=boolean:true,odd=color:"
        "FF0800}");
    EXPECT_EQ(Shape(*root.child("a")),
        "[real:1.25,integer:9999999999,date:2009-03-05T07:08:09Z,data:AAEC,boolean:true,color:FF0800]");
}

TEST(Copy, IntoItsOwnSubtreeCopiesWhatWasThere)
{
    auto doc = DocumentWith("<key>a</key><dict><key>x</key><integer>1</integer><key>b</key><dict/></dict>");
    plistDict& root = doc->root();
    // The copy holds "a" as it was before copying, with b still empty, so the copy does not
    // contain itself.
    root.Copy("a", root.child("a")->child("b"));
    EXPECT_FALSE(doc->error());
    EXPECT_EQ(Shape(root), "{a={x=integer:1,b={a={x=integer:1,b={}}}}}");
    EXPECT_TRUE(WellLinked(root, doc.get()));
}

TEST(Move, RemovesTheSourceAndAppendsIntoArraysWithoutTheName)
{
    auto doc = DocumentWith(kNested);
    plistDict& root = doc->root();
    // Moving into an array appends without the key. The name given on the next line is ignored for
    // an array destination.
    root.Move("src", root.child("arr"));
    root.Move("plain", root.child("arr"), true, "ignored");
    // index(1) is the dict that was "src". Moving into it under a new name stores "to" there as
    // "renamed".
    root.Move("to", root.child("arr")->index(1), true, "renamed");
    ASSERT_FALSE(doc->error());
    EXPECT_EQ(Shape(root),
        "{arr=[string:first,{name=string:n,deep={list=[integer:1,{z=real:1.25}]},"
        "renamed={inner={}}},string:p]}");
    EXPECT_TRUE(WellLinked(root, doc.get()));

    // Within one array: to the end.
    plistDict& arr = *root.child("arr");
    // Moving element 0 within its own array sends it to the end. "first" goes from 0 to 2 and the
    // dict it was before moves up to 0.
    arr.Move("0", &arr);
    EXPECT_EQ(Shape(arr).substr(0, 2), "[{");
    EXPECT_EQ(arr.EntryAt(2).value(), "first");
    EXPECT_TRUE(WellLinked(root, doc.get()));
}

TEST(Move, IntoAnExistingContainerOfItsKindMergesTheEntries)
{
    auto doc = DocumentWith(
        R"(<key>a</key><dict><key>x</key><string>new</string><key>y</key><integer>2</integer></dict>
<key>d</key><dict><key>a</key><dict><key>x</key><string>old</string><key>w</key><true/></dict></dict>)");
    plistDict& root = doc->root();
    // The same-named dict already exists in the destination, so the entries are merged: x takes
    // the moving value, w stays, and y is added after it.
    root.Move("a", root.child("d"));
    EXPECT_FALSE(doc->error());
    EXPECT_EQ(Shape(root), "{d={a={x=string:new,w=boolean:true,y=integer:2}}}");
}

TEST(Move, ARefusedMoveChangesNothingAnywhere)
{
    struct Case {
        std::string_view name;
        std::string_view key;
        std::string_view destination; // a key of the root, or "" for none
        std::string_view message;
    };
    // Each refusal must record its message and leave the whole tree's shape unchanged. In the deep
    // case, y could merge, but x's conflict refuses the whole move.
    const std::vector<Case> cases = {
        { "no destination", "s", "", "Destination is nil" },
        { "no source", "missing", "d", "Source does not exist." },
        { "string onto integer", "s", "d", "Type Mismatch: s is a integer" },
        { "dict onto string", "c", "d", "Child exists: c already exists" },
        { "array onto dict", "l", "d", "Type Mismatch: l is a dict" },
        { "conflict deep in a merge", "m", "d", "Type Mismatch: x is a boolean" },
        { "into its own subtree", "m", "m/in", "m cannot be moved into itself" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = DocumentWith(R"(<key>s</key><string>text</string><key>c</key><dict/><key>l</key><array/>
<key>m</key><dict><key>y</key><string>ok</string><key>x</key><string>no</string><key>in</key><dict/></dict>
<key>d</key><dict><key>s</key><integer>1</integer><key>c</key><string>v</string><key>l</key><dict/>
<key>m</key><dict><key>x</key><true/></dict></dict>)");
        plistDict& root = doc->root();
        const std::string before = Shape(root);
        plistDict* destination = nullptr;
        if (c.destination == "d")
            destination = root.child("d");
        else if (c.destination == "m/in")
            destination = root.child("m")->child("in");
        root.Move(c.key, destination);
        EXPECT_TRUE(doc->error());
        EXPECT_EQ(doc->errorMessage(), c.message);
        EXPECT_EQ(Shape(root), before);
    }
}

TEST(Move, OntoItselfKeepsTheEntry)
{
    auto doc = DocumentWith("<key>a</key><dict><key>x</key><true/></dict>");
    // The key "A" finds the entry "a". Moving an entry onto its own parent keeps it unchanged and
    // records no error.
    doc->root().Move("A", &doc->root());
    EXPECT_FALSE(doc->error());
    EXPECT_EQ(Shape(doc->root()), "{a={x=boolean:true}}");
}

TEST(Rename, GivesTheEntryANewKeyInItsPlace)
{
    auto doc = DocumentWith(R"(<key>a</key><string>1</string><key>box</key><dict><key>k</key><true/></dict>
<key>c</key><string>3</string>)");
    plistDict& root = doc->root();
    // The renamed entry keeps its place between "a" and "c", as the expected shape shows.
    root.Rename("box", "crate");
    EXPECT_FALSE(doc->error());
    root.Rename("a", "A"); // only the letter case
    EXPECT_FALSE(doc->error());
    EXPECT_EQ(Shape(root), "{A=string:1,crate={k=boolean:true},c=string:3}");
    EXPECT_EQ(root.child("crate")->AbsolutePath(), ":root:crate");
    EXPECT_TRUE(WellLinked(root, doc.get()));
    EXPECT_FALSE(root.Exists("box"));
}

TEST(Rename, RefusesTakenKeysMissingSourcesAndArrayElements)
{
    auto doc = DocumentWith("<key>a</key><string>1</string><key>b</key><string>2</string>"
                            "<key>l</key><array><string>x</string></array>");
    plistDict& root = doc->root();
    const std::string before = Shape(root);
    // "B" is refused because "b" exists, so the taken check ignores letter case.
    root.Rename("a", "B");
    EXPECT_EQ(doc->errorMessage(), "Key B already exists.");
    root.Rename("zz", "new");
    EXPECT_EQ(doc->errorMessage(), "Source does not exist.");
    // Array elements are refused because they have numbers, not keys.
    root.child("l")->Rename("0", "first");
    EXPECT_EQ(doc->errorMessage(), "l is an array: its elements are numbered and cannot be renamed");
    EXPECT_TRUE(doc->error());
    EXPECT_EQ(Shape(root), before);
}

TEST(AbsolutePath, WalksUpToTheTopNode)
{
    auto doc = DocumentWith(R"(<key>x</key><dict><key>root</key><dict><key>b</key><dict/></dict></dict>
<key>l</key><array><dict/></array>)");
    plistDict& root = doc->root();
    EXPECT_EQ(root.AbsolutePath(), ":root");
    EXPECT_EQ(root.child("x")->AbsolutePath(), ":root:x");
    // A key named "root" under x does not end the walk early: the path keeps going up to the top
    // node.
    EXPECT_EQ(root.child("x")->child("root")->child("b")->AbsolutePath(), ":root:x:root:b");
    // An array element appears in the path by its number.
    EXPECT_EQ(root.child("l")->index(0)->AbsolutePath(), ":root:l:0");
}

} // namespace
} // namespace olv
