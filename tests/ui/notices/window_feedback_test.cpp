// Window_AskToProvideFeedback: its layout and texts, the feedback mail it hands over, and the
// end of the program, with status 0, on every way out of it; the main window's close decision
// that opens it.
#include "app/app.h"
#include "app/lifecycle.h"
#include "app/links.h"
#include "app/notice_hooks.h"
#include "app/translations.h"
#include "language_override.h"
#include "platform/system_fake.h"
#include "platform/system_host.h"
#include "tab_order.h"
#include "temporary_home.h"
#include "tests/support/label_checks.h"
#include "tests/support/main_window.h"
#include "tests/support/misbehaving_tools.h"
#include "tests/support/quit_requests.h"
#include "tests/support/screenshot.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/translations_folder.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"
#include "ui/notices/window_ask_to_provide_feedback.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

class FeedbackTest : public ::testing::Test {
protected:
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The system, answering Gestalt like Mac OS X 10.6.2, or not at all.
    olv::platform::FakeSystem& System(bool answers)
    {
        system.versions.clear();
        if (answers)
            system.versions = { { "sys1", 10 }, { "sys2", 6 }, { "sys3", 2 } };
        return system;
    }

    olv::test::TemporaryHome home;
    olv::platform::FakeSystem system;
    olv::test::QuitRecorder quits;
    // What the main window found, as it hands it over.
    olv::MachineForFeedback machine { "Macmini9,9", 64, 32 };
};

TEST_F(FeedbackTest, SettingsControlsAndTexts)
{
    Window_AskToProvideFeedback window(System(true), machine);
    window.show();
    EXPECT_EQ(window.objectName(), "Window_AskToProvideFeedback");
    EXPECT_EQ(window.windowTitle(), "Please send feedback");
    EXPECT_EQ(window.size(), QSize(425, 261));
    EXPECT_EQ(window.minimumSize(), QSize(64, 64));
    EXPECT_EQ(window.maximumSize(), QSize(32000, 32000));
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    EXPECT_TRUE(window.isWindow());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    QLabel* heading = window.ST_WarningShort;
    EXPECT_TRUE(olv::test::LooksLike(heading,
        { QRect(0, 20, 425, 37), "Unknown Status", 24, true, QColor(0x00, 0x40, 0x80), Qt::AlignHCenter }));

    QLabel* text = window.ST_WarningLong;
    EXPECT_TRUE(olv::test::LooksLike(text,
        { QRect(20, 71, 385, 127),
            "The capabilities of your Mac model \nare not yet known to this app \n"
            "(though there might be a newer version)\n\nWould you please provide feedback\n"
            "if you are using the latest version?",
            16, false, QColor(0x00, 0x00, 0x00), Qt::AlignHCenter }));

    EXPECT_EQ(window.PB_Close->geometry(), QRect(20, 219, 100, 22));
    EXPECT_EQ(window.PB_Close->text(), "Close");
    EXPECT_FALSE(window.PB_Close->isDefault());
    EXPECT_EQ(window.PB_email->geometry(), QRect(305, 219, 100, 22));
    EXPECT_EQ(window.PB_email->text(), "Email Info");
    EXPECT_TRUE(window.PB_email->isDefault());
    EXPECT_EQ(olv::test::NextInTabOrder(window.PB_Close), window.PB_email);

    for (const QLabel* label : { heading, text })
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << label->objectName().toStdString();
    window.resize(600, 300);
    EXPECT_EQ(heading->geometry(), QRect(0, 20, 600, 37));
    EXPECT_EQ(text->geometry(), QRect(20, 71, 560, 127));
    EXPECT_EQ(window.PB_email->geometry(), QRect(305, 219, 100, 22));
    window.resize(425, 261);
    olv::test::SaveScreenshot(window, "Window_AskToProvideFeedback");
    EXPECT_TRUE(quits.Statuses().empty()) << "opening it ends nothing";
}

TEST_F(FeedbackTest, EmailHandsOverTheEncodedMailThenQuits)
{
    const std::string encodedAddress = [] {
        std::string a = olv::links::FeedbackAddress();
        return a.replace(a.find('@'), 1, "%40");
    }();
    const std::string subject = "?subject=Feedback%20for%20unknown%20model&body=";
    const struct {
        const char* language;
        bool gestaltAnswers;
        std::string body;
    } rows[] = {
        { "English", true,
            "Hi%20Tobrin%2C%20this%20is%20the%20info%20for%20my%20Mac%20model%3A%20%0A%0A"
            "Mac%20Model%3A%20Macmini9%2C9%0A%0A"
            "System%3A%2010.6.2%0A%0A"
            "64-bit%20kernel%20boot%20mode%3A%2064%0A%0A"
            "64-bit%20kernel%20status%3A%2032%0A%0A"
            "EFI%20has%20been%20modified%3A%20YES%20%2F%20NO%20%0A%0A"
            "Greetings%0A%0A" },
        { "German", true,
            "Hi%20Tobrin%2C%20dies%20ist%20die%20Info%3A%20%0A%0A"
            "Mac%20Modell%3A%20Macmini9%2C9%0A%0A"
            "System%3A%2010.6.2%0A%0A"
            "64-bit%20Kernel%20boot%20Modus%3A%2064%0A%0A"
            "64-bit%20Kernel%20Status%3A%2032%0A%0A"
            "EFI%20wurde%20modifiziert%3A%20YES%20%2F%20NO%3F%0A%0A"
            "MfG%0A%0A" },
        { "Fran\u00e7ais", false,
            "Hi%20Tobrin%2C%20this%20is%20the%20info%20for%20my%20Mac%20model%3A%20%0A%0A"
            "Mac%20Model%3A%20Macmini9%2C9%0A%0A"
            "System%3A%200.0.0%0A%0A"
            "64-bit%20kernel%20boot%20mode%3A%2064%0A%0A"
            "64-bit%20kernel%20status%3A%2032%0A%0A"
            "EFI%20has%20been%20modified%3A%20YES%20%2F%20NO%3F%0A%0A"
            "Greetings%0A%0A" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        quits.Clear();
        olv::test::LanguageOverride language(QString::fromUtf8(row.language));
        Window_AskToProvideFeedback window(System(row.gestaltAnswers), machine);
        window.show();
        QTest::mouseClick(window.PB_email, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !quits.Statuses().empty(); }, 30000));
        EXPECT_EQ(system.TakeSingleUrl(), "mailto:" + encodedAddress + subject + row.body);
        EXPECT_EQ(quits.Statuses(), std::vector<int> { 0 });
    }
}

TEST_F(FeedbackTest, AModelWithSpecialCharactersReachesTheMailUnchanged)
{
    machine.macModel = "Mac&Book?=#%+ \u00e9";
    Window_AskToProvideFeedback window(System(true), machine);
    window.show();
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !quits.Statuses().empty(); }, 30000));
    const std::string url = system.TakeSingleUrl();
    EXPECT_NE(url.find("Mac%20Model%3A%20Mac%26Book%3F%3D%23%25%2B%20%C3%A9%0A%0A"), std::string::npos)
        << url;
    EXPECT_EQ(quits.Statuses(), std::vector<int> { 0 }) << "Return presses Email Info";
}

TEST_F(FeedbackTest, EveryOtherWayOutQuitsWithStatusZeroAndSendsNothing)
{
    const struct {
        const char* way;
        std::function<void(Window_AskToProvideFeedback&)> leave;
    } ways[] = {
        { "Close button",
            [](Window_AskToProvideFeedback& w) { QTest::mouseClick(w.PB_Close, Qt::LeftButton); } },
        { "close box", [](Window_AskToProvideFeedback& w) { w.close(); } },
        { "Escape", [](Window_AskToProvideFeedback& w) { QTest::keyClick(&w, Qt::Key_Escape); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        quits.Clear();
        Window_AskToProvideFeedback window(System(true), machine);
        window.show();
        way.leave(window);
        EXPECT_EQ(quits.Statuses(), std::vector<int> { 0 });
        EXPECT_TRUE(system.OpenedUrls().empty());
    }
}

TEST_F(FeedbackTest, AVersionToolThatHangsNeitherFreezesTheWindowNorOutlivesIt)
{
    const std::string marker = olv::test::RunMarker();
    olv::test::SimulatedMac mac("MacBookPro5,1");
    olv::test::MisbehavingTools tools({ { "sw_vers", "exec sleep 1" + marker + "\n" } });
    olv::platform::HostSystem host;
    auto window = std::make_unique<Window_AskToProvideFeedback>(host, machine);
    window->show();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window->PB_email, Qt::LeftButton);
    EXPECT_LT(clock.elapsed(), 1000) << "the click waited for the tool";
    ASSERT_TRUE(QTest::qWaitFor([&] { return olv::test::ProcessesWith(marker) > 0; }, 10000));
    clock.restart();
    window->repaint();
    QCoreApplication::processEvents();
    EXPECT_LT(clock.elapsed(), 1000) << "the window froze";
    EXPECT_FALSE(window->PB_email->isEnabled()) << "one mail";
    window.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return olv::test::ProcessesWith(marker) == 0; }, 5000));
    EXPECT_TRUE(quits.Statuses().empty()) << "nothing was sent";
}

// The real event loop ends with the status the window gives it.
TEST_F(FeedbackTest, TheEventLoopEndsWithStatusZero)
{
    const struct {
        const char* way;
        std::function<void(Window_AskToProvideFeedback&)> leave;
    } ways[] = {
        { "Email Info", [](Window_AskToProvideFeedback& w) { w.PB_email->click(); } },
        { "Close button", [](Window_AskToProvideFeedback& w) { w.PB_Close->click(); } },
        { "close box", [](Window_AskToProvideFeedback& w) { w.close(); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Window_AskToProvideFeedback window(System(true), machine);
        window.show();
        QTimer::singleShot(0, &window, [&] { way.leave(window); });
        // Should the window not end the loop, this ends it with another status.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
        EXPECT_EQ(QApplication::exec(), 0);
    }
}

// Closing the main window asks for feedback for a model the tables do not know, and for one
// "capable but not supported" that runs the 64-bit kernel; otherwise the program quits.
TEST_F(FeedbackTest, TheMainWindowsCloseDecision)
{
    olv::NoticeHooks saved = olv::Hooks();
    olv::InstallNotices(olv::Hooks(), system);
    const struct {
        const char* verdict;
        int kernelMode;
        bool asks;
    } rows[] = {
        { "unknown model", 32, true },
        { "unknown model", 64, true },
        { "capable but not supported", 64, true },
        { "capable but not supported", 32, false },
        { "capable", 64, false },
        { "default", 32, false },
        { "not supported", 32, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.verdict << ", " << row.kernelMode);
        quits.Clear();
        auto* main = new Window_Main(system, olv::test::AsAMac()); // not opened: no probe runs
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->Record().KernelMode = row.kernelMode;
        main->Record().ModelSupported = row.verdict;
        main->show();
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<Window_AskToProvideFeedback> feedback = Window_AskToProvideFeedback::OpenInstance();
        if (row.asks) {
            ASSERT_FALSE(feedback.isNull());
            EXPECT_TRUE(feedback->isVisible());
            EXPECT_TRUE(quits.Statuses().empty()) << "the program goes on with the feedback window";
            feedback->close();
            EXPECT_EQ(quits.Statuses(), std::vector<int> { 0 });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(feedback.isNull());
        } else {
            EXPECT_TRUE(feedback.isNull());
            EXPECT_EQ(quits.Statuses(), std::vector<int> { 0 });
        }
    }
    olv::Hooks() = saved;
}

TEST_F(FeedbackTest, InGerman)
{
    olv::Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    Window_AskToProvideFeedback window(System(true), machine);
    window.show();
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Bitte um R\u00fcckmeldung"));
    EXPECT_EQ(window.ST_WarningShort->text(), "Unbekannter Status");
    EXPECT_EQ(window.ST_WarningLong->text().count('\n'), 5);
    EXPECT_EQ(window.PB_email->text(), "Info mailen");
    EXPECT_EQ(window.PB_Close->text(), QString::fromUtf8("Schlie\u00dfen"));
    for (const QLabel* label : { window.ST_WarningShort, window.ST_WarningLong })
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << label->objectName().toStdString();
    for (const QPushButton* button : { window.PB_Close, window.PB_email })
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->objectName().toStdString();
    olv::test::SaveScreenshot(window, "Window_AskToProvideFeedback-German");
}

} // namespace
