// The node model: typed getters with their defaults, setters that keep types, appends, the
// cursor, structure and the error state they record in the owning document.
#include "base/exceptions.h"
#include "olvander/plist/plist.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

// Each test gets a fresh document, so an error recorded by one test never shows in another.
class NodeTest : public ::testing::Test {
protected:
    // Declared before `root` because members are initialized in declaration order, and `root`
    // binds to this document's root node.
    plist doc; // owns `root`, so errors are recorded
    plistDict& root = doc.root();

    // The error state describes the last call, so check it straight after the call under test.
    void ExpectError(const std::string& message)
    {
        EXPECT_TRUE(doc.error());
        EXPECT_EQ(doc.errorMessage(), message);
    }
    void ExpectNoError()
    {
        EXPECT_FALSE(doc.error()) << doc.errorMessage();
        EXPECT_EQ(doc.errorMessage(), "");
    }
};

// A getter on a missing key writes its default as a new entry; six getters on six keys leave six
// entries.
TEST_F(NodeTest, GettersStoreTheirDefaultOnAMissingKey)
{
    EXPECT_FALSE(root.GetBoolean("k", false));
    EXPECT_TRUE(root.Exists("k"));
    EXPECT_EQ(root.GetType("k"), "boolean");

    EXPECT_TRUE(root.GetBoolean("one")); // the one-argument form defaults to true
    EXPECT_EQ(root.Find("one")->value(), "true");

    EXPECT_EQ(root.GetInteger("i", -7), -7);
    EXPECT_EQ(root.GetType("i"), "integer");
    EXPECT_EQ(root.GetString("s", "x<y"), "x<y");
    EXPECT_EQ(root.GetType("s"), "string");
    EXPECT_EQ(root.GetData("d"), "");
    // Color defaults are kept as string entries too, as the checks just below show.
    EXPECT_EQ(root.GetType("d"), "string"); // data defaults are stored as strings
    EXPECT_EQ(root.GetColor("c"), (PlistColor { 0, 0, 0 }));
    EXPECT_EQ(root.GetType("c"), "string");
    EXPECT_EQ(root.count(), 6);
    ExpectNoError();
}

TEST_F(NodeTest, GetBooleanOnAnotherTypeIsAMismatch)
{
    // The string "true" is not a boolean: the getter returns false, not the default it was given.
    root.SetString("k", "true");
    EXPECT_FALSE(root.GetBoolean("k", true));
    ExpectError("Type Mismatch: k is a string");
}

TEST_F(NodeTest, SettersRefuseToChangeAType)
{
    // The failed integer setter leaves the entry's type, value and first spelling as they were.
    root.SetString("k", "text");
    root.SetInteger("K", 5); // keys ignore case
    ExpectError("Type Mismatch: K is a string");
    EXPECT_EQ(root.GetString("k"), "text");
    EXPECT_EQ(root.count(), 1);

    // The successful calls here clear the mismatch recorded above.
    root.SetReal("r", 1.5);
    root.SetReal("r", 2.25);
    ExpectNoError();
    EXPECT_EQ(root.GetType("r"), "real");
    // The test expects the stored real rounded to one decimal, so 2.25 reads back as 2.3.
    EXPECT_DOUBLE_EQ(root.GetReal("r"), 2.3);
}

TEST_F(NodeTest, SetDataReplacesAnyScalarButNoContainer)
{
    // SetData may turn a scalar of another type into data, but a container and its children stay
    // as they are.
    root.SetInteger("n", 3);
    root.SetData("n", "AAEC");
    EXPECT_EQ(root.GetType("n"), "data");
    EXPECT_EQ(root.GetData("n"), "AAEC");

    root.AddChild("d");
    root.child("d")->SetString("inner", "kept");
    root.SetData("d", "AAEC");
    ExpectError("Type Mismatch: d is a dict");
    EXPECT_EQ(root.GetType("d"), "dict");
    EXPECT_EQ(root.child("d")->GetString("inner"), "kept");
}

TEST_F(NodeTest, KeysIgnoreCaseAndKeepTheirFirstSpelling)
{
    // The second setter finds "Name" without regard to case and replaces only its value, so the
    // key keeps its first spelling.
    root.SetString("Name", "a");
    root.SetString("NAME", "b");
    EXPECT_EQ(root.count(), 1);
    EXPECT_EQ(root.EntryAt(0).key(), "Name");
    EXPECT_EQ(root.GetString("name"), "b");
    EXPECT_TRUE(root.Exists("nAmE"));
}

TEST_F(NodeTest, NumbersReadBackAsWritten)
{
    // Integers round half away from zero (-1.5 to -2, 2.5 to 3). Doubles keep one decimal (1.25 to
    // "1.3", 123456.789 to "123456.8"). A negative value that rounds to zero prints with no minus
    // sign (-0.04 to "0" and "0.0").
    struct Case {
        double stored;
        const char* integerText;
        int32_t integer;
        const char* oneDecimalText;
        double oneDecimal;
    } cases[] = {
        { 0, "0", 0, "0.0", 0 },
        { 1.25, "1", 1, "1.3", 1.3 },
        { 2, "2", 2, "2.0", 2 },
        { -1.5, "-2", -2, "-1.5", -1.5 },
        { -0.04, "0", 0, "0.0", 0 },
        { 2.5, "3", 3, "2.5", 2.5 },
        { 123456.789, "123457", 123457, "123456.8", 123456.8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        plist fresh;
        fresh.root().SetInteger("i", c.stored);
        fresh.root().SetDouble("d", c.stored);
        EXPECT_EQ(fresh.root().Find("i")->value(), c.integerText);
        EXPECT_EQ(fresh.root().GetInteger("i"), c.integer);
        EXPECT_EQ(fresh.root().Find("d")->value(), c.oneDecimalText);
        EXPECT_DOUBLE_EQ(fresh.root().GetDouble("d"), c.oneDecimal);
    }
}

// Text is read up to its first non-digit ("12abc" gives 12, "abc" gives 0), reals are truncated
// and a true boolean gives 0. Only the date is reported as a mismatch, and both numeric getters
// give -1 for it.
TEST_F(NodeTest, NumericGettersConvertOtherScalars)
{
    root.SetDouble("real", 7.8);
    root.SetString("text", "12abc");
    root.SetString("word", "abc");
    root.SetBoolean("flag", true);
    root.SetDate("when", PlistDate { 2009, 3, 5, 7, 8, 9 });
    EXPECT_EQ(root.GetInteger("real"), 7); // truncated
    EXPECT_EQ(root.GetInteger("text"), 12);
    EXPECT_EQ(root.GetInteger("word"), 0);
    EXPECT_EQ(root.GetInteger("flag"), 0);
    EXPECT_DOUBLE_EQ(root.GetDouble("text"), 12);
    EXPECT_EQ(root.GetInteger("when"), -1);
    ExpectError("Type Mismatch: when is a date");
    EXPECT_DOUBLE_EQ(root.GetReal("when"), -1);

    // An out-of-range number is clamped to INT32_MAX rather than wrapped.
    root.SetString("huge", "99999999999");
    EXPECT_EQ(root.GetInteger("huge"), INT32_MAX);
}

// Each of the three getters reports a container with its own message.
TEST_F(NodeTest, GettersOnAContainer)
{
    root.AddChild("d");
    EXPECT_EQ(root.GetValue("d"), "");
    ExpectError("Key d does not exist");
    EXPECT_EQ(root.GetInteger("d"), 0);
    ExpectError("Illegal Type: d is a dict");
    EXPECT_FALSE(root.GetBoolean("d", true));
    ExpectError("Type Mismatch: d is a dict");
}

// A date set under a key is stored as "YYYY-MM-DD hh:mm:ss", while an appended date uses the "T…Z"
// form; GetDate reads both.
TEST_F(NodeTest, DatesInBothStoredForms)
{
    PlistDate date { 2009, 3, 5, 7, 8, 9 };
    root.SetDate("keyed", date);
    EXPECT_EQ(root.Find("keyed")->value(), "2009-03-05 07:08:09");
    EXPECT_EQ(root.GetDate("keyed"), date);

    root.AddArray("list");
    root.child("list")->AppendDate(date);
    EXPECT_EQ(root.child("list")->Find("0")->value(), "2009-03-05T07:08:09Z");
    EXPECT_EQ(root.child("list")->GetDate("0"), date);

    root.SetString("odd", "yesterday");
    // The time is taken before and after the call, so the check still passes if the clock ticks
    // over a second in between.
    PlistDate before = PlistDate::Now();
    PlistDate got = root.GetDate("odd");
    EXPECT_TRUE(got == before || got == PlistDate::Now()) << "an unreadable date gives the date now";
    ExpectError("Type Mismatch: odd does not hold a date");
}

// Colors are stored as six uppercase hex digits, and lowercase digits read back too; a non-string
// entry gives black and a mismatch.
TEST_F(NodeTest, Colors)
{
    PlistColor orange { 255, 8, 0 };
    root.SetColor("c", orange);
    EXPECT_EQ(root.GetString("c"), "FF0800");
    EXPECT_EQ(root.GetColor("c"), orange);
    root.SetString("lower", "ff0800");
    EXPECT_EQ(root.GetColor("lower"), orange);

    root.AddArray("a");
    root.child("a")->AppendColor(orange);
    EXPECT_EQ(root.child("a")->GetString("0"), "FF0800");

    root.SetInteger("n", 1);
    EXPECT_EQ(root.GetColor("n"), (PlistColor { 0, 0, 0 }));
    ExpectError("Type Mismatch: n is a integer");
}

// child() creates a dict on first use and returns the same node for any spelling of its key.
TEST_F(NodeTest, ChildCreatesADictOnceAndRefusesScalars)
{
    plistDict* made = root.child("x");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(root.GetType("x"), "dict");
    EXPECT_EQ(made->name(), "x");
    EXPECT_EQ(made->parent(), &root);
    EXPECT_EQ(made->rootClass(), &doc);
    EXPECT_FALSE(made->isArray());
    EXPECT_EQ(root.child("X"), made);

    root.AddChild("x");
    ExpectError("Child exists: x already exists");
    EXPECT_EQ(root.count(), 1);
    EXPECT_EQ(root.child("x"), made);

    // child() on a scalar returns null with the "Child exists" message and leaves the scalar
    // untouched.
    root.SetString("s", "scalar");
    EXPECT_EQ(root.child("s"), nullptr);
    ExpectError("Child exists: s already exists");
    EXPECT_EQ(root.GetString("s"), "scalar");

    EXPECT_TRUE(root.AddArray("list"));
    EXPECT_FALSE(root.AddArray("list"));
    ExpectError("Array exists: list already exists");
    EXPECT_TRUE(root.child("list")->isArray());
}

// Appends key their entries "0", "1", "2" and so on, and indexOf() holds the last appended
// position.
TEST_F(NodeTest, AppendsNumberTheirEntries)
{
    root.AddArray("a");
    plistDict& array = *root.child("a");
    array.AppendString("s");
    array.AppendDict();
    array.AppendInteger(42);
    EXPECT_EQ(array.indexOf(), 2);
    ASSERT_EQ(array.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(array.EntryAt(i).key(), std::to_string(i));
    plistDict* dict = array.index(1);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->name(), "1");
    EXPECT_EQ(dict->parent(), &array);
    // index() returns null for a scalar entry and for a position past the end.
    EXPECT_EQ(array.index(0), nullptr);
    EXPECT_EQ(array.index(3), nullptr);
    array.AppendArray();
    EXPECT_TRUE(array.index(3)->isArray());
    array.AppendDouble(0.1);
    EXPECT_EQ(array.GetString("4"), "0.1"); // full precision
    array.AppendBoolean(false);
    array.AppendData("AA==");
    EXPECT_EQ(array.GetType("6"), "data");
    ExpectNoError();

    // Appending to a dict is refused with an error and adds nothing.
    root.AppendString("nope");
    ExpectError("root is not an array");
    EXPECT_EQ(root.count(), 1);
    // CheckArray() records no error of its own, so after the last call succeeds the error state is
    // empty.
    EXPECT_FALSE(root.CheckArray());
    EXPECT_TRUE(array.CheckArray());
    ExpectNoError();
}

TEST_F(NodeTest, IndexOfFollowsAppendsAndBooleanSetters)
{
    // A dict reports -1.
    EXPECT_EQ(root.indexOf(), -1);
    root.AddArray("a");
    plistDict& array = *root.child("a");
    array.AppendInteger(1);
    array.AppendInteger(2);
    EXPECT_EQ(array.indexOf(), 1);
    // A boolean or color setter on the array resets indexOf() to -1. The next append still numbers
    // from the count: two integers plus "x" make three entries, so the new one is "3".
    array.SetBoolean("x", true);
    EXPECT_EQ(array.indexOf(), -1);
    array.AppendInteger(3);
    EXPECT_EQ(array.indexOf(), 3);
    array.SetColor("c", {});
    EXPECT_EQ(array.indexOf(), -1);
}

TEST_F(NodeTest, CursorWalksEveryEntryOnce)
{
    root.SetString("a", "1");
    root.AddChild("b");
    root.SetInteger("c", 3);
    std::vector<std::string> seen;
    // MoveNext past the last entry sets eof().
    for (root.MoveFirst(); !root.eof(); root.MoveNext())
        seen.push_back(root.CurrentKey());
    EXPECT_EQ(seen, (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_TRUE(root.eof());
    // The test expects the current index back at 0 once the walk ends.
    EXPECT_EQ(root.currentIndex(), 0);

    root.MoveLast();
    EXPECT_EQ(root.CurrentKey(), "c");
    root.MoveNext();
    EXPECT_TRUE(root.eof());

    // A node with no entries starts at eof() and gives an empty current key.
    plistDict empty;
    empty.MoveFirst();
    EXPECT_EQ(empty.CurrentKey(), "");
    EXPECT_TRUE(empty.eof());
}

TEST_F(NodeTest, SearchMarksOfSettersAndAppends)
{
    root.SetString("s", "x");
    root.AddChild("d");
    // Entries made by setters and AddChild are marked false; appended array entries carry no mark
    // (nullopt).
    EXPECT_EQ(root.Find("s")->searched(), false);
    EXPECT_EQ(root.Find("d")->searched(), false);
    root.AddArray("a");
    root.child("a")->AppendString("x");
    EXPECT_EQ(root.child("a")->Find("0")->searched(), std::nullopt);
}

TEST_F(NodeTest, GetTypeOfAMissingKeyThrows)
{
    // Unlike the typed getters, GetType neither stores a default nor creates the key: it throws.
    EXPECT_THROW(root.GetType("absent"), KeyNotFoundException);
    EXPECT_FALSE(root.Exists("absent"));
}

// Without an owning document the same refusals happen, but no error is recorded anywhere.
TEST(NodeWithoutDocument, FailuresAreSilent)
{
    plistDict node;
    node.SetString("k", "v");
    node.SetInteger("k", 1);
    EXPECT_EQ(node.GetString("k"), "v");
    EXPECT_FALSE(node.GetBoolean("k", true));
    node.AppendString("x");
    EXPECT_EQ(node.count(), 1);
    EXPECT_EQ(node.child("k"), nullptr);
}

TEST(NodeDebug, ErrorsGoToTheDebugHandler)
{
    std::vector<std::string> shown;
    plist doc;
    // The handler belongs to `doc` alone.
    doc.SetDebugMessageHandler([&](const std::string& message) { shown.push_back(message); });
    plist other; // a handler is one document's: without one, standard error
    other.SetDebug(true);
    other.root().SetString("k", "v");
    testing::internal::CaptureStderr();
    other.root().SetInteger("k", 1);
    // Messages without a handler go to standard error, one line each.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Type Mismatch: k is a string\n");
    doc.root().SetString("k", "v");
    doc.root().SetInteger("k", 1);
    // With debug off, nothing goes to the handler even though the call failed.
    EXPECT_TRUE(shown.empty());
    doc.SetDebug(true);
    doc.root().SetInteger("k", 1);
    doc.root().GetString("k"); // success is not shown
    // Only the failed setter is shown; the successful getter after it adds nothing.
    EXPECT_EQ(shown, (std::vector<std::string> { "Type Mismatch: k is a string" }));
}

// 2000 keys push the dict past the size where lookups go through an index. Lookups in another case
// must still find each key, and EntryAt must keep insertion order.
TEST(NodeLargeDict, LookupStaysRightPastTheIndexThreshold)
{
    plist doc;
    plistDict& root = doc.root();
    for (int i = 0; i < 2000; ++i)
        root.SetInteger("Key" + std::to_string(i), i);
    for (int i = 0; i < 2000; i += 37) {
        EXPECT_EQ(root.GetInteger("KEY" + std::to_string(i)), i);
        EXPECT_EQ(root.EntryAt(i).key(), "Key" + std::to_string(i));
    }
    EXPECT_FALSE(root.Exists("Key2000"));
    EXPECT_EQ(root.count(), 2000);
}

} // namespace
} // namespace olv
