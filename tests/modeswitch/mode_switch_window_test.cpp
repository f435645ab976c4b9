// The switch end to end: the program's main window, the real shell, and a simulated Mac whose
// pkexec runs the script as root. A new main window plays the program's next start.
#include "app/message_box.h"
#include "app/notice_hooks.h"
#include "modeswitch/mode_script.h"
#include "platform/privileged_fake.h"
#include "platform/shell.h"
#include "plist/plist.h"
#include "probe/record.h"
#include "screenshot.h"
#include "test_support.h"
#include "ui/main/canvas.h"
#include "ui/main/pictures.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"
#include "ui/notices/restart_required_warning.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace fs = std::filesystem;
using olv::platform::RunShell;

constexpr char kReadBoot[] = "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot";

using olv::test::ScopedVariable;

class ModeSwitchWindowTest : public ::testing::Test {
protected:
    ModeSwitchWindowTest()
    {
        GlobalProperties::ResetRecord();
        GlobalProperties::DontShowWarningToReadWebsite = true;
        olv::InstallNotices(olv::Hooks());
        olv::SetMessageHookForTests([this](const QString& text) { messages << text; });
    }
    ~ModeSwitchWindowTest() override
    {
        olv::SetMessageHookForTests(nullptr);
        CloseNotice();
    }

    // The program's main window as it opens at start-up.
    std::unique_ptr<Window_Main> Start()
    {
        auto window = std::make_unique<Window_Main>();
        window->show();
        window->Event_Open();
        return window;
    }
    static QString PictureNamed(const char* fileName) { return olv::pictures::ByFileName(fileName)->name; }
    static bool WaitUntilPollingStops(Window_Main& window)
    {
        return QTest::qWaitFor([&] { return !window.tmPoller->isActive(); }, 30000);
    }
    static void CloseNotice()
    {
        if (Window_RestartRequiredWarning* notice = Window_RestartRequiredWarning::OpenInstance())
            notice->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Authorization(const char* answer)
    {
        olv::plist profile(machine_ / "profile.plist");
        ASSERT_FALSE(profile.error()) << profile.errorMessage();
        profile.root().SetString("Authorization", answer);
        profile.Save();
    }
    fs::path Script() const { return home_.Path() / ".tempscript.sh"; }

    olv::test::TempFolder home_ { "home folder with 'quotes' and $(blanks)" };
    olv::test::TempFolder state_;
    fs::path machine_ = state_.Path() / "machine";
    ScopedVariable homeVariable_ { "HOME", home_.Path().string() };
    ScopedVariable path_ { "PATH",
        std::string(std::getenv("OLV_BINARY_DIR")) + "/macsim/bin:" + std::getenv("PATH") };
    ScopedVariable root_ { "MACSIM_ROOT", machine_.string() };
    ScopedVariable profile_ { "MACSIM_PROFILE", "MacBookPro5,1" };
    QStringList messages;
};

TEST_F(ModeSwitchWindowTest, SwitchingTo64BitAndBackAsAcrossRestarts)
{
    std::unique_ptr<Window_Main> window = Start();
    ASSERT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 32bit.png"));
    ASSERT_TRUE(window->RB_Choose[0]->isChecked());
    EXPECT_FALSE(window->tmPoller->isActive());

    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    EXPECT_TRUE(window->tmPoller->isActive()) << "switched on for the run";
    EXPECT_EQ(window->Record().ActiveRadioButton, 1);
    Window_RestartRequiredWarning* notice = Window_RestartRequiredWarning::OpenInstance();
    ASSERT_NE(notice, nullptr) << "the restart notice follows the start of the run";
    EXPECT_TRUE(notice->isVisible());
    olv::test::SaveScreenshot(*notice, "ModeSwitch_RestartRequired");

    ASSERT_TRUE(WaitUntilPollingStops(*window)) << "the run's end switches the timer off";
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script()))) << "no script is left behind";
    EXPECT_NE(RunShell(kReadBoot).find("\"Kernel Flags\" = \"arch=x86_64\";"), std::string::npos);
    EXPECT_NE(RunShell("nvram -p").find("boot-args\tarch=x86_64\n"), std::string::npos);
    // The picture tells what was configured when the window opened, until the next start.
    EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 32bit.png"));
    QTest::mouseClick(notice->PB_Ok, Qt::LeftButton);
    CloseNotice();
    window.reset();

    window = Start();
    EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 64bit.png"));
    EXPECT_TRUE(window->RB_Choose[1]->isChecked());
    EXPECT_EQ(window->Record().ActiveRadioButton, 1);
    olv::test::SaveScreenshot(*window, "ModeSwitch_MainWindowAfterSwitch");

    QTest::mouseClick(window->RB_Choose[0], Qt::LeftButton);
    ASSERT_TRUE(WaitUntilPollingStops(*window));
    CloseNotice();
    window.reset();

    window = Start();
    EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 32bit.png"));
    EXPECT_TRUE(window->RB_Choose[0]->isChecked());
    EXPECT_NE(RunShell("nvram -p").find("boot-args\tarch=i386\n"), std::string::npos);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(ModeSwitchWindowTest, CancelAndDenyLeaveTheConfigurationUnchanged)
{
    for (const char* answer : { "cancel", "deny" }) {
        SCOPED_TRACE(answer);
        std::unique_ptr<Window_Main> window = Start();
        Authorization(answer);
        const std::string before = RunShell(kReadBoot) + RunShell("nvram -p");

        QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
        EXPECT_TRUE(window->RB_Choose[0]->isChecked()) << "the selection jumps back";
        EXPECT_FALSE(window->RB_Choose[1]->isChecked());
        EXPECT_EQ(window->Record().ActiveRadioButton, 0);
        EXPECT_TRUE(window->Record().ShowWarningRestartRequired);
        EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);
        EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
        EXPECT_EQ(RunShell(kReadBoot) + RunShell("nvram -p"), before);
        EXPECT_EQ(window->authSh.ErrorNumber(),
            std::string(answer) == "cancel" ? 0 : olv::platform::kAuthorizationDenied);
        EXPECT_TRUE(messages.isEmpty());
        window.reset();
        window = Start();
        EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 32bit.png"));
    }
}

TEST_F(ModeSwitchWindowTest, PollingFollowsEachStartedRunAndTheResetAsksForNothingMore)
{
    auto authority = std::make_shared<olv::platform::FakeAuthority>();
    Window_Main::Probing probing;
    probing.privileges
        = [authority] { return std::make_unique<olv::platform::FakePrivilegeBroker>(authority); };
    auto window = std::make_unique<Window_Main>(std::move(probing));
    window->show();
    window->Event_Open();
    ASSERT_TRUE(window->RB_Choose[0]->isChecked());

    // Refused: back on 32-bit, the timer keeps ticking on an idle runner.
    authority->answer = olv::platform::FakeAuthority::Answer::Cancel;
    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    EXPECT_TRUE(window->RB_Choose[0]->isChecked());
    EXPECT_EQ(authority->runs.size(), 1u) << "the reset's own selection asks for nothing";
    EXPECT_TRUE(window->tmPoller->isActive());
    QTest::qWait(30);

    // Started: the script's output is collected and left unread; the run's end stops the timer.
    authority->answer = olv::platform::FakeAuthority::Answer::Allow;
    authority->runInstead = { "/bin/sh", "-c", "echo collected; cat \"$1\"", "sh" };
    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    ASSERT_EQ(authority->runs.size(), 2u);
    EXPECT_EQ(authority->runs[1].tool, "/bin/sh");
    EXPECT_EQ(authority->runs[1].arguments, std::vector<std::string> { Script().string() });
    ASSERT_TRUE(WaitUntilPollingStops(*window));
    EXPECT_EQ(window->authSh.ReadAll(), "collected\n" + olv::ModeScriptText(1));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
    CloseNotice();

    // Refused the other way: ResetRadioButton(0) puts the selection back on 64-bit.
    authority->answer = olv::platform::FakeAuthority::Answer::Deny;
    QTest::mouseClick(window->RB_Choose[0], Qt::LeftButton);
    EXPECT_TRUE(window->RB_Choose[1]->isChecked());
    EXPECT_EQ(authority->runs.size(), 3u);
    EXPECT_EQ(window->Record().ActiveRadioButton, 1);
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
