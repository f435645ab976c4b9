// What the program opens on its own comes before the window the person works in: a link that no
// browser takes (no xdg-open, or one that fails) shows the address to copy, one that is taken
// shows nothing; an error report opens in front of the main window and its sheet.
#include "app/error_reporting.h"
#include "app/links.h"
#include "app/unopened_links.h"
#include "base/error_handling.h"
#include "base/exceptions.h"
#include "platform/open_url.h"
#include "platform/system_fake.h"
#include "platform/system_host.h"
#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/report_windows.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_folder.h"
#include "ui/main/window_main.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

QMessageBox* OpenNotice()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "UnopenedLinkNotice" && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    }
    return nullptr;
}

// A folder for PATH holding an xdg-open of `script`, or none at all.
std::string ToolsFolder(const olv::test::TempFolder& folder, const char* script)
{
    if (script) {
        const std::filesystem::path tool = folder.path() / "xdg-open";
        olv::test::WriteFile(tool, std::string("#!/bin/sh\n") + script);
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    }
    return folder.path().string();
}

TEST(UnopenedLink, TheDonationPageIsShownToCopyWhenNoBrowserTookIt)
{
    const struct {
        const char* what;
        const char* xdgOpen; // nothing: none on PATH
        const char* screenshot; // nothing: the link is taken and no notice shows
    } cases[] = {
        { "no xdg-open", nullptr, "UnopenedLinkNotice-no-xdg-open" },
        { "an xdg-open that fails", "exit 3\n", "UnopenedLinkNotice-xdg-open-fails" },
        { "an xdg-open that takes it", "exit 0\n", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        olv::test::TempFolder tools;
        olv::test::ScopedVariable path("PATH", ToolsFolder(tools, c.xdgOpen));
        olv::platform::HostSystem host;
        olv::UnopenedLinkNotices system(host);
        Window_Main::Probing probing;
        probing.source = olv::FindingsSource::ThisMachine;
        Window_Main window(system, probing);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.PushButton1, Qt::LeftButton);

        if (!c.screenshot) {
            ASSERT_TRUE(olv::platform::WaitForUrlHandOvers(std::chrono::seconds(20)));
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(OpenNotice(), nullptr);
            continue;
        }
        QMessageBox* notice = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (notice = OpenNotice()) != nullptr; }, 20000));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->informativeText().toStdString(), olv::links::DonationPage());
        EXPECT_TRUE(notice->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_TRUE(notice->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        EXPECT_TRUE(notice->text().startsWith("No browser or mail program took this address."));
        EXPECT_EQ(notice->windowHandle()->transientParent(), window.windowHandle())
            << "in front of the window";
        olv::test::SaveScreenshot(*notice, c.screenshot);
        QTest::mouseClick(notice->button(QMessageBox::Ok), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([] { return OpenNotice() == nullptr; }, 5000));
    }
}

TEST(UnopenedLink, ALongMailLinkIsShownInPartAndWholeInTheDetails)
{
    const std::string url = "mailto:errors@example.org?subject=Report&body=" + std::string(5000, 'x');
    olv::ShowUnopenedLink(url, "xdg-open ended with status 4");
    QMessageBox* notice = OpenNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->detailedText().toStdString(), url);
    EXPECT_LT(notice->informativeText().size(), 400);
    EXPECT_TRUE(url.rfind(notice->informativeText().chopped(1).toStdString(), 0) == 0);
    EXPECT_LT(notice->sizeHint().height(), 600) << "the notice fits on a screen";
    notice->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenNotice() == nullptr; }, 5000));
}

TEST(ErrorReport, OpensInFrontOfTheMainWindowAndItsSheet)
{
    olv::platform::FakeSystem system;
    olv::InstallErrorReporting(system);
    Window_Main window(system);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A sheet, as the read-website warning is one.
    QDialog sheet(&window, Qt::Sheet);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.resize(300, 120);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));

    olv::RunGuarded("Window_Main.Test", [] { throw olv::NilObjectException("in front?"); });
    const QList<QWidget*> reports = olv::test::ReportWindows();
    ASSERT_EQ(reports.size(), 1);
    QWidget* report = reports.first();
    EXPECT_EQ(report->objectName(), "win_ReportError");
    EXPECT_TRUE(QTest::qWaitForWindowActive(report)) << "the report is the active window";
    EXPECT_EQ(report->windowHandle()->transientParent(), sheet.windowHandle())
        << "above the sheet, and so not blocked by it";
    EXPECT_TRUE(sheet.isVisible());
    olv::InstallExceptionHandler(nullptr);
    olv::test::DeleteReportWindows();
}

} // namespace
