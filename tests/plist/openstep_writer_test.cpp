// Old-style text written back into its own bytes after an edit (only what the edit concerns
// changes, new entries in their siblings' style), and written anew in Xcode's layout.
#include "olvander/plist/openstep_format.h"
#include "plist/openstep_writer.h"
#include "plist/xml_format.h"
#include "tree_json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace olv {
namespace {

namespace fs = std::filesystem;
using openstepformat::Layout;

// The text after `edit`, written into its bytes.
std::string Edited(const std::string& text, const std::function<void(plistDict&)>& edit)
{
    plistDict tree;
    Layout layout;
    const openstepformat::ReadResult read
        = openstepformat::Read(text, tree, openstepformat::TopLevel::Container, &layout);
    EXPECT_TRUE(read.read) << read.why;
    edit(tree);
    std::string out;
    std::string why;
    EXPECT_TRUE(openstepformat::Splice(tree, text, layout, out, why)) << why;
    return out;
}

std::string Utf16Le(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

struct EditCase {
    const char* name;
    std::string text;
    std::function<void(plistDict&)> edit;
    std::string expected;
};

TEST(OpenStepSplice, EditsChangeOnlyWhatTheyConcern)
{
    const std::string xcode
        = "// !$*UTF8*$!\n"
          "{\n"
          "\tobjects = {\n"
          "\n"
          "/* Begin PBXBuildFile section */\n"
          "\t\tAA /* a.m in Sources */ = {isa = PBXBuildFile; fileRef = AB /* a.m */; };\n"
          "\t\tBB /* b.m in Sources */ = {isa = PBXBuildFile; fileRef = BC /* b.m */; };\n"
          "/* End PBXBuildFile section */\n"
          "\t};\n"
          "\tfiles = (\n"
          "\t\tAA /* a.m */,\n"
          "\t\tBB /* b.m */,\n"
          "\t);\n"
          "\tempty = {\n"
          "\t};\n"
          "}\n";
    const auto objects = [](plistDict& tree) { return tree.child("objects"); };
    const EditCase cases[] = {
        { "a value, in its quoting and beside its comments", xcode,
            [&](plistDict& tree) { objects(tree)->child("AA")->SetString("fileRef", "NEW"); },
            "// !$*UTF8*$!\n{\n\tobjects = {\n\n/* Begin PBXBuildFile section */\n"
            "\t\tAA /* a.m in Sources */ = {isa = PBXBuildFile; fileRef = NEW /* a.m */; };\n"
            "\t\tBB /* b.m in Sources */ = {isa = PBXBuildFile; fileRef = BC /* b.m */; };\n"
            "/* End PBXBuildFile section */\n\t};\n\tfiles = (\n\t\tAA /* a.m */,\n\t\tBB /* b.m */,\n\t);\n"
            "\tempty = {\n\t};\n}\n" },
        { "a value that needs quotes where a bare one stood", "{\n\ta = b;\n}\n",
            [](plistDict& tree) { tree.SetString("a", "x y\n\"z\""); },
            "{\n\ta = \"x y\\n\\\"z\\\"\";\n}\n" },
        { "single quotes stay", "{ a = 'b'; }", [](plistDict& tree) { tree.SetString("a", "it's"); },
            "{ a = 'it\\'s'; }" },
        { "an entry removed takes its line; the section comments stay", xcode,
            [&](plistDict& tree) { objects(tree)->Remove("AA"); },
            "// !$*UTF8*$!\n{\n\tobjects = {\n\n/* Begin PBXBuildFile section */\n"
            "\t\tBB /* b.m in Sources */ = {isa = PBXBuildFile; fileRef = BC /* b.m */; };\n"
            "/* End PBXBuildFile section */\n\t};\n\tfiles = (\n\t\tAA /* a.m */,\n\t\tBB /* b.m */,\n\t);\n"
            "\tempty = {\n\t};\n}\n" },
        { "an entry renamed keeps its place and the name beside it", xcode,
            [&](plistDict& tree) { objects(tree)->Rename("BB", "CC"); },
            "// !$*UTF8*$!\n{\n\tobjects = {\n\n/* Begin PBXBuildFile section */\n"
            "\t\tAA /* a.m in Sources */ = {isa = PBXBuildFile; fileRef = AB /* a.m */; };\n"
            "\t\tCC /* b.m in Sources */ = {isa = PBXBuildFile; fileRef = BC /* b.m */; };\n"
            "/* End PBXBuildFile section */\n\t};\n\tfiles = (\n\t\tAA /* a.m */,\n\t\tBB /* b.m */,\n\t);\n"
            "\tempty = {\n\t};\n}\n" },
        { "a new key on a line of its own, indented as its siblings", xcode,
            [&](plistDict& tree) { objects(tree)->child("DD")->SetString("isa", "PBXGroup"); },
            "// !$*UTF8*$!\n{\n\tobjects = {\n\n/* Begin PBXBuildFile section */\n"
            "\t\tAA /* a.m in Sources */ = {isa = PBXBuildFile; fileRef = AB /* a.m */; };\n"
            "\t\tBB /* b.m in Sources */ = {isa = PBXBuildFile; fileRef = BC /* b.m */; };\n"
            "\t\tDD = {\n\t\t\tisa = PBXGroup;\n\t\t};\n"
            "/* End PBXBuildFile section */\n\t};\n\tfiles = (\n\t\tAA /* a.m */,\n\t\tBB /* b.m */,\n\t);\n"
            "\tempty = {\n\t};\n}\n" },
        { "a new key in a one-line dict stays on its line", xcode,
            [&](plistDict& tree) { objects(tree)->child("AA")->SetString("settings", "x-y"); },
            "// !$*UTF8*$!\n{\n\tobjects = {\n\n/* Begin PBXBuildFile section */\n"
            "\t\tAA /* a.m in Sources */ = {isa = PBXBuildFile; fileRef = AB /* a.m */; settings = \"x-y\"; "
            "};\n"
            "\t\tBB /* b.m in Sources */ = {isa = PBXBuildFile; fileRef = BC /* b.m */; };\n"
            "/* End PBXBuildFile section */\n\t};\n\tfiles = (\n\t\tAA /* a.m */,\n\t\tBB /* b.m */,\n\t);\n"
            "\tempty = {\n\t};\n}\n" },
        { "a key in an empty dict in Xcode's layout", xcode,
            [](plistDict& tree) { tree.child("empty")->SetString("k", "v"); },
            "// !$*UTF8*$!\n{\n\tobjects = {\n\n/* Begin PBXBuildFile section */\n"
            "\t\tAA /* a.m in Sources */ = {isa = PBXBuildFile; fileRef = AB /* a.m */; };\n"
            "\t\tBB /* b.m in Sources */ = {isa = PBXBuildFile; fileRef = BC /* b.m */; };\n"
            "/* End PBXBuildFile section */\n\t};\n\tfiles = (\n\t\tAA /* a.m */,\n\t\tBB /* b.m */,\n\t);\n"
            "\tempty = {\n\t\tk = v;\n\t};\n}\n" },
        { "an element appended and one removed", xcode,
            [](plistDict& tree) {
                plistDict* files = tree.child("files");
                files->Remove(0);
                files->AppendString("EE");
            },
            "// !$*UTF8*$!\n{\n\tobjects = {\n\n/* Begin PBXBuildFile section */\n"
            "\t\tAA /* a.m in Sources */ = {isa = PBXBuildFile; fileRef = AB /* a.m */; };\n"
            "\t\tBB /* b.m in Sources */ = {isa = PBXBuildFile; fileRef = BC /* b.m */; };\n"
            "/* End PBXBuildFile section */\n\t};\n\tfiles = (\n\t\tBB /* b.m */,\n\t\tEE,\n\t);\n"
            "\tempty = {\n\t};\n}\n" },
        { "an element appended to a one-line array", "{ a = (x, y); }",
            [](plistDict& tree) { tree.child("a")->AppendString("z z"); }, "{ a = (x, y, \"z z\"); }" },
        { "a .strings file stays one, its quoting and comments kept",
            "/* Title */\n\"title\" = \"Hello\";\n\n\"bye\" = \"Bye\";\n",
            [](plistDict& tree) {
                tree.SetString("title", "Hi");
                tree.SetString("new", "New");
            },
            "/* Title */\n\"title\" = \"Hi\";\n\n\"bye\" = \"Bye\";\n\"new\" = \"New\";\n" },
        { "an empty .strings file takes quoted entries", "// none yet\n",
            [](plistDict& tree) { tree.SetString("k", "v"); }, "// none yet\n\"k\" = \"v\";\n" },
        { "... after closing a comment it leaves open, which would take them in", "/* none yet",
            [](plistDict& tree) { tree.SetString("k", "v"); }, "/* none yet */\n\"k\" = \"v\";\n" },
        { "... after a closed one that a \"/*\" in a line comment does not open", "// a /* b\n/* c */",
            [](plistDict& tree) { tree.SetString("k", "v"); }, "// a /* b\n/* c */\n\"k\" = \"v\";\n" },
        { "CR LF line ends", "{\r\n\ta = b;\r\n}\r\n", [](plistDict& tree) { tree.SetString("c", "d"); },
            "{\r\n\ta = b;\r\n\tc = d;\r\n}\r\n" },
        { "a UTF-8 mark stays", "\xEF\xBB\xBF\"a\" = \"b\";\n",
            [](plistDict& tree) { tree.SetString("a", "é"); }, "\xEF\xBB\xBF\"a\" = \"é\";\n" },
        { "UTF-16 stays UTF-16 with its mark", Utf16Le("\"a\" = \"b\";\n"),
            [](plistDict& tree) { tree.SetString("a", "c"); }, Utf16Le("\"a\" = \"c\";\n") },
        { "a key alone takes a value", "\"k\";\n\"l\";\n", [](plistDict& tree) { tree.SetString("k", "v"); },
            "\"k\" = \"v\";\n\"l\";\n" },
        { "a key the text holds twice: the later one says the value", "{ a = 1; b = x; a = 2; }",
            [](plistDict& tree) { tree.SetString("a", "3"); }, "{ a = 1; b = x; a = 3; }" },
        { "... and both go with the entry", "{ a = 1; b = x; a = 2; }",
            [](plistDict& tree) { tree.Remove("a"); }, "{ b = x; }" },
        { "a container replaced by a string", "{ a = { b = c; }; }",
            [](plistDict& tree) {
                tree.Remove("a");
                tree.SetString("a", "s");
            },
            "{ a = s; }" },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Edited(c.text, c.edit), c.expected);
    }
}

// Containers the edit does not reach are written in one piece; each case is one that must not
// be taken for such a container, or one that must.
TEST(OpenStepSplice, ContainersBesideAnEditKeepTheirBytes)
{
    const EditCase cases[] = {
        { "spacing, comments, quotes and a trailing comma beside an edit",
            "{ a = { x = \"1\" /*c*/ ; y=(p,q,) ; }; b = { z = 1; }; }",
            [](plistDict& tree) { tree.child("b")->SetString("z", "2"); },
            "{ a = { x = \"1\" /*c*/ ; y=(p,q,) ; }; b = { z = 2; }; }" },
        { "keys alone and a key held twice, beside an edit", "{ k; m = { n; o = 1; o = 2; }; z = 1; }",
            [](plistDict& tree) { tree.SetString("z", "2"); }, "{ k; m = { n; o = 1; o = 2; }; z = 2; }" },
        { "a key removed and another added: as many entries, not the same", "{ d = { a = 1; b = 2; }; }",
            [](plistDict& tree) {
                tree.child("d")->Remove("a");
                tree.child("d")->SetString("c", "3");
            },
            "{ d = { b = 2; c = 3; }; }" },
        { "a value taken out of its removed container", "{ d = { x = a; }; y = b; }",
            [](plistDict& tree) {
                tree.Remove("d");
                tree.SetString("x", "a");
            },
            "{ y = b; x = a; }" },
        { "an element of an unchanged array changed in a later one", "( (a, b), (a, b) )",
            [](plistDict& tree) { tree.index(1)->SetString("1", "c"); }, "( (a, b), (a, c) )" },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Edited(c.text, c.edit), c.expected);
    }
}

fs::path Fixture(const char* name)
{
    return fs::path(OLV_PLIST_TEST_SOURCE_DIR) / "fixtures" / "openstep" / name;
}

// `text` with `from` (found once, after `after`) replaced by `to`.
std::string Replaced(
    std::string text, const std::string& after, const std::string& from, const std::string& to)
{
    const size_t anchor = text.find(after);
    EXPECT_NE(anchor, std::string::npos) << after;
    const size_t at = text.find(from, anchor);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(OpenStepSplice, OneEditToAnXcodeProjectChangesOnlyItsBytes)
{
    const std::string original = test::ReadTextFile(Fixture("lantern-project.pbxproj").string());
    const std::string target = "7A3E5C016000000000000001";
    const std::string object = "\t\t" + target + " /* Lantern */ = {";
    const auto node = [&target](plistDict& tree) { return tree.child("objects")->child(target); };

    EXPECT_EQ(
        Edited(original, [&](plistDict& tree) { node(tree)->SetString("productName", "Lantern & Moon"); }),
        Replaced(
            original, object, "productName = \"Lantern Night Light\";", "productName = \"Lantern & Moon\";"));
    EXPECT_EQ(Edited(original, [&](plistDict& tree) { node(tree)->SetString("added", "a b"); }),
        Replaced(original, object, "\t\t};\n", "\t\t\tadded = \"a b\";\n\t\t};\n"));
    EXPECT_EQ(Edited(original, [&](plistDict& tree) { node(tree)->Remove("dependencies"); }),
        Replaced(original, object, "\t\t\tdependencies = (\n\t\t\t);\n", ""));
    EXPECT_EQ(Edited(original, [&](plistDict& tree) { node(tree)->Rename("name", "title"); }),
        Replaced(original, object, "\t\t\tname = Lantern;", "\t\t\ttitle = Lantern;"));
    EXPECT_EQ(Edited(original, [&](plistDict& tree) { node(tree)->child("buildPhases")->Remove(1); }),
        Replaced(original, object, "\t\t\t\t7A3E5C015000000000000001 /* Headers */,\n", ""));
}

struct WriteCase {
    const char* name;
    const char* xml; // the tree
    const char* text;
};

TEST(OpenStepWriter, WritesXcodesLayoutAndEveryTypeAsText)
{
    const WriteCase cases[] = {
        { "nested, bare and quoted",
            "<dict><key>a</key><string>b.c/d_$:e</string><key>list</key><array><string>x "
            "y</string><dict/></array>"
            "<key></key><string></string></dict>",
            "{\n\ta = b.c/d_$:e;\n\tlist = (\n\t\t\"x y\",\n\t\t{\n\t\t},\n\t);\n\t\"\" = \"\";\n}\n" },
        { "escapes, and what a reader could take for a comment",
            "<array><string>a\"b\\c\n\t&#13;&#1;</string><string>a//b</string><string>x-y</string>"
            "<string>\xC3\xA9</string></array>",
            "(\n\t\"a\\\"b\\\\c\\n\\t\\r\\U0001\",\n\t\"a//b\",\n\t\"x-y\",\n\t\"\xC3\xA9\",\n)\n" },
        { "types the format lacks are written as text",
            "<dict><key>i</key><integer>-5</integer><key>r</key><real>2.5</real><key>b</key><true/>"
            "<key>d</key><date>2020-01-02T03:04:05Z</date><key>x</key><data>AAECAwQ=</data></dict>",
            "{\n\ti = \"-5\";\n\tr = 2.5;\n\tb = 1;\n\td = \"2020-01-02 03:04:05 +0000\";\n\tx = <00010203 "
            "04>;\n}\n" },
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        plistDict tree;
        ASSERT_TRUE(xmlformat::Read(c.xml, tree).read);
        std::string text;
        std::string why;
        ASSERT_TRUE(openstepformat::Write(tree, text, why)) << why;
        EXPECT_EQ(text, c.text);
        plistDict back;
        ASSERT_TRUE(openstepformat::Read(text, back).read);
    }
}

} // namespace
} // namespace olv
