// Whole runs of the program on a simulated Mac whose model the tables do not know: the sheet at
// start, the feedback request when the main window closes, the mail in the simulated system's
// log of opened URLs, the exit status, and the preference file afterwards.
#include "app/app.h"
#include "app/links.h"
#include "app/notice_hooks.h"
#include "platform/open_url.h"
#include "temporary_home.h"
#include "tests/macsim/simulated_mac.h"
#include "tests/ui/main/open_window.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"
#include "ui/notices/window_ask_to_provide_feedback.h"
#include "ui/notices/window_read_website.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

std::string OpenedUrls(const olv::test::SimulatedMac& mac)
{
    EXPECT_TRUE(olv::platform::WaitForUrlHandOvers(std::chrono::seconds(10)));
    std::ifstream in(mac.root() + "/opened-urls", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WholeRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = olv::Hooks();
        olv::InstallNotices(olv::Hooks());
    }
    void TearDown() override
    {
        olv::Hooks() = saved_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the program to its end; `user` acts once the event loop runs. The exit status.
    int RunProgram(const std::function<void()>& user)
    {
        olv::App app;
        app.SetDefaultWindow([]() -> QWidget& { return Window_Main::Instance(); });
        QTimer::singleShot(0, qApp, user);
        // Should the program not end by itself, this ends it with another status.
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(99); });
        return app.Run();
    }

    olv::test::TemporaryHome home;
    olv::test::SimulatedMac mac { "MacBookPro7,1" };

private:
    olv::NoticeHooks saved_;
};

TEST_F(WholeRunTest, EmailInfoHandsTheMailToTheSystemAndEndsWithStatusZero)
{
    std::string verdict;
    const int status = RunProgram([&] {
        ASSERT_TRUE(olv::test::WaitForInspection(Window_Main::Instance()));
        Window_ReadWebsite* sheet = Window_ReadWebsite::OpenInstance();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->isVisible());
        sheet->CB_Dont_Show_Again->click();
        sheet->PB_Close->click();
        verdict = Window_Main::Instance().Record().ModelSupported;
        Window_Main::Instance().close();
        Window_AskToProvideFeedback* feedback = Window_AskToProvideFeedback::OpenInstance();
        ASSERT_NE(feedback, nullptr);
        feedback->PB_email->click();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(verdict, "unknown model");
    std::string address = olv::links::FeedbackAddress();
    address.replace(address.find('@'), 1, "%40");
    const std::string urls = OpenedUrls(mac);
    EXPECT_EQ(urls.rfind("mailto:" + address
                      + "?subject=Feedback%20for%20unknown%20model&body="
                        "Hi%20Tobrin%2C%20this%20is%20the%20info%20for%20my%20Mac%20model%3A%20%0A%0A"
                        "Mac%20Model%3A%20MacBookPro7%2C1%0A%0A",
                  0),
        0u)
        << urls;
    EXPECT_NE(urls.find("%0A%0ASystem%3A%2010."), std::string::npos)
        << "the simulated system's version" << urls;
    EXPECT_NE(urls.find("%0A%0AGreetings%0A%0A\n"), std::string::npos) << urls;
    EXPECT_EQ(std::count(urls.begin(), urls.end(), '\n'), 1) << "one URL";
    EXPECT_EQ(home.ReadPreferenceFile(), olv::test::PreferenceFileWith("<true/>"));
}

TEST_F(WholeRunTest, ClosingTheFeedbackRequestEndsWithStatusZeroAndSendsNothing)
{
    const int status = RunProgram([&] {
        ASSERT_TRUE(olv::test::WaitForInspection(Window_Main::Instance()));
        Window_Main::Instance().close();
        Window_AskToProvideFeedback* feedback = Window_AskToProvideFeedback::OpenInstance();
        ASSERT_NE(feedback, nullptr);
        feedback->close();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(OpenedUrls(mac), "");
    EXPECT_EQ(home.ReadPreferenceFile(), olv::test::PreferenceFileWith("<false/>"))
        << "the sheet went with the main window; its box was not ticked";
}

} // namespace
