// The Qt adapters' own behaviour: what Qt does differently from the controls the library
// expects (a menu that selects its first item, a radio group that will not uncheck), columns
// cut to the list box, and the clipboard.
#include "olvander/plist/plist.h"
#include "platform/clipboard.h"
#include "tests/support/screenshot.h"
#include "ui/controls/qt_clipboard.h"
#include "ui/controls/qt_list_box_control.h"
#include "ui/controls/qt_popup_control.h"
#include "ui/controls/qt_simple_controls.h"
#include "ui/controls/qt_window_control.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace olv::ui {
namespace {

// A click on the indicator toggles the button, wherever the layout has stretched it.
QPoint IndicatorOf(const QWidget& button)
{
    return QPoint(button.height() / 2, button.height() / 2);
}

TEST(QtAdapters, MenusListsAndRadioButtonsRestoreExactlyWhatWasStored)
{
    QWidget window;
    window.setWindowTitle("Adapters");
    auto* layout = new QVBoxLayout(&window);
    auto* menu = new QComboBox;
    menu->setObjectName("PopupMenu1");
    auto* list = new QTreeWidget;
    list->setObjectName("LB_Files");
    list->setHeaderLabels({ "File", "Size" });
    auto* r32 = new QRadioButton("32");
    r32->setObjectName("RB_Choose32bit");
    auto* r64 = new QRadioButton("64");
    r64->setObjectName("RB_Choose64bit");
    for (QWidget* w : std::initializer_list<QWidget*> { menu, list, r32, r64 })
        layout->addWidget(w);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    plist document;
    plistDict& root = document.root();

    // Stored without a selection, restored without one: Qt would select the first item added.
    QComboBox source;
    source.setObjectName("PopupMenu1");
    source.addItems({ "Small", "Large" });
    source.setCurrentIndex(-1);
    root.SetPopup(QtPopupControl(source));
    QtPopupControl restoredMenu(*menu);
    root.GetPopup(restoredMenu, true);
    EXPECT_EQ(menu->count(), 2);
    EXPECT_EQ(menu->currentIndex(), -1);

    // Three stored columns fill the two this list box has.
    QTreeWidget wide;
    wide.setObjectName("LB_Files");
    wide.setColumnCount(3);
    new QTreeWidgetItem(&wide, QStringList { "a.plist", "2 KB", "XML" });
    root.SetListbox(QtListBoxControl(wide));
    QtListBoxControl narrow(*list);
    root.GetListbox(narrow, false);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "2 KB");
    EXPECT_EQ(list->columnCount(), 2);
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // A stored "off" reaches the checked button of an exclusive group.
    QTest::mouseClick(r32, Qt::LeftButton, {}, IndicatorOf(*r32));
    ASSERT_TRUE(r32->isChecked());
    root.SetBoolean("RB_Choose32bit", false);
    root.SetBoolean("RB_Choose64bit", true);
    QtCheckableControl off(*r32), on(*r64);
    root.GetRadio(off);
    EXPECT_FALSE(r32->isChecked());
    root.GetRadio(on);
    EXPECT_TRUE(r64->isChecked());
    QTest::mouseClick(r32, Qt::LeftButton, {}, IndicatorOf(*r32)); // still one group afterwards
    EXPECT_FALSE(r64->isChecked());
    test::SaveScreenshot(window, "controls_adapters");
}

TEST(QtAdapters, AWindowWithNothingStoredKeepsItsFrameAndFillsTheNode)
{
    QWidget window;
    window.setWindowTitle("Unstored");
    window.setGeometry(30, 40, 250, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();
    plist document;
    QtWindowControl control(window);
    document.root().GetWindow("w", control);
    EXPECT_EQ(window.geometry(), before);
    EXPECT_EQ(window.windowTitle(), "Unstored");
    plistDict& pos = *document.root().child("w")->child("WindowPos");
    EXPECT_EQ(pos.GetInteger("width"), before.width());
    EXPECT_EQ(pos.GetInteger("left"), before.x());
    test::SaveScreenshot(window, "controls_unstored_window");
}

TEST(QtAdapters, TheDumpsTextGoesToTheSystemClipboardWhole)
{
    QtClipboard clipboard;
    plist document;
    document.root().SetString("key", "value");
    QGuiApplication::clipboard()->setText("old");
    clipboard.SetText(document.Dump());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), document.DumpText());
    clipboard.SetText(clipboard.Text() + document.root().Dump(0));
    EXPECT_EQ(clipboard.Text(), document.DumpText() + "<key>key</key>\r<search/>\r<string>value</string>\r");
}

} // namespace
} // namespace olv::ui
