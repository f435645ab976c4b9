// Module_Errors.HandleException and win_ReportError: what the user sees of an exception that
// a labelled handler caught, and the mail they can send about it.
#include "app/error_reporting.h"
#include "app/links.h"
#include "app/window_report_error.h"
#include "base/error_handling.h"
#include "base/exceptions.h"
#include "platform/open_url.h"
#include "platform/system_fake.h"
#include "tests/support/message_boxes.h"
#include "tests/support/report_windows.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace olv {
namespace {

using test::ReportedErrors;
using test::ReportWindows;

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override { InstallErrorReporting(system); }
    void TearDown() override
    {
        test::DeleteReportWindows();
        InstallExceptionHandler(nullptr);
    }

    // What a report window for an exception raised in a handler labelled `label` says.
    template <class E> QString ReportedAs(const std::string& label)
    {
        test::DeleteReportWindows();
        RunGuarded(label, [] { throw E(); });
        const QStringList reported = ReportedErrors();
        if (reported.size() != 1)
            return QStringLiteral("<%1 report windows>").arg(reported.size());
        return reported.front();
    }

    platform::FakeSystem system;
    test::MessageBoxes messageBoxes;
    const QStringList& messages = messageBoxes.Texts();
};

TEST_F(ErrorReportTest, TheReportWindowNamesTheClassAndTheHandler)
{
    // Derived classes are named before their bases; a class without a row falls to
    // RuntimeException's; two prefixes run into the label.
    EXPECT_EQ(ReportedAs<NilObjectException>("Window_Main.Determine_EFI"),
        "NilObjectException in Window_Main.Determine_EFI");
    EXPECT_EQ(ReportedAs<RegExSearchPatternException>("RB_Choose.Action"),
        "RegExSearchPatternException in RB_Choose.Action");
    EXPECT_EQ(ReportedAs<RegExException>("RB_Choose.Action"), "RegExException in RB_Choose.Action");
    EXPECT_EQ(ReportedAs<RbScriptAlreadyRunningException>("Window_About.Open"),
        "Unhandled RbScriptAlreadyRunningException error inWindow_About.Open");
    EXPECT_EQ(ReportedAs<RbScriptException>("Window_About.Open"),
        "Unhandled RbScriptException error in Window_About.Open");
    EXPECT_EQ(
        ReportedAs<IOException>("Window_Main.Open"), "Unhandled RuntimeException error in Window_Main.Open");
    EXPECT_EQ(ReportedAs<NoOpenTransportException>("App.Open"),
        "Unhandled NoOpenTransportException error inApp.Open");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ErrorReportTest, AForeignExceptionIsRaisedAgainWithoutAWindow)
{
    EXPECT_THROW(
        RunGuarded("Window_Main.Open", [] { throw std::out_of_range("not ours"); }), std::out_of_range);
    EXPECT_TRUE(ReportWindows().isEmpty());
}

TEST_F(ErrorReportTest, AFailedAllocationIsReportedAsOutOfMemoryException)
{
    EXPECT_NO_THROW(RunGuarded("Window_Main.Determine_EFI", [] { throw std::bad_alloc(); }));
    EXPECT_EQ(ReportedErrors(), QStringList { "OutOfMemoryException in Window_Main.Determine_EFI" });
}

TEST_F(ErrorReportTest, EachErrorOpensItsOwnWindowAndTheHandlerEndsQuietly)
{
    int stepsAfterThrow = 0;
    RunGuarded("Window_Main.Determine_EFI", [&] {
        throw NilObjectException();
        ++stepsAfterThrow;
    });
    RunGuarded("Window_Main.Determine_KernelMode", [] { throw OutOfBoundsException(); });
    EXPECT_EQ(stepsAfterThrow, 0);
    QStringList texts = ReportedErrors();
    texts.sort();
    EXPECT_EQ(texts,
        (QStringList { "NilObjectException in Window_Main.Determine_EFI",
            "OutOfBoundsException in Window_Main.Determine_KernelMode" }));
    for (QWidget* window : ReportWindows())
        EXPECT_FALSE(window->isModal());
}

TEST_F(ErrorReportTest, AWindowThatCannotBeBuiltEndsInAMessageBox)
{
    InstallExceptionHandler([](const std::exception_ptr& error, const std::string& label) {
        return Module_Errors::HandleException(
            error, label, [](const QString&) -> QWidget* { throw OutOfMemoryException(); });
    });
    EXPECT_NO_THROW(RunGuarded("Window_Main.Open", [] { throw NilObjectException(); }));
    EXPECT_EQ(messages, QStringList { "HandleException Error" });
    EXPECT_TRUE(ReportWindows().isEmpty());
}

TEST_F(ErrorReportTest, LayoutColoursAndSizeLimits)
{
    win_ReportError window("NilObjectException in Window_Main.Determine_EFI", system);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Report error");
    EXPECT_EQ(window.size(), QSize(523, 312));
    EXPECT_EQ(window.minimumSize(), QSize(523, 312));
    EXPECT_EQ(window.maximumSize(), QSize(523, 32000));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);

    struct Row {
        const char* name;
        QRect geometry;
    } rows[] = {
        { "ST_Sorry", { 20, 14, 483, 37 } },
        { "ST_ErrorMessage", { 20, 55, 483, 37 } },
        { "TA_Report", { 20, 104, 483, 145 } },
        { "PB_email", { 434, 272, 69, 20 } },
    };
    for (const Row& row : rows)
        EXPECT_EQ(window.findChild<QWidget*>(row.name)->geometry(), row.geometry) << row.name;

    auto* sorry = window.findChild<QLabel*>("ST_Sorry");
    EXPECT_TRUE(sorry->text().startsWith("Sorry, but an error occured."));
    EXPECT_TRUE(sorry->wordWrap());
    auto* message = window.findChild<QLabel*>("ST_ErrorMessage");
    EXPECT_EQ(message->text(), "NilObjectException in Window_Main.Determine_EFI");
    EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_TRUE(message->font().italic());
    auto* email = window.findChild<QPushButton*>("PB_email");
    EXPECT_EQ(email->text(), "email");
    EXPECT_TRUE(email->isDefault());
    EXPECT_TRUE(window.findChild<QTextEdit*>("TA_Report")->toPlainText().isEmpty());
    test::SaveScreenshot(window, "win_ReportError");

    // Taller: the description grows, the button keeps to the bottom right corner, the texts
    // stay where they are.
    window.resize(523, 412);
    EXPECT_EQ(window.findChild<QWidget*>("TA_Report")->geometry(), QRect(20, 104, 483, 245));
    EXPECT_EQ(email->geometry(), QRect(434, 372, 69, 20));
    EXPECT_EQ(message->geometry(), QRect(20, 55, 483, 37));
    test::SaveScreenshot(window, "win_ReportError-taller");
}

std::string Encoded(const std::string& text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

TEST_F(ErrorReportTest, EmailComposesTheReportAndKeepsTheWindowOpen)
{
    win_ReportError window("Unhandled NoOpenTransportException error inApp.Open", system);
    window.show();
    const std::string head
        = "mailto:" + Encoded(links::ErrorReportAddress()) + "?subject=Error%20report%20for%20OLV&body=";
    {
        QTest::mouseClick(window.findChild<QPushButton*>("PB_email"), Qt::LeftButton);
        // Left empty: the message, then four line ends.
        EXPECT_EQ(system.TakeSingleUrl(),
            head + "Unhandled%20NoOpenTransportException%20error%20inApp.Open%0A%0A%0A%0A");
    }
    EXPECT_TRUE(window.isVisible());
    {
        window.findChild<QTextEdit*>("TA_Report")
            ->setPlainText(QString::fromUtf8("Clicked \u00abDonate\u00bb & then?\n#2 100%+"));
        // Return outside the description presses the default button.
        window.findChild<QPushButton*>("PB_email")->setFocus();
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_EQ(system.TakeSingleUrl(),
            head
                + "Unhandled%20NoOpenTransportException%20error%20inApp.Open%0A%0A"
                  "Clicked%20%C2%ABDonate%C2%BB%20%26%20then%3F%0A%232%20100%25%2B%0A%0A");
    }
}

// A description longer than a link can carry (43,000 accented letters are 258,000 encoded
// bytes) still opens a mail: the body is shortened and ends with "…".
TEST_F(ErrorReportTest, AnOverlongDescriptionStillOpensTheMailShortened)
{
    win_ReportError window("NilObjectException in Window_Main.Open", system);
    window.show();
    window.findChild<QTextEdit*>("TA_Report")->setPlainText(QString(43000, QChar(0xE9)));
    QTest::mouseClick(window.findChild<QPushButton*>("PB_email"), Qt::LeftButton);
    const std::string url = system.TakeSingleUrl();
    EXPECT_LE(url.size(), platform::kLongestUrl);
    EXPECT_EQ(url.rfind("mailto:", 0), 0u);
    EXPECT_NE(url.find("NilObjectException%20in%20Window_Main.Open%0A%0A%C3%A9%C3%A9"), std::string::npos);
    EXPECT_EQ(url.substr(url.size() - 15), "%C3%A9%E2%80%A6");
}

TEST_F(ErrorReportTest, ReturnInTheDescriptionStartsANewLine)
{
    win_ReportError window("x", system);
    window.show();
    auto* report = window.findChild<QTextEdit*>("TA_Report");
    report->setFocus();
    QTest::keyClicks(report, "one");
    QTest::keyClick(report, Qt::Key_Return);
    QTest::keyClicks(report, "two");
    EXPECT_EQ(report->toPlainText(), "one\ntwo");
    EXPECT_TRUE(system.OpenedUrls().empty());
}

} // namespace
} // namespace olv
