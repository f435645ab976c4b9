// App and MenuBar1: the menus as the user sees them, the menu commands, the start and end of
// the run.
#include "app/app.h"
#include "app/error_reporting.h"
#include "app/lifecycle.h"
#include "app/links.h"
#include "app/menu_bar.h"
#include "app/notice_hooks.h"
#include "base/error_handling.h"
#include "base/exceptions.h"
#include "platform/system_fake.h"
#include "probe/record.h"
#include "tests/support/message_boxes.h"
#include "tests/support/quit_requests.h"
#include "tests/support/report_windows.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

#include <stdexcept>

namespace olv {
namespace {

struct ItemRow {
    MenuItem item;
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
        { MenuItem::FileQuit, "FileMenu", "FileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q),
            QAction::QuitRole },
        { MenuItem::About, "FileMenu", "About", "About Olvander", QKeySequence(), QAction::AboutRole },
        { MenuItem::FileClose, "FileMenu", "FileClose", "Close Window", QKeySequence(Qt::CTRL | Qt::Key_W),
            QAction::TextHeuristicRole },
        { MenuItem::InfoWebsite, "InfoMenu", "InfoWebsite", "Online Info", QKeySequence(),
            QAction::TextHeuristicRole },
        { MenuItem::InfoContactDeveloper, "InfoMenu", "InfoContactDeveloper", "Contact Developer",
            QKeySequence(), QAction::TextHeuristicRole },
        { MenuItem::InfoGotoQuillon, "InfoMenu", "InfoGotoQuillon", "Mehr \u00fcber Quillon erfahren",
            QKeySequence(), QAction::TextHeuristicRole },
        { MenuItem::Menu_Minimize, "WindowMenu", "Menu_Minimize", "Minimize",
            QKeySequence(Qt::CTRL | Qt::Key_M), QAction::TextHeuristicRole },
    };
    QStringList expectedOrder[3];
    for (const ItemRow& row : rows) {
        SCOPED_TRACE(row.name);
        QAction* item = bar.Item(row.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->objectName(), row.name);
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
    // A menu's own entry is its item too.
    EXPECT_EQ(bar.Item(MenuItem::InfoMenu), menus[1]->menuAction());
    EXPECT_EQ(bar.Item(MenuItem::InfoMenu)->objectName(), "InfoMenu");
}

TEST(App, EnablesItsItemsBeforeAMenuOpens)
{
    platform::FakeSystem system;
    App app(system);
    MenuBar1& bar = MenuBar1::Instance();
    const MenuItem enabledByApp[] = { MenuItem::FileQuit, MenuItem::FileClose, MenuItem::InfoMenu,
        MenuItem::InfoContactDeveloper, MenuItem::InfoGotoQuillon };
    for (MenuItem item : enabledByApp)
        bar.Item(item)->setEnabled(false);
    emit bar.Menus()[1]->aboutToShow();
    for (MenuItem item : enabledByApp)
        EXPECT_TRUE(bar.Item(item)->isEnabled()) << bar.Item(item)->objectName().toStdString();
}

TEST(App, TheContactMailIsAValidUrlWithEveryValueEncoded)
{
    const std::string mail = links::ContactDeveloperMail();
    const QUrl url(QString::fromStdString(mail), QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path().toStdString(), links::ContactAddress());
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded), "Olvander");
    EXPECT_EQ(query.queryItemValue("Body", QUrl::FullyDecoded), "Hi Tobrin,");
    // Nothing a URL may not carry as it stands.
    for (char c : mail)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))
            || std::string_view(":@.?=&%-_~+").find(c) != std::string_view::npos)
            << "'" << c << "' in " << mail;
}

TEST(App, WebPagesAndMailsOfTheHelpMenu)
{
    platform::FakeSystem system;
    App app(system);
    MenuBar1& bar = MenuBar1::Instance();
    struct Row {
        MenuItem item;
        std::string url;
    } rows[] = {
        { MenuItem::InfoWebsite, links::AuthorSite() + "/English/Programs/OLV/OLV.html" },
        { MenuItem::InfoContactDeveloper,
            "mailto:" + links::ContactAddress() + "?Subject=Olvander&Body=Hi%20Tobrin%2C" },
        { MenuItem::InfoGotoQuillon, links::DevelopmentToolPage() },
    };
    for (const Row& row : rows) {
        bar.Item(row.item)->trigger();
        EXPECT_EQ(system.TakeSingleUrl(), row.url) << bar.Item(row.item)->objectName().toStdString();
    }
}

TEST(App, AboutOpensTheAboutWindowThroughItsHook)
{
    platform::FakeSystem system;
    App app(system);
    int shown = 0;
    Hooks().showAbout = [&] { ++shown; };
    MenuBar1::Instance().Item(MenuItem::About)->trigger();
    Hooks().showAbout = nullptr;
    EXPECT_EQ(shown, 1);
}

// A window without a bar of its own still answers Command-W and Command-M, as every window
// does under the Mac's application-wide menu bar.
TEST(App, CloseAndMinimiseActOnTheFrontmostWindow)
{
    platform::FakeSystem system;
    App app(system);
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
    platform::FakeSystem system;
    App app(system);
    test::QuitRecorder quits;
    QWidget window;
    window.show();
    MenuBar1::Instance().Item(MenuItem::FileQuit)->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(IsQuitting());
    EXPECT_EQ(quits.Statuses(), std::vector<int> { 0 });
}

// Outside the event loop there is none to leave: the request is told of, and a modal loop that
// runs later is not ended by it. Within the loop it ends the loop with its status.
TEST(Quit, EndsTheEventLoopItRunsInAndNothingOutsideIt)
{
    test::QuitRecorder quits;
    Quit(3);
    EXPECT_EQ(quits.Statuses(), std::vector<int> { 3 });
    {
        QEventLoop modal;
        QTimer::singleShot(20, &modal, [&modal] { modal.exit(7); });
        EXPECT_EQ(modal.exec(), 7);
    }
    QObject guard;
    QTimer::singleShot(0, &guard, [] { Quit(5); });
    // Should the loop not end, this ends it with another status.
    QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 5);
    EXPECT_EQ(quits.Statuses(), (std::vector<int> { 3, 5 }));
}

TEST(App, OpenLoadsThePreferenceAndCloseSavesIt)
{
    platform::FakeSystem system;
    App app(system);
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

// A preference that cannot be read is reported under "App.Open"; the warning setting stays
// false, so the read-website warning will show. The prefix without a final space runs into
// the label.
TEST(App, OpenReportsAFailingPreferenceUnderItsLabel)
{
    platform::FakeSystem system;
    InstallErrorReporting(system);
    App app(system);
    GlobalProperties::ResetRecord();
    Hooks().loadPreference = [] { throw NoOpenTransportException(); };
    app.Event_Open();
    Hooks().loadPreference = nullptr;
    const QList<QWidget*> reports = test::ReportWindows();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(test::ReportedErrors(), QStringList { "Unhandled NoOpenTransportException error inApp.Open" });
    EXPECT_FALSE(GlobalProperties::DontShowWarningToReadWebsite);
    test::SaveScreenshot(*reports[0], "win_ReportError-App.Open");
    reports[0]->close();
    InstallExceptionHandler(nullptr);
}

// Before the event loop runs, App stands in for it: the class is named and the run ends with
// status 1 instead of the process aborting.
TEST(App, AnExceptionThatNoHandlerTakesAtStartEndsTheRun)
{
    platform::FakeSystem system;
    App app(system);
    test::MessageBoxes messages;
    test::QuitRecorder quits;
    app.SetDefaultWindow([]() -> QWidget& { throw std::length_error("no window"); });
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(quits.Statuses(), std::vector<int> { 1 });
    EXPECT_EQ(messages.Texts(),
        QStringList {
            "An exception of class std::length_error was not handled. The application must shut down." });
}

} // namespace
} // namespace olv
