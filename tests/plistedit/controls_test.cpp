// Control-state persistence through plain test controls: the stored layouts and the restores.
// The same operations through the Qt widgets are tested in tests/ui/controls.
#include "tree_text.h"

#include "olvander/plist/control_interfaces.h"

#include <gtest/gtest.h>

#include <vector>

namespace olv {
namespace {

using test::DocumentWith;
using test::Shape;

// A window whose title and frame are plain fields, so a test can read them directly after a
// restore and set them up before a store.
struct TestWindow : WindowControl {
    std::string title;
    Frame frame;
    TestWindow(std::string t, Frame f)
        : title(std::move(t))
        , frame(f)
    {
    }
    std::string Title() const override { return title; }
    void SetTitle(const std::string& t) override { title = t; }
    Frame Geometry() const override { return frame; }
    void SetGeometry(const Frame& f) override { frame = f; }
};

// A list box whose rows each hold `columns` cells. `selected` is -1 when no row is selected, and
// then Text() is empty; otherwise Text() is the first cell of the selected row.
struct TestListBox : ListBoxControl {
    std::string name;
    int index;
    int columns;
    std::vector<std::vector<std::string>> rows;
    int selected = -1;
    TestListBox(std::string n, int i, int c)
        : name(std::move(n))
        , index(i)
        , columns(c)
    {
    }
    std::string Name() const override { return name; }
    int Index() const override { return index; }
    std::string Text() const override { return selected < 0 ? "" : rows[selected][0]; }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    int ColumnCount() const override { return columns; }
    std::string Cell(int r, int c) const override { return rows[r][c]; }
    // Appends a row of `columns` empty cells and returns its index, e.g. 3 when three rows were
    // there.
    int AddRow() override
    {
        rows.emplace_back(columns);
        return RowCount() - 1;
    }
    // at() throws on a row or column that is not there, so a restore that writes past the added
    // rows fails loudly.
    void SetCell(int r, int c, const std::string& text) override { rows.at(r).at(c) = text; }
    void SelectRow(int r) override { selected = r; }
};

struct TestPopup : PopupControl {
    std::vector<std::string> items;
    int selected = -1;
    // The name and index are fixed, so this popup is stored under "PopupMenu1.0", as PopupState
    // expects.
    std::string Name() const override { return "PopupMenu1"; }
    int Index() const override { return 0; }
    std::string Text() const override { return selected < 0 ? "" : items[selected]; }
    int ItemCount() const override { return static_cast<int>(items.size()); }
    std::string ItemText(int i) const override { return items[i]; }
    void AddItem(const std::string& text) override { items.push_back(text); }
    void SelectItem(int i) override { selected = i; }
};

struct TestText : TextControl {
    std::string name, text;
    TestText(std::string n, std::string t)
        : name(std::move(n))
        , text(std::move(t))
    {
    }
    std::string Name() const override { return name; }
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
};

struct TestValue : ValueControl {
    std::string name;
    bool value;
    TestValue(std::string n, bool v)
        : name(std::move(n))
        , value(v)
    {
    }
    std::string Name() const override { return name; }
    bool Value() const override { return value; }
    void SetValue(bool v) override { value = v; }
};

TEST(WindowState, AFirstRestoreStoresTheWindowAndLeavesItAsItIs)
{
    auto doc = DocumentWith("");
    TestWindow window("Main", { 10, 20, 300, 200 });
    // Nothing is stored under the key, so the restore stores the window instead: its title under
    // windowName and its frame under WindowPos.
    doc->root().GetWindow("Window_Main", window);
    EXPECT_EQ(window.title, "Main");
    EXPECT_EQ(window.frame, (WindowControl::Frame { 10, 20, 300, 200 }));
    EXPECT_EQ(Shape(doc->root()),
        "{Window_Main={windowName=string:Main,WindowPos={left=integer:10,top=integer:20,width=integer:300,"
        "height=integer:200}}}");
    // The entry this creation adds carries a search mark.
    EXPECT_TRUE(doc->root().Find("Window_Main")->searched().has_value());
}

TEST(WindowState, StoredOnOneWindowRestoredOnAnother)
{
    // The stored dict already holds "extra". The store below writes the window's entries beside it
    // rather than replacing the dict.
    auto doc = DocumentWith("<key>w</key><dict><key>extra</key><true/></dict>");
    TestWindow a("Alpha", { 1, 2, 3, 4 }), b("Beta", { 50, 60, 70, 80 });
    doc->root().SetWindow("w", a);
    doc->root().GetWindow("w", b);
    EXPECT_EQ(b.title, "Alpha");
    EXPECT_EQ(b.frame, (WindowControl::Frame { 1, 2, 3, 4 }));
    EXPECT_TRUE(doc->root().child("w")->GetBoolean("extra")); // other entries stay
}

TEST(WindowState, MissingNumbersKeepTheWindowsOwnAndAPlainValueIsRefused)
{
    auto doc = DocumentWith(R"(<key>w</key><dict><key>windowName</key><string>Stored</string>
<key>WindowPos</key><dict><key>left</key><integer>5</integer><key>top</key><string>x</string></dict></dict>
<key>v</key><string>not a window</string>)");
    TestWindow window("Now", { 100, 200, 300, 400 });
    doc->root().GetWindow("w", window);
    EXPECT_EQ(window.title, "Stored");
    // left comes from the stored 5. top is a string that is no number, and width and height are
    // missing, so those three keep the window's own values.
    EXPECT_EQ(window.frame, (WindowControl::Frame { 5, 200, 300, 400 }));
    // A missing number is written back from the window, so after the restore the stored width is
    // 300.
    EXPECT_EQ(doc->root().child("w")->child("WindowPos")->GetInteger("width"), 300);

    TestWindow other("Other", { 1, 1, 1, 1 });
    doc->root().GetWindow("v", other);
    // The value under "v" is a plain string, not a dict. The restore records a type mismatch and
    // leaves the window untouched.
    EXPECT_EQ(doc->errorMessage(), "Type Mismatch: v is a string");
    EXPECT_EQ(other.title, "Other");
    doc->root().SetWindow("v", other);
    // Storing over that plain value is refused too, and the string stays.
    EXPECT_EQ(doc->root().GetString("v"), "not a window");
}

// Each number as the integer getter reads it: a number kept as a string counts; what is no
// number is refused, recorded, and leaves the window's own.
TEST(WindowState, NumbersAreReadAsTheIntegerGetterReadsThem)
{
    // Each stored element replaces the width. A refused one keeps the window's own 300. Containers
    // are reported as "Illegal Type", while other scalars are reported as "Type Mismatch".
    const struct {
        const char* stored; // the element under "width"
        int width;
        const char* message; // nullptr: no error
    } cases[] = {
        { "<integer>640</integer>", 640, nullptr },
        { "<real>640.9</real>", 640, nullptr },
        { "<string>100</string>", 100, nullptr },
        { "<string> 100 px</string>", 100, nullptr },
        { "<string>-7</string>", -7, nullptr },
        { "<string>wide</string>", 300, "Type Mismatch: width is a string" },
        { "<string></string>", 300, "Type Mismatch: width is a string" },
        { "<true/>", 300, "Type Mismatch: width is a boolean" },
        { "<date>2009-03-05T07:08:09Z</date>", 300, "Type Mismatch: width is a date" },
        { "<dict/>", 300, "Illegal Type: width is a dict" },
        { "<array/>", 300, "Illegal Type: width is a array" },
    };
    // top is left out of every case, so it keeps the window's 200 each time. height is always the
    // stored 9, which shows that a refused width does not stop the entries after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto doc = DocumentWith(std::string("<key>w</key><dict><key>windowName</key><string>T</string>"
                                            "<key>WindowPos</key><dict><key>left</key><integer>5</integer>"
                                            "<key>width</key>")
            + c.stored + "<key>height</key><integer>9</integer></dict></dict>");
        TestWindow window("Now", { 100, 200, 300, 400 });
        doc->root().GetWindow("w", window);
        EXPECT_EQ(window.frame, (WindowControl::Frame { 5, 200, c.width, 9 })) << "top was missing";
        // A new document is made per case, so each error state comes only from its own restore.
        EXPECT_EQ(doc->error(), c.message != nullptr);
        EXPECT_EQ(doc->errorMessage(), c.message ? c.message : "");
    }
}

TEST(WindowState, ATitleThatIsNoTextIsRefusedAndTheWindowKeepsItsOwn)
{
    auto doc = DocumentWith("<key>w</key><dict><key>windowName</key><array/></dict>");
    TestWindow window("Now", { 1, 2, 3, 4 });
    // The title is an array and WindowPos is absent, so the window keeps both its title and its
    // frame, and the array is reported.
    doc->root().GetWindow("w", window);
    EXPECT_EQ(window.title, "Now");
    EXPECT_EQ(window.frame, (WindowControl::Frame { 1, 2, 3, 4 }));
    EXPECT_EQ(doc->errorMessage(), "Illegal Type: windowName is a array");
}

TEST(WindowState, AppendWindowAddsAnElementToArraysOnly)
{
    auto doc = DocumentWith("<key>wins</key><array><string>x</string></array>");
    TestWindow window("W", { 1, 2, 3, 4 });
    // On an array, AppendWindow adds one dict element with the same windowName/WindowPos layout
    // that a keyed store uses.
    doc->root().child("wins")->AppendWindow(window);
    EXPECT_EQ(Shape(*doc->root().child("wins")),
        "[string:x,{windowName=string:W,WindowPos={left=integer:1,top=integer:2,width=integer:3,height="
        "integer:4}}]");
    const std::string before = Shape(doc->root());
    // On a dict, the append records an error and the tree's shape stays as it was.
    doc->root().AppendWindow(window);
    EXPECT_EQ(doc->errorMessage(), "root is not an array");
    EXPECT_EQ(Shape(doc->root()), before);
}

TEST(ListBoxState, OneColumnStoresTextsAndRestoresTheSelection)
{
    auto doc = DocumentWith("");
    TestListBox stored("ListBox1", 0, 1);
    stored.rows = { { "A" }, { "B" }, { "C" } };
    stored.selected = 1;
    // The list box is stored under "name.index". "default" holds the selected row's text and
    // "elements" holds the rows.
    doc->root().SetListbox(stored);
    EXPECT_EQ(Shape(doc->root()), "{ListBox1.0={default=string:B,elements=[string:A,string:B,string:C]}}");

    TestListBox restored("ListBox1", 0, 1);
    // The second argument asks for the selection to be restored. It is matched by text, giving row
    // 1 for "B".
    doc->root().GetListbox(restored, true);
    EXPECT_EQ(restored.rows, stored.rows);
    EXPECT_EQ(restored.selected, 1);

    TestListBox unselected("ListBox1", 0, 1);
    // With false, the rows are still added but no row is selected, so selected stays -1.
    doc->root().GetListbox(unselected, false);
    EXPECT_EQ(unselected.rows.size(), 3u);
    EXPECT_EQ(unselected.selected, -1);
}

TEST(ListBoxState, ColumnsAreStoredPerRowAndCutToTheRestoringListBox)
{
    auto doc = DocumentWith("");
    TestListBox three("Files", 2, 3);
    three.rows = { { "a", "1", "x" }, { "default", "2", "y" }, { "c", "3", "z" } };
    three.selected = 2;
    // With more than one column, each element is an array of the row's cells.
    doc->root().SetListbox(three);
    EXPECT_EQ(Shape(doc->root()),
        "{Files.2={default=string:c,elements=[[string:a,string:1,string:x],"
        "[string:default,string:2,string:y],[string:c,string:3,string:z]]}}");

    TestListBox two("Files", 2, 2);
    two.rows = { { "kept", "row" } };
    // The stored rows are added after the row already there, and each is cut to the restoring
    // box's two columns.
    doc->root().GetListbox(two, true);
    EXPECT_EQ(two.rows,
        (std::vector<std::vector<std::string>> {
            { "kept", "row" }, { "a", "1" }, { "default", "2" }, { "c", "3" } }));
    // Row 3 is chosen because it is the row whose first cell equals the stored text "c". The
    // stored row with first cell "default" does not confuse the match.
    EXPECT_EQ(two.selected, 3); // the row whose first cell is the stored text

    TestListBox one("Files", 2, 1); // a one-column list box shows the first cells
    // With one column, only each row's first cell is restored, and "c" is at row 2.
    doc->root().GetListbox(one, true);
    EXPECT_EQ(one.rows, (std::vector<std::vector<std::string>> { { "a" }, { "default" }, { "c" } }));
    EXPECT_EQ(one.selected, 2);
}

TEST(ListBoxState, AFirstRestoreStoresWithoutAddingRowsAndSetReplaces)
{
    auto doc = DocumentWith("");
    TestListBox box("L", 0, 1);
    box.rows = { { "only" } };
    // Nothing is stored under "L.0", so the restore adds no rows. The box keeps its single row.
    doc->root().GetListbox(box, true);
    EXPECT_EQ(box.rows.size(), 1u);
    box.rows = { { "p" }, { "q" } };
    doc->root().SetListbox(box);
    // No row is selected, so "default" is stored as an empty string. The store replaces any
    // earlier elements rather than adding to them.
    EXPECT_EQ(Shape(doc->root()), "{L.0={default=string:,elements=[string:p,string:q]}}");
}

TEST(ListBoxState, AppendedListBoxesAndMenusAreNumberedElements)
{
    auto doc = DocumentWith("<key>all</key><array/>");
    plistDict& all = *doc->root().child("all");
    TestListBox box("L", 0, 1);
    box.rows = { { "r" } };
    TestPopup popup;
    popup.items = { "i" };
    // Appended list boxes and popups become unnamed array elements holding only "default" and
    // "elements".
    all.AppendListbox(box);
    all.AppendPopup(popup);
    EXPECT_EQ(Shape(all), "[{default=string:,elements=[string:r]},{default=string:,elements=[string:i]}]");
    EXPECT_TRUE(test::WellLinked(doc->root(), doc.get()));
    // On the dict root, the append is refused with the same message as the other appends.
    doc->root().AppendListbox(box);
    EXPECT_EQ(doc->errorMessage(), "root is not an array");
}

TEST(PopupState, ItemsAndTheSelectedItem)
{
    auto doc = DocumentWith("");
    TestPopup stored;
    stored.items = { "Small", "Medium", "Large" };
    stored.selected = 2;
    // A popup is stored like a list box, under its fixed name "PopupMenu1.0", with the selected
    // item's text as "default".
    doc->root().SetPopup(stored);
    EXPECT_EQ(Shape(doc->root()),
        "{PopupMenu1.0={default=string:Large,elements=[string:Small,string:Medium,string:Large]}}");
    TestPopup restored;
    doc->root().GetPopup(restored, true);
    EXPECT_EQ(restored.items, stored.items);
    EXPECT_EQ(restored.selected, 2);
}

TEST(SimpleControls, StoreAndRestoreUnderTheirNames)
{
    auto doc = DocumentWith("");
    plistDict& root = doc->root();
    TestText edit("EF_Notes", "line one\nline two"), field("TF_Name", "Ann"), label("ST_Caption", "Hello");
    TestValue box("CB_Option", true), radio("RB_Choose64bit", false);
    // Each simple control is stored under its own name. Texts are stored as strings and checkboxes
    // and radios as booleans, in the order the stores are made.
    root.SetEditField(edit);
    root.SetTextField(field);
    root.SetStaticText(label);
    root.SetCheckbox(box);
    root.SetRadio(radio);
    EXPECT_EQ(Shape(root),
        "{EF_Notes=string:line one\nline two,TF_Name=string:Ann,ST_Caption=string:Hello,"
        "CB_Option=boolean:true,RB_Choose64bit=boolean:false}");

    TestText edit2("EF_Notes", ""), field2("TF_Name", ""), label2("ST_Caption", "");
    TestValue box2("CB_Option", false), radio2("RB_Choose64bit", true);
    // The restoring controls start with other values, so each assertion below can only pass if the
    // restore overwrote it.
    root.GetEditField(edit2);
    root.GetTextField(field2);
    root.GetStaticText(label2);
    root.GetCheckbox(box2);
    root.GetRadio(radio2);
    EXPECT_EQ(edit2.text, edit.text);
    EXPECT_EQ(field2.text, "Ann");
    EXPECT_EQ(label2.text, "Hello");
    EXPECT_TRUE(box2.value);
    EXPECT_FALSE(radio2.value);

    TestText fresh("TF_New", "typed");
    // Nothing is stored under "TF_New", so the restore keeps the typed text and stores it.
    root.GetTextField(fresh);
    EXPECT_EQ(fresh.text, "typed");
    EXPECT_EQ(root.GetString("TF_New"), "typed");
}

// A box or button whose name holds anything but a boolean reads it as the Boolean getter does:
// the mismatch is recorded and it ends unchecked, whatever it was before. A text keeps its own.
TEST(SimpleControls, AValueOfAnotherTypeIsRecordedAndUnchecksABoxButLeavesATextAsItIs)
{
    // CB_x holds the text "true", which is still refused because it is not a boolean element. A
    // dict is refused with "Type Mismatch" here, not "Illegal Type".
    auto doc = DocumentWith(R"(<key>CB_x</key><string>true</string><key>RB_y</key><integer>1</integer>
<key>CB_z</key><dict/><key>TF_y</key><dict/>)");
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        { "CB_x", "Type Mismatch: CB_x is a string" },
        { "RB_y", "Type Mismatch: RB_y is a integer" },
        { "CB_z", "Type Mismatch: CB_z is a dict" },
    };
    for (const auto& c : cases) {
        // Both starting states are tried, to show that a refused value leaves the box unchecked
        // even when it started checked.
        for (bool checked : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (checked ? " checked" : " unchecked"));
            TestValue box(c.name, checked);
            // Names starting with 'R' go through the radio getter, and the rest through the
            // checkbox getter.
            if (c.name[0] == 'R')
                doc->root().GetRadio(box);
            else
                doc->root().GetCheckbox(box);
            EXPECT_EQ(doc->errorMessage(), c.message);
            EXPECT_FALSE(box.value);
        }
    }
    const std::string before = doc->ToText();
    TestText field("TF_y", "mine");
    // A text field over a dict records an error, keeps its own text and stores nothing, so the
    // document text below is unchanged.
    doc->root().GetTextField(field);
    EXPECT_TRUE(doc->error());
    EXPECT_EQ(field.text, "mine");
    EXPECT_EQ(doc->ToText(), before) << "nothing stored changes";
}

TEST(ListState, BaseZeroAndBaseOneAndTheRangeEdges)
{
    auto doc = DocumentWith("");
    plistDict& root = doc->root();
    const std::vector<std::string> zero = { "a", "b", "c" };
    const std::vector<std::string> one = { "", "x", "y" };

    // The last two arguments are the first and last positions to store. For example, 1 and 2 over
    // {"", "x", "y"} store x and y.
    root.SetList("zero", zero, 0, 2);
    root.SetList("one", one, 1, 2);
    // A first position of 7 is beyond the three items. The expected shape shows the range then
    // starting at 0, giving a and b.
    root.SetList("from beyond", zero, 7, 1);
    // A last position of 99 is cut to the last item, giving b and c.
    root.SetList("to beyond", zero, 1, 99);
    root.SetList("empty", {}, 0, 5);
    EXPECT_EQ(Shape(root),
        "{zero=[string:a,string:b,string:c],one=[string:x,string:y],"
        "from beyond=[string:a,string:b],to beyond=[string:b,string:c],empty=[]}");

    std::vector<std::string> list = { "old" };
    root.GetList("zero", list, 0);
    EXPECT_EQ(list, zero);
    // Reading with base 1 puts an empty item first, so the stored x and y come back as {"", "x",
    // "y"}.
    root.GetList("one", list, 1);
    EXPECT_EQ(list, one);
    // Nothing stored: the list is replaced all the same, and the node stays as it is.
    root.GetList("missing", list, 0);
    EXPECT_EQ(list, std::vector<std::string> {});
    list = { "old" };
    root.GetList("missing", list, 1);
    EXPECT_EQ(list, std::vector<std::string> { "" });
    EXPECT_FALSE(root.Exists("missing"));
    EXPECT_FALSE(doc->error());

    // Storing under a key that already exists replaces the whole array.
    root.SetList("zero", { "z" }, 0, 0); // replaces
    root.GetList("zero", list, 0);
    EXPECT_EQ(list, (std::vector<std::string> { "z" }));
}

TEST(ListState, AppendListAddsOneArrayElement)
{
    auto doc = DocumentWith("<key>lists</key><array><string>first</string></array>");
    plistDict& lists = *doc->root().child("lists");
    // Positions 1 to 2 of {p, q, r} become one nested array [q, r], appended after the existing
    // element.
    lists.AppendList({ "p", "q", "r" }, 1, 2);
    EXPECT_EQ(Shape(lists), "[string:first,[string:q,string:r]]");
    doc->root().AppendList({ "p" }, 0, 0);
    EXPECT_EQ(doc->errorMessage(), "root is not an array");
}

TEST(StyledText, StoresNothing)
{
    auto doc = DocumentWith("<key>a</key><string>b</string>");
    const std::string before = doc->ToText();
    // Storing styled text leaves the document's text byte for byte as before.
    doc->root().SetStyledText("styled", TestText("TA_Styled", "bold words"));
    EXPECT_EQ(doc->ToText(), before);
}

} // namespace
} // namespace olv
