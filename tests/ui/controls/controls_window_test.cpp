// A window's state stored through the Qt adapters into a preference file, and restored from it
// into a second, fresh window: frame, title, list boxes, pop-up menu and the simple controls,
// with lists of strings (base 0 and base 1) in the same file.
#include "olvander/plist/plist.h"
#include "tests/support/screenshot.h"
#include "ui/controls/qt_list_box_control.h"
#include "ui/controls/qt_popup_control.h"
#include "ui/controls/qt_simple_controls.h"
#include "ui/controls/qt_window_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace olv::ui {
namespace {

// The test window: one control of every family, found by object name as the library stores them.
std::unique_ptr<QWidget> MakeWindow()
{
    // Builds a new set of controls on each call, so the test gets a second window with the same
    // object names and none of the first one's state. The form layout makes each control a child
    // of the window, so the returned pointer owns them all and deleting the window deletes them.
    auto window = std::make_unique<QWidget>();
    auto* form = new QFormLayout(window.get());
    auto* one = new QTreeWidget;
    one->setObjectName("ListBox1");
    one->setHeaderLabels({ "Name" });
    one->setRootIsDecorated(false);
    // Three columns, unlike the single column of ListBox1, so a stored row has several cells and
    // the restore must bring each of them back.
    auto* three = new QTreeWidget;
    three->setObjectName("LB_Files");
    three->setHeaderLabels({ "File", "Size", "Kind" });
    three->setRootIsDecorated(false);
    auto* popup = new QComboBox;
    popup->setObjectName("PopupMenu1");
    auto* notes = new QPlainTextEdit;
    notes->setObjectName("EF_Notes");
    auto* name = new QLineEdit;
    name->setObjectName("TF_Name");
    auto* caption = new QLabel;
    caption->setObjectName("ST_Caption");
    auto* option = new QCheckBox("Don't show again");
    option->setObjectName("CB_Option");
    auto* r32 = new QRadioButton("start in 32bit mode");
    r32->setObjectName("RB_Choose32bit");
    auto* r64 = new QRadioButton("start in 64bit mode");
    r64->setObjectName("RB_Choose64bit");
    form->addRow("List", one);
    form->addRow("Files", three);
    form->addRow("Size", popup);
    form->addRow("Notes", notes);
    form->addRow("Name", name);
    form->addRow("Caption", caption);
    form->addRow(option);
    form->addRow(r32);
    form->addRow(r64);
    return window;
}

// Searches the window's descendants by object name. A missing or misnamed control throws
// runtime_error carrying that name, so the test fails with the name instead of dereferencing null.
template <class T> T& Child(QWidget& window, const char* name)
{
    T* child = window.findChild<T*>(name);
    if (!child)
        throw std::runtime_error(name);
    return *child;
}

// Where a check box's or radio button's indicator is: a click there toggles it, wherever the
// layout has stretched the button.
QPoint IndicatorOf(const QWidget& button)
{
    // Half the height on both axes. For a button 20 pixels high the click goes to (10, 10), inside
    // the height-sized square at the button's left end, however wide the layout has made the
    // button.
    return QPoint(button.height() / 2, button.height() / 2);
}

QTreeWidgetItem* Row(QTreeWidget& list, const QStringList& cells)
{
    // Appends a top-level row with one text per column. The list owns the item, so the returned
    // pointer is never deleted here.
    return new QTreeWidgetItem(&list, cells);
}

void Store(plistDict& node, QWidget& window)
{
    // Only the window is given a key here. Every other control is passed as an adapter alone, and
    // Restore reads each one back through the matching getter with an adapter over a widget of the
    // same object name.
    node.SetWindow("Window_Test", QtWindowControl(window));
    node.SetListbox(QtListBoxControl(Child<QTreeWidget>(window, "ListBox1")));
    node.SetListbox(QtListBoxControl(Child<QTreeWidget>(window, "LB_Files")));
    node.SetPopup(QtPopupControl(Child<QComboBox>(window, "PopupMenu1")));
    node.SetEditField(QtPlainTextEditControl(Child<QPlainTextEdit>(window, "EF_Notes")));
    node.SetTextField(QtLineEditControl(Child<QLineEdit>(window, "TF_Name")));
    node.SetStaticText(QtLabelControl(Child<QLabel>(window, "ST_Caption")));
    node.SetCheckbox(QtCheckableControl(Child<QCheckBox>(window, "CB_Option")));
    node.SetRadio(QtCheckableControl(Child<QRadioButton>(window, "RB_Choose32bit")));
    node.SetRadio(QtCheckableControl(Child<QRadioButton>(window, "RB_Choose64bit")));
}

void Restore(plistDict& node, QWidget& window)
{
    // Unlike the temporaries in Store, the getters here are handed named adapters, because they
    // write the restored state back through them into the widgets of the fresh window.
    QtWindowControl frame(window);
    node.GetWindow("Window_Test", frame);
    QtListBoxControl one(Child<QTreeWidget>(window, "ListBox1"));
    // true is passed for both list boxes and for the popup; with it, the checks at the end of the
    // test expect the stored selection and current item back, not only the rows.
    node.GetListbox(one, true);
    QtListBoxControl three(Child<QTreeWidget>(window, "LB_Files"));
    node.GetListbox(three, true);
    QtPopupControl popup(Child<QComboBox>(window, "PopupMenu1"));
    node.GetPopup(popup, true);
    QtPlainTextEditControl notes(Child<QPlainTextEdit>(window, "EF_Notes"));
    node.GetEditField(notes);
    QtLineEditControl name(Child<QLineEdit>(window, "TF_Name"));
    node.GetTextField(name);
    QtLabelControl caption(Child<QLabel>(window, "ST_Caption"));
    node.GetStaticText(caption);
    QtCheckableControl option(Child<QCheckBox>(window, "CB_Option"));
    node.GetCheckbox(option);
    QtCheckableControl r32(Child<QRadioButton>(window, "RB_Choose32bit"));
    // Both radio buttons are read back in turn. The fresh window starts with RB_Choose32bit
    // checked, so its stored "off" has to clear it, as the last checks confirm.
    node.GetRadio(r32);
    QtCheckableControl r64(Child<QRadioButton>(window, "RB_Choose64bit"));
    node.GetRadio(r64);
}

TEST(ControlState, AWindowRestoredFromItsPreferenceFileLooksAsItWasStored)
{
    auto stored = MakeWindow();
    stored->setWindowTitle("Olvander controls");
    // The frame differs from the fresh window's (10, 10, 300, 300), so the geometry check after
    // restoring can only pass if the stored frame replaced it.
    stored->setGeometry(140, 120, 520, 560);
    auto& one = Child<QTreeWidget>(*stored, "ListBox1");
    for (const char* text : { "Alpha", "Beta", "Gamma" })
        Row(one, { text });
    auto& three = Child<QTreeWidget>(*stored, "LB_Files");
    Row(three, { "boot.efi", "300 KB", "firmware" });
    Row(three, { "mach_kernel", "18 MB", "kernel" });
    auto& popup = Child<QComboBox>(*stored, "PopupMenu1");
    popup.addItems({ "Small", "Medium", "Large" });
    // Holds a line break, angle brackets and an ampersand, characters the plist's XML text has to
    // escape, so the restored text shows whether they came through intact.
    Child<QPlainTextEdit>(*stored, "EF_Notes").setPlainText("first line\nsecond <line> & more");
    Child<QLineEdit>(*stored, "TF_Name").setText("MacBookPro5,1");
    Child<QLabel>(*stored, "ST_Caption").setText("Kernel: 64-bit");
    stored->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stored.get()));

    // The user's own clicks make the state that is stored.
    one.scrollToItem(one.topLevelItem(1));
    // The scroll at the line above brings row 1 into the viewport first. visualItemRect of a row
    // out of view would give a point the click misses.
    QTest::mouseClick(one.viewport(), Qt::LeftButton, {}, one.visualItemRect(one.topLevelItem(1)).center());
    QTest::mouseClick(
        three.viewport(), Qt::LeftButton, {}, three.visualItemRect(three.topLevelItem(1)).center());
    // Set directly rather than clicked; index 2 is "Large", which the restored popup must show as
    // its current text.
    popup.setCurrentIndex(2);
    auto& option = Child<QCheckBox>(*stored, "CB_Option");
    QTest::mouseClick(&option, Qt::LeftButton, {}, IndicatorOf(option));
    auto& r64 = Child<QRadioButton>(*stored, "RB_Choose64bit");
    QTest::mouseClick(&r64, Qt::LeftButton, {}, IndicatorOf(r64));
    // Checked before storing: if a click missed, the test stops here rather than failing later as
    // a wrong restored state.
    ASSERT_EQ(one.selectedItems().value(0), one.topLevelItem(1));
    ASSERT_TRUE(option.isChecked());
    ASSERT_TRUE(r64.isChecked());
    test::SaveScreenshot(*stored, "controls_stored");

    // The folder and the file inside it are removed when the test ends. The braces below end the
    // storing document before a second plist opens the same file, so the restore reads what Save
    // wrote to disk.
    QTemporaryDir folder;
    const std::string file = folder.filePath("state.plist").toStdString();
    {
        plist document((std::filesystem::path(file)));
        Store(document.root(), *stored);
        document.root().SetList("recent", { "a.plist", "b.plist" }, 0, 1);
        // Stored with base 1 and an empty first string. GetList with base 1 must give back all
        // three strings in their places, the empty one at index 0 included.
        document.root().SetList("counted", { "", "one", "two" }, 1, 2);
        document.Save(true);
        ASSERT_FALSE(document.error()) << document.errorMessage();
    }

    auto restored = MakeWindow();
    // The fresh window gets a different title, a different frame and the other radio button
    // checked, so each check after Restore passes only if the stored value overwrote it.
    restored->setWindowTitle("fresh");
    restored->setGeometry(10, 10, 300, 300);
    Child<QRadioButton>(*restored, "RB_Choose32bit").setChecked(true);
    restored->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(restored.get()));
    plist document((std::filesystem::path(file)));
    ASSERT_FALSE(document.error()) << document.errorMessage();
    Restore(document.root(), *restored);
    std::vector<std::string> recent, counted;
    document.root().GetList("recent", recent, 0);
    document.root().GetList("counted", counted, 1);
    EXPECT_EQ(recent, (std::vector<std::string> { "a.plist", "b.plist" }));
    EXPECT_EQ(counted, (std::vector<std::string> { "", "one", "two" }));
    test::SaveScreenshot(*restored, "controls_restored");

    EXPECT_EQ(restored->windowTitle(), "Olvander controls");
    EXPECT_EQ(restored->geometry(), stored->geometry());
    auto& one2 = Child<QTreeWidget>(*restored, "ListBox1");
    ASSERT_EQ(one2.topLevelItemCount(), 3);
    EXPECT_EQ(one2.topLevelItem(2)->text(0), "Gamma");
    EXPECT_EQ(one2.selectedItems().value(0), one2.topLevelItem(1));
    auto& three2 = Child<QTreeWidget>(*restored, "LB_Files");
    ASSERT_EQ(three2.topLevelItemCount(), 2);
    // Compares all three cells of the first row with the stored window's list, which is still
    // alive.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(three2.topLevelItem(0)->text(column), three.topLevelItem(0)->text(column));
    EXPECT_EQ(three2.selectedItems().value(0), three2.topLevelItem(1)); // by its first cell
    auto& popup2 = Child<QComboBox>(*restored, "PopupMenu1");
    EXPECT_EQ(popup2.count(), 3);
    EXPECT_EQ(popup2.currentText(), "Large");
    EXPECT_EQ(Child<QPlainTextEdit>(*restored, "EF_Notes").toPlainText(), "first line\nsecond <line> & more");
    EXPECT_EQ(Child<QLineEdit>(*restored, "TF_Name").text(), "MacBookPro5,1");
    EXPECT_EQ(Child<QLabel>(*restored, "ST_Caption").text(), "Kernel: 64-bit");
    EXPECT_TRUE(Child<QCheckBox>(*restored, "CB_Option").isChecked());
    EXPECT_FALSE(Child<QRadioButton>(*restored, "RB_Choose32bit").isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*restored, "RB_Choose64bit").isChecked());
}

} // namespace
} // namespace olv::ui
