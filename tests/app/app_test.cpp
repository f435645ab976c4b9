// App and MenuBar1: the menus as the user sees them, the menu commands, the start and end of
// the run.
#include "app/app.h"
#include "app/error_reporting.h"
#include "app/lifecycle.h"
#include "app/links.h"
#include "app/menu_bar.h"
#include "app/message_box.h"
#include "app/notice_hooks.h"
#include "base/error_handling.h"
#include "base/exceptions.h"
#include "probe/record.h"
#include "tests/support/screenshot.h"
#include "url_recorder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace olv {
namespace {

struct ItemRow {
    const char* menu;
    const char* name;
    const char* text;
    QKeySequence shortcut;
    QAction::MenuRole role;
};

TEST(MenuBar1, MenusItemsTextsShortcutsAndRolesInOrder)
{
    MenuBar1& bar = MenuBar1::Instance();
    const QList<QMenu*> menus = bar.Menus();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->objectName(), "FileMenu");
    EXPECT_EQ(menus[0]->title(), "&File");
    EXPECT_EQ(menus[1]->objectName(), "InfoMenu");
    EXPECT_EQ(menus[1]->title(), "Help");
    EXPECT_EQ(menus[2]->objectName(), "WindowMenu");
    EXPECT_EQ(menus[2]->title(), "Window");

    const ItemRow rows[] = {
        { "FileMenu", "FileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole },
        { "FileMenu", "About", "About Olvander", QKeySequence(), QAction::AboutRole },
        { "FileMenu", "FileClose", "Close Window", QKeySequence(Qt::CTRL | Qt::Key_W),
            QAction::TextHeuristicRole },
        { "InfoMenu", "InfoWebsite", "Online Info", QKeySequence(), QAction::TextHeuristicRole },
        { "InfoMenu", "InfoContactDeveloper", "Contact Developer", QKeySequence(),
            QAction::TextHeuristicRole },
        { "InfoMenu", "InfoGotoQuillon", "Mehr \u00fcber Quillon erfahren", QKeySequence(),
            QAction::TextHeuristicRole },
        { "WindowMenu", "Menu_Minimize", "Minimize", QKeySequence(Qt::CTRL | Qt::Key_M),
            QAction::TextHeuristicRole },
    };
    QStringList expectedOrder[3];
    for (const ItemRow& row : rows) {
        SCOPED_TRACE(row.name);
        QAction* item = bar.Item(row.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(item->shortcut(), row.shortcut);
        EXPECT_EQ(item->menuRole(), row.role);
        EXPECT_TRUE(item->isEnabled());
        for (int m = 0; m < 3; ++m) {
            if (menus[m]->objectName() == row.menu)
                expectedOrder[m] << row.name;
        }
    }
    for (int m = 0; m < 3; ++m) {
        QStringList actual;
        for (QAction* item : menus[m]->actions())
            actual << item->objectName();
        EXPECT_EQ(actual, expectedOrder[m]);
    }
    EXPECT_EQ(bar.Item("NoSuchItem"), nullptr);
}

TEST(App, EnablesItsItemsBeforeAMenuOpens)
{
    App app;
    MenuBar1& bar = MenuBar1::Instance();
    const char* enabledByApp[]
        = { "FileQuit", "FileClose", "InfoMenu", "InfoContactDeveloper", "InfoGotoQuillon" };
    for (const char* name : enabledByApp)
        bar.Item(name)->setEnabled(false);
    emit bar.Menus()[1]->aboutToShow();
    for (const char* name : enabledByApp)
        EXPECT_TRUE(bar.Item(name)->isEnabled()) << name;
}

TEST(App, WebPagesAndMailsOfTheHelpMenu)
{
    App app;
    MenuBar1& bar = MenuBar1::Instance();
    struct Row {
        const char* item;
        std::string url;
    } rows[] = {
        { "InfoWebsite", links::AuthorSite() + "/English/Programs/OLV/OLV.html" },
        // One fixed text: the blank stays a blank and the address is not encoded.
        { "InfoContactDeveloper", "mailto:" + links::ContactAddress() + "?Subject=Olvander&Body=Hi Tobrin," },
        { "InfoGotoQuillon", links::DevelopmentToolPage() },
    };
    for (const Row& row : rows) {
        test::UrlRecorder recorder;
        bar.Item(row.item)->trigger();
        EXPECT_EQ(recorder.Single(), row.url) << row.item;
    }
}

TEST(App, AboutOpensTheAboutWindowThroughItsHook)
{
    App app;
    int shown = 0;
    Hooks().showAbout = [&] { ++shown; };
    MenuBar1::Instance().Item("About")->trigger();
    Hooks().showAbout = nullptr;
    EXPECT_EQ(shown, 1);
}

// A window without a bar of its own still answers Command-W and Command-M, as every window
// does under the Mac's application-wide menu bar.
TEST(App, CloseAndMinimiseActOnTheFrontmostWindow)
{
    App app;
    QWidget back;
    back.setWindowTitle("back");
    back.show();
    QWidget front;
    front.setWindowTitle("front");
    front.resize(200, 100);
    front.show();
    front.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));

    QTest::keyClick(&front, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(front.isMinimized());
    EXPECT_FALSE(back.isMinimized());

    front.showNormal();
    front.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
    QTest::keyClick(&front, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(front.isVisible());
    EXPECT_TRUE(back.isVisible());
}

TEST(App, QuitClosesEveryWindowThenQuits)
{
    App app;
    std::vector<int> quits;
    SetQuitHookForTests([&](int status) { quits.push_back(status); });
    QWidget window;
    window.show();
    MenuBar1::Instance().Item("FileQuit")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(IsQuitting());
    EXPECT_EQ(quits, std::vector<int> { 0 });
    SetQuitting(false);
    SetQuitHookForTests(nullptr);
}

TEST(App, OpenLoadsThePreferenceAndCloseSavesIt)
{
    App app;
    GlobalProperties::ResetRecord();
    std::vector<std::string> steps;
    Hooks().loadPreference = [&] {
        steps.push_back("load");
        GlobalProperties::DontShowWarningToReadWebsite = true;
    };
    Hooks().savePreference = [&] { steps.push_back("save"); };
    app.Event_Open();
    app.Event_Close();
    Hooks().loadPreference = nullptr;
    Hooks().savePreference = nullptr;
    EXPECT_EQ(steps, (std::vector<std::string> { "load", "save" }));
    EXPECT_TRUE(GlobalProperties::DontShowWarningToReadWebsite);
    GlobalProperties::ResetRecord();
}

QList<QWidget*> ReportWindows()
{
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "win_ReportError" && window->isVisible())
            found << window;
    }
    return found;
}

// A preference that cannot be read is reported under "App.Open"; the warning setting stays
// false, so the read-website warning will show. The prefix without a final space runs into
// the label.
TEST(App, OpenReportsAFailingPreferenceUnderItsLabel)
{
    InstallErrorReporting();
    App app;
    GlobalProperties::ResetRecord();
    Hooks().loadPreference = [] { throw NoOpenTransportException(); };
    app.Event_Open();
    Hooks().loadPreference = nullptr;
    const QList<QWidget*> reports = ReportWindows();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]->findChild<QLabel*>("ST_ErrorMessage")->text(),
        "Unhandled NoOpenTransportException error inApp.Open");
    EXPECT_FALSE(GlobalProperties::DontShowWarningToReadWebsite);
    test::SaveScreenshot(*reports[0], "win_ReportError-App.Open");
    reports[0]->close();
    InstallExceptionHandler(nullptr);
}

// Before the event loop runs, App stands in for it: the class is named and the run ends with
// status 1 instead of the process aborting.
TEST(App, AnExceptionThatNoHandlerTakesAtStartEndsTheRun)
{
    App app;
    QStringList messages;
    SetMessageHookForTests([&](const QString& text) { messages << text; });
    SetQuitHookForTests([](int) {});
    app.SetDefaultWindow([]() -> QWidget& { throw std::length_error("no window"); });
    EXPECT_EQ(app.Run(), 1);
    SetMessageHookForTests(nullptr);
    SetQuitHookForTests(nullptr);
    SetQuitting(false);
    EXPECT_EQ(messages,
        QStringList {
            "An exception of class std::length_error was not handled. The application must shut down." });
}

} // namespace
} // namespace olv
