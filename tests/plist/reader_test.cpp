// The reader: what it makes of property-list text, in Apple's layout and in every other
// well-formed one, and that malformed text still gives a tree.
#include "olvander/plist/plist.h"
#include "plist/plist_tokenizer.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n<dict>\n";
const std::string kTail = "</dict>\n</plist>\n";

// A document read from the root dict's entries.
std::unique_ptr<plist> Read(const std::string& body)
{
    auto doc = std::make_unique<plist>();
    doc->LoadFromText(kHead + body + kTail);
    return doc;
}

std::string Value(const plistDict& node, const std::string& key)
{
    const plistDict::Entry* entry = node.Find(key);
    return entry ? entry->value() : "<absent>";
}

std::vector<std::string> Keys(const plistDict& node)
{
    std::vector<std::string> keys;
    for (int32_t i = 0; i < node.count(); ++i)
        keys.push_back(node.EntryAt(i).key());
    return keys;
}

TEST(Reader, ScalarsInAppleLayout)
{
    auto doc = Read("\t<key>a</key>\n\t<string>x &lt; y</string>\n"
                    "\t<key>n</key>\n\t<integer>42</integer>\n"
                    "\t<key>r</key>\n\t<real>1.5</real>\n"
                    "\t<key>t</key>\n\t<true/>\n"
                    "\t<key>f</key>\n\t<false/>\n"
                    "\t<key>when</key>\n\t<date>2009-03-05T07:08:09Z</date>\n"
                    "\t<key>z</key>\n\t<data>\n\tAAAA\n\tBBBB\n\t</data>\n"
                    "\t<key>custom</key>\n\t<colour>red</colour>\n");
    const plistDict& root = doc->root();
    EXPECT_FALSE(doc->error());
    EXPECT_EQ(Keys(root), (std::vector<std::string> { "a", "n", "r", "t", "f", "when", "z", "custom" }));
    EXPECT_EQ(Value(root, "a"), "x < y");
    EXPECT_EQ(root.Find("n")->type(), "integer");
    EXPECT_EQ(Value(root, "n"), "42");
    EXPECT_EQ(Value(root, "r"), "1.5");
    EXPECT_EQ(root.Find("t")->type(), "boolean");
    EXPECT_EQ(Value(root, "t"), "true");
    EXPECT_EQ(Value(root, "f"), "false");
    EXPECT_EQ(Value(root, "when"), "2009-03-05T07:08:09Z");
    EXPECT_EQ(Value(root, "z"), "AAAABBBB");
    EXPECT_EQ(root.Find("custom")->type(), "colour");
    EXPECT_EQ(Value(root, "custom"), "red");
}

TEST(Reader, NestedContainers)
{
    auto doc
        = Read("\t<key>d</key>\n\t<dict/>\n"
               "\t<key>e</key>\n\t<string>after</string>\n"
               "\t<key>list</key>\n\t<array>\n\t\t<string>0</string>\n\t\t<string>1</string>\n"
               "\t\t<string>2</string>\n\t</array>\n"
               "\t<key>outer</key>\n\t<dict>\n\t\t<key>inner</key>\n\t\t<array>\n\t\t\t<dict>\n"
               "\t\t\t\t<key>k</key>\n\t\t\t\t<integer>1</integer>\n\t\t\t</dict>\n\t\t</array>\n\t</dict>\n"
               "\t<key>last</key>\n\t<true/>\n");
    plistDict& root = doc->root();
    EXPECT_EQ(Keys(root), (std::vector<std::string> { "d", "e", "list", "outer", "last" }));
    EXPECT_EQ(root.child("d")->count(), 0);
    EXPECT_EQ(Value(root, "e"), "after");
    plistDict& list = *root.child("list");
    EXPECT_TRUE(list.isArray());
    EXPECT_EQ(Keys(list), (std::vector<std::string> { "0", "1", "2" }));
    EXPECT_EQ(list.indexOf(), 3);
    plistDict* deep = root.child("outer")->child("inner")->index(0);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetInteger("k"), 1);
    EXPECT_EQ(deep->rootClass(), doc.get());
    EXPECT_EQ(deep->parent()->parent()->parent(), &root);
}

TEST(Reader, AnyLayoutReadsAlike)
{
    // One tree, written in layouts the line-based reading got wrong.
    const std::string layouts[] = {
        // indented with spaces
        "  <key>a</key>\n  <string>x</string>\n  <key>b</key>\n  <array>\n    <integer>1</integer>\n"
        "    <integer>2</integer>\n  </array>\n  <key>c</key>\n  <dict>\n    <key>d</key>\n    <true/>\n"
        "  </dict>\n",
        // several elements per line, and comments between them
        "<key>a</key><string>x</string><!-- note --><key>b</key><array><integer>1</integer>"
        "<integer>2</integer></array>\n<!-- a\n comment\n over lines --><key>c</key><dict><key>d</key><true/>"
        "</dict>",
        // blank lines everywhere, elements split over lines
        "\n\t<key>a</key>\n\n\t<string>x</string>\n\t<key\n>b</key>\n\t<array>\n\n\t\t<integer>1</"
        "integer>\n\n\n"
        "\t\t<integer>2</integer>\n\n\t</array>\n\t<key>c</key>\n\t<dict>\n\t\t<key>d</key>\n\t\t<true />\n"
        "\t</dict>\n",
    };
    for (const std::string& body : layouts) {
        SCOPED_TRACE(body);
        auto doc = Read(body);
        plistDict& root = doc->root();
        EXPECT_FALSE(doc->error());
        EXPECT_EQ(Keys(root), (std::vector<std::string> { "a", "b", "c" }));
        EXPECT_EQ(Value(root, "a"), "x");
        ASSERT_NE(root.child("b"), nullptr);
        EXPECT_EQ(Keys(*root.child("b")), (std::vector<std::string> { "0", "1" }));
        EXPECT_EQ(Value(*root.child("b"), "1"), "2");
        EXPECT_EQ(Value(*root.child("c"), "d"), "true");
    }
}

TEST(Reader, LineEndsOfEveryKind)
{
    for (const std::string end : { "\n", "\r\n", "\r" }) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + end + "<plist version=\"1.0\">"
            + end + "<dict>" + end + "\t<key>s</key>" + end + "\t<string>one" + end + "two" + end
            + "</string>" + end + "\t<key>n</key>" + end + "\t<integer>7</integer>" + end + "</dict>" + end
            + "</plist>" + end;
        plist doc;
        doc.LoadFromText(text);
        EXPECT_EQ(Value(doc.root(), "s"), "one\ntwo\n") << "line end "
                                                        << (end == "\n"          ? "LF"
                                                                   : end == "\r" ? "CR"
                                                                                 : "CRLF");
        EXPECT_EQ(Value(doc.root(), "n"), "7");
        EXPECT_EQ(doc.headers().size(), 3u);
    }
}

TEST(Reader, ValuesKeepTheirTextExactly)
{
    auto doc = Read("\t<key>s</key>\n\t<string>one\n  two</string>\n"
                    "\t<key>blanks</key>\n\t<string>  padded\t</string>\n"
                    "\t<key>e</key>\n\t<string></string>\n"
                    "\t<key>cdata</key>\n\t<string><![CDATA[a <b> & &amp;]]> tail</string>\n"
                    "\t<key>split</key>\n\t<string>a<!-- c -->b</string>\n"
                    "\t<key>n</key>\n\t<integer> 12 </integer>\n");
    const plistDict& root = doc->root();
    EXPECT_EQ(Value(root, "s"), "one\n  two");
    EXPECT_EQ(Value(root, "blanks"), "  padded\t");
    EXPECT_EQ(Value(root, "e"), "");
    EXPECT_EQ(Value(root, "cdata"), "a <b> & &amp; tail");
    EXPECT_EQ(Value(root, "split"), "ab");
    EXPECT_EQ(Value(root, "n"), "12") << "numbers lose the blanks around them";
}

TEST(Reader, EntitiesAreDecodedInValuesAndKeys)
{
    auto doc = Read("\t<key>a&amp;b &lt;c&gt;</key>\n\t<string>&quot;q&quot; &apos;s&apos; &#65;&#x42;&#xe9; "
                    "&#x1F600;</string>\n"
                    "\t<key>old</key>\n\t<string>fish & chips &unknown; &#xZZ; &</string>\n");
    const plistDict& root = doc->root();
    EXPECT_EQ(Value(root, "a&b <c>"), "\"q\" 's' AB\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(Value(root, "old"), "fish & chips &unknown; &#xZZ; &");
}

TEST(Reader, SelfClosingScalarsAreEmptyAndKeepWhatFollows)
{
    auto doc = Read("\t<key>s</key>\n\t<string/>\n\t<key>d</key>\n\t<data/>\n\t<key>i</key>\n\t<integer/>\n"
                    "\t<key>r</key>\n\t<real/>\n\t<key>t</key>\n\t<date/>\n"
                    "\t<key>after</key>\n\t<string>kept</string>\n");
    const plistDict& root = doc->root();
    EXPECT_EQ(Keys(root), (std::vector<std::string> { "s", "d", "i", "r", "t", "after" }));
    for (const char* key : { "s", "d", "i", "r", "t" }) {
        EXPECT_TRUE(root.Find(key)->hasValue()) << key;
        EXPECT_EQ(Value(root, key), "") << key;
    }
    EXPECT_EQ(root.Find("i")->type(), "integer");
    EXPECT_EQ(Value(root, "after"), "kept");
}

TEST(Reader, ArrayElementsAreNumberedByElement)
{
    auto doc = Read("\t<key>a</key>\n\t<array>\n\t\t<string>zero</string><string>one</string>\n\n"
                    "\t\t<!-- gap -->\n\t\t<dict/>\n\t\t<array><true/></array><integer>4</integer>\n"
                    "\t</array>\n");
    plistDict& array = *doc->root().child("a");
    EXPECT_EQ(Keys(array), (std::vector<std::string> { "0", "1", "2", "3", "4" }));
    EXPECT_EQ(Value(array, "1"), "one");
    EXPECT_EQ(array.GetType("2"), "dict");
    EXPECT_EQ(Value(*array.index(3), "0"), "true");
    array.AppendString("five");
    EXPECT_EQ(Value(array, "4"), "4") << "an append after reading overwrites nothing";
    EXPECT_EQ(Value(array, "5"), "five");
}

TEST(Reader, TopLevelDictInAnyPlace)
{
    struct Case {
        const char* text;
        std::vector<std::string> headers;
    } cases[] = {
        { "<plist version=\"1.0\"><dict><key>k</key><string>v</string></dict></plist>",
            { "<plist version=\"1.0\">", "<dict>" } },
        { "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n  <dict>\n    <key>k</key>\n    "
          "<string>v</string>\n"
          "  </dict>\n</plist>\n",
            { "<?xml version=\"1.0\"?>", "<plist version=\"1.0\">", "<dict>" } },
        { "<?xml version=\"1.0\"?>\n<!-- written by hand -->\n<!DOCTYPE plist [ <!ENTITY x \"y\"> ]>\n"
          "<plist version=\"1.0\">\n<dict>\n<key>k</key><string>v</string></dict></plist>",
            { "<?xml version=\"1.0\"?>", "<!-- written by hand -->", "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]>",
                "<plist version=\"1.0\">", "<dict>" } },
        // no plist element: the header gains one, so the file written back is well-formed
        { "<dict><key>k</key><string>v</string></dict>", { "<plist version=\"1.0\">", "<dict>" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plist doc;
        doc.LoadFromText(c.text);
        EXPECT_FALSE(doc.error()) << doc.errorMessage();
        EXPECT_EQ(doc.headers(), c.headers);
        EXPECT_EQ(Value(doc.root(), "k"), "v");
    }
}

TEST(Reader, TextsWithoutATopLevelDictOrArrayAreNoPlist)
{
    for (const char* text : { "", "hello", "<plist version=\"1.0\"><integer>1</integer></plist>",
             "<?xml version=\"1.0\"?><!-- <dict> --><plist/>",
             "<plist version=\"1.0\"><string>x</string></plist>" }) {
        SCOPED_TRACE(text);
        plist doc;
        doc.LoadFromText(text);
        EXPECT_TRUE(doc.error());
        EXPECT_EQ(doc.errorMessage(), "Not a plist file");
        EXPECT_EQ(doc.root().count(), 0);
        EXPECT_EQ(doc.headers(), plist::DefaultHeaders());
    }
}

TEST(Reader, MalformedTextGivesWhatWasRead)
{
    using Incomplete = plist::Incomplete;
    struct Case {
        const char* body;
        std::vector<std::string> keys;
        const char* a;
        Incomplete incomplete;
    } cases[] = {
        { "<key>a</key><string>1</string><key>b</key><dict><key>c</key><string>2</string>", { "a", "b" }, "1",
            Incomplete::EndsEarly },
        { "<key>a</key><string>1</string><key>b</key><string>unterminated", { "a", "b" }, "1",
            Incomplete::EndsEarly },
        { "<key>a</key><string>1</string><key>b</key><array><string>x</string></dict><key>c</key><true/>",
            { "a", "b", "c" }, "1", Incomplete::EndsEarly },
        { "<key>a</key><string>1</string><string>no key</string></dict>", { "a" }, "no key", Incomplete::No },
        { "<key>a</key><string>1</string><key>A</key><integer>2</integer></dict>", { "a", "A" }, "1",
            Incomplete::No },
        { "<key>a</key><string>1 < 2</string><key>b</key><string>x</string><</dict>", { "a", "b" }, "1 < 2",
            Incomplete::No },
        { "<key>a</key><string>1</string><key>b</key><!-- never closed", { "a" }, "1",
            Incomplete::EndsEarly },
        { "<key>a</key><string>1</string><key>b</key><string attr=\"unterminated>", { "a" }, "1",
            Incomplete::EndsEarly },
        { "<key>a</key><string>1</string><key", { "a" }, "1", Incomplete::EndsEarly },
        { "<key>a</key><string>1</string><key>b</key><true>", { "a", "b" }, "1", Incomplete::EndsEarly },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        plist doc;
        doc.LoadFromText(std::string("<plist><dict>") + c.body);
        EXPECT_FALSE(doc.error());
        EXPECT_EQ(Keys(doc.root()), c.keys);
        EXPECT_EQ(Value(doc.root(), "a"), c.a);
        EXPECT_EQ(doc.incomplete(), c.incomplete);
    }
    plist cut;
    cut.LoadFromText("<plist><dict><key>b</key><string>unterminated");
    EXPECT_EQ(cut.root().GetType("b"), "string");
    EXPECT_FALSE(cut.root().Find("b")->hasValue()) << "a value cut off by the end is not stored";

    plist duplicate;
    duplicate.LoadFromText("<plist><dict><key>a</key><string>1</string><key>z</key><true/>"
                           "<key>a</key><integer>2</integer></dict></plist>");
    EXPECT_EQ(Keys(duplicate.root()), (std::vector<std::string> { "a", "z" }));
    EXPECT_EQ(duplicate.root().GetType("a"), "integer")
        << "the later value replaces the earlier in its place";
}

// Rows: documents that are not well-formed in ways that would lose what follows the fault, or
// change what is read: each is incomplete, at the fault's line; the rest is well-formed.
TEST(Reader, MalformedDocumentsAreIncompleteAtTheFault)
{
    using Incomplete = plist::Incomplete;
    const struct {
        const char* text;
        Incomplete incomplete;
        size_t line;
    } rows[] = {
        { "<plist><dict>\n<key>a</key><string>1</string>\n</dict>\n<dict><key>b</key><true/></dict></plist>",
            Incomplete::SecondTopLevelValue, 4 },
        { "<plist><dict/>\n</plist>\n<string>x</string>", Incomplete::No, 0 },
        { "<plist><array>\n<string>1</string>\n</array>\n<string>2</string>\n</plist>",
            Incomplete::SecondTopLevelValue, 4 },
        { "<dict><key>a</key><string>1</string></dict>\n<array/>", Incomplete::SecondTopLevelValue, 2 },
        { "<plist><dict>\n<key>a</key>\n<key>b</key><string>1</string>\n</dict></plist>",
            Incomplete::KeyWithoutValue, 3 },
        { "<plist><dict>\n<key>a</key><string>1</string>\n<key>b</key>\n</dict></plist>",
            Incomplete::KeyWithoutValue, 4 },
        { "<plist><dict><key>n</key><dict>\n<key>a</key>\n</dict><key>z</key><true/></dict></plist>",
            Incomplete::KeyWithoutValue, 3 },
        { "<plist><dict>\n<key>a</key><string>1<b>bold</b>2</string>\n</dict></plist>",
            Incomplete::MarkupInValue, 2 },
        { "<plist><dict>\n<key>a</key><string>1</string>\n<key>b<i/></key><string>2</string>\n</dict></"
          "plist>",
            Incomplete::MarkupInValue, 3 },
        { "<plist><dict>\n<key>a</key><integer>1</real></integer>\n</dict></plist>",
            Incomplete::MarkupInValue, 2 },
        // Well-formed, for contrast: a dict inside an array needs no key; comments and processing
        // instructions are not values; the empty key is a key.
        { "<plist><array><dict><key>a</key><true/></dict><string/></array></plist>", Incomplete::No, 0 },
        { "<plist><dict><key>a</key><!-- c --><string>1<!-- c --></string></dict></plist><!-- after -->",
            Incomplete::No, 0 },
        { "<plist><dict><key/><string>1</string></dict></plist>\n<?pi after?>\n", Incomplete::No, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        plist doc;
        doc.LoadFromText(row.text);
        EXPECT_FALSE(doc.error()) << doc.errorMessage();
        EXPECT_EQ(doc.incomplete(), row.incomplete);
        if (row.incomplete != Incomplete::No) {
            EXPECT_EQ(doc.incompleteLine(), row.line);
        }
    }
}

// Where the text stops is told by line: the last line of a file cut short, the line of the first
// container too deep.
TEST(Reader, AnIncompleteDocumentNamesTheLine)
{
    plist cut;
    cut.LoadFromText("<plist>\n<dict>\n\t<key>a</key>\n\t<string>1</string>\n\t<key>b</key>\n\t<str");
    EXPECT_EQ(cut.incomplete(), plist::Incomplete::EndsEarly);
    EXPECT_EQ(cut.incompleteLine(), 6u);
    cut.LoadFromText("<plist>\r<dict>\r<key>a</key>\r<array>\r");
    EXPECT_EQ(cut.incompleteLine(), 4u) << "classic Mac line ends count, a last line end adds no line";

    std::string deep = "<plist>\n<dict>\n<key>deep</key>\n";
    for (int i = 0; i < plistDict::kMaxDepth + 10; ++i)
        deep += "<array>\n";
    plist tooDeep;
    tooDeep.LoadFromText(deep);
    EXPECT_EQ(tooDeep.incomplete(), plist::Incomplete::TooDeep) << "the first fault met is the one told";
    EXPECT_EQ(tooDeep.incompleteLine(), 3u + plistDict::kMaxDepth);

    plist whole;
    whole.LoadFromText("<plist><dict><key>a</key><string>1</string></dict>");
    EXPECT_EQ(whole.incomplete(), plist::Incomplete::No) << "a missing </plist> loses no entry";
    EXPECT_EQ(whole.incompleteMessage(), "");
}

TEST(Reader, DeepNestingStaysBounded)
{
    std::string text = "<plist><dict><key>deep</key>";
    for (int i = 0; i < 100000; ++i)
        text += "<array>";
    text += "<string>bottom</string>";
    for (int i = 0; i < 100000; ++i)
        text += "</array>";
    text += "<key>after</key><true/></dict></plist>";
    plist doc;
    doc.LoadFromText(text);
    EXPECT_FALSE(doc.error());
    EXPECT_EQ(doc.incomplete(), plist::Incomplete::TooDeep);
    int depth = 0;
    for (plistDict* node = doc.root().child("deep"); node && node->count() > 0; node = node->index(0))
        ++depth;
    EXPECT_GT(depth, 100);
    EXPECT_LT(depth, 100000);
    EXPECT_EQ(Value(doc.root(), "after"), "true") << "what follows a too-deep container is read";
}

// Gaps random testing against plistlib found: references with leading zeros, and a quotation
// mark inside a comment of the DOCTYPE's internal subset.
TEST(Reader, ReferencesAndInternalSubsetsAsXmlParsersReadThem)
{
    const std::pair<std::string, std::string> references[] = {
        { "&#0000065;&#x0000041;&#x00000000000000000000000042;", "AAB" },
        { "&#x1F600;&#128512;&#x10FFFF;", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF" },
        // Beyond Unicode, or no reference at all: the "&" stays a character of the text.
        { "&#x110000; &#1114112; &#; &#x; &#65 &#X41; &#6a;",
            "&#x110000; &#1114112; &#; &#x; &#65 &#X41; &#6a;" },
    };
    for (const auto& [written, read] : references) {
        auto doc = Read("\t<key>s</key>\n\t<string>" + written + "</string>\n");
        EXPECT_EQ(Value(doc->root(), "s"), read) << written;
        plist again;
        again.LoadFromText(doc->ToText());
        EXPECT_EQ(Value(again.root(), "s"), read) << "written back, it reads the same";
    }

    plist subset;
    subset.LoadFromText("<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n  <!-- it's a comment -->\n"
                        "  <?pi don't?>\n  <!ENTITY e \"it's <quoted> ]\">\n]>\n"
                        "<plist><dict><key>a</key><string>read</string></dict></plist>\n");
    EXPECT_FALSE(subset.error()) << subset.errorMessage();
    EXPECT_EQ(Value(subset.root(), "a"), "read");
}

// A reference to a surrogate names no character: it is refused as any other invalid reference
// is, kept as text, and written back as text, so no ill-formed file can come of it.
TEST(Reader, SurrogateReferencesAreRefused)
{
    for (const std::string reference :
        { "&#xD800;", "&#xDFFF;", "&#xdbff;", "&#55296;", "&#57343;", "&#x0D800;" }) {
        SCOPED_TRACE(reference);
        auto doc = Read("\t<key>s</key>\n\t<string>a" + reference + "b</string>\n");
        EXPECT_EQ(Value(doc->root(), "s"), "a" + reference + "b");
        const std::string written = doc->ToText();
        EXPECT_NE(written.find("<string>a&amp;" + reference.substr(1) + "b</string>"), std::string::npos);
        EXPECT_EQ(written.find("\xED\xA0"), std::string::npos) << "no encoded surrogate";
    }
    EXPECT_EQ(plistDict::CodeToBrackets("&#xD7FF;&#xE000;"), "\xED\x9F\xBF\xEE\x80\x80")
        << "its neighbours are characters";
}

// The reader's two small text operations.
class TextOperations : public plistDict {
public:
    using plistDict::LStripNonPrintingChars;
};

TEST(Reader, TextOperations)
{
    EXPECT_EQ(plistDict::CodeToBrackets("a &lt;b&gt; &amp;lt; &#38; & x"), "a <b> &lt; & & x");
    EXPECT_EQ(TextOperations::LStripNonPrintingChars("\t\t\r\n  <key>"), "  <key>");
    EXPECT_EQ(TextOperations::LStripNonPrintingChars(""), "");
}

} // namespace
} // namespace olv
