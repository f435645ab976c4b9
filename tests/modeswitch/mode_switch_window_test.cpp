// The switch end to end: the program's main window, the real shell, and a simulated Mac whose
// pkexec runs the script as root. A new main window plays the program's next start.
#include "app/notice_hooks.h"
#include "modeswitch/mode_script.h"
#include "platform/privileged_fake.h"
#include "platform/shell.h"
#include "platform/system_host.h"
#include "plist/plist.h"
#include "probe/record.h"
#include "tests/support/environment.h"
#include "tests/support/main_window.h"
#include "tests/support/message_boxes.h"
#include "tests/support/privileged_runs.h"
#include "tests/support/process.h"
#include "tests/support/screenshot.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/temp_folder.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"
#include "ui/notices/window_restart_required_warning.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/pictures.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <thread>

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
        olv::InstallNotices(olv::Hooks(), system_);
    }
    ~ModeSwitchWindowTest() override { CloseNotice(); }

    // The program's main window as it opens at start-up.
    std::unique_ptr<Window_Main> Start()
    {
        auto window = std::make_unique<Window_Main>(system_);
        window->show();
        EXPECT_TRUE(olv::test::OpenAndInspect(*window));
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
    fs::path Script() const { return home_.path() / ".tempscript.sh"; }

    olv::test::TempFolder home_ { "home folder with 'quotes' and $(blanks)" };
    olv::test::TempFolder state_;
    fs::path machine_ = state_.path() / "machine";
    ScopedVariable homeVariable_ { "HOME", home_.path().string() };
    olv::test::FirstOnPath path_ { olv::test::MacsimBinFolder() };
    ScopedVariable root_ { "MACSIM_ROOT", machine_.string() };
    ScopedVariable profile_ { "MACSIM_PROFILE", "MacBookPro5,1" };
    olv::platform::HostSystem system_;
    olv::test::MessageBoxes messages_;
    const QStringList& messages = messages_.Texts();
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

TEST_F(ModeSwitchWindowTest, CancelDenyAndFailLeaveTheConfigurationUnchanged)
{
    const std::map<std::string, int32_t> errorNumbers
        = { { "cancel", 0 }, { "deny", olv::platform::kAuthorizationDenied },
              { "fail", olv::platform::kAuthorizationToolExecuteFailure } };
    for (const auto& [answer, errorNumber] : errorNumbers) {
        SCOPED_TRACE(answer);
        std::unique_ptr<Window_Main> window = Start();
        Authorization(answer.c_str());
        const std::string before = RunShell(kReadBoot) + RunShell("nvram -p");

        QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
        EXPECT_TRUE(window->RB_Choose[0]->isChecked()) << "the selection jumps back";
        EXPECT_FALSE(window->RB_Choose[1]->isChecked());
        EXPECT_EQ(window->Record().ActiveRadioButton, 0);
        EXPECT_TRUE(window->Record().ShowWarningRestartRequired);
        EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);
        EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
        EXPECT_EQ(RunShell(kReadBoot) + RunShell("nvram -p"), before);
        EXPECT_EQ(window->authSh.ErrorNumber(), errorNumber);
        EXPECT_TRUE(messages.isEmpty());
        window.reset();
        window = Start();
        EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 32bit.png"));
    }
}

// A pkexec that holds its dialog up until the test answers, so that another process of the
// same user can act on the script meanwhile; then the simulated Mac's pkexec answers.
constexpr char kWaitingPkexec[] = R"(#!/bin/sh
: >"$OLV_TEST_ASKING"
while [ ! -e "$OLV_TEST_ANSWERED" ]; do sleep 0.01; done
exec "$OLV_BINARY_DIR/macsim/bin/pkexec" "$@"
)";

TEST_F(ModeSwitchWindowTest, AScriptSwappedWhileThePasswordDialogIsUpRunsNothing)
{
    olv::test::TempFolder attacker;
    const fs::path waiting = attacker.path() / "bin";
    fs::create_directory(waiting);
    olv::test::WriteFile(waiting / "pkexec", kWaitingPkexec);
    fs::permissions(waiting / "pkexec", static_cast<fs::perms>(0755));
    olv::test::FirstOnPath path { waiting.string() };
    const fs::path asking = attacker.path() / "asking";
    const fs::path answered = attacker.path() / "answered";
    ScopedVariable askingVariable { "OLV_TEST_ASKING", asking.string() };
    ScopedVariable answeredVariable { "OLV_TEST_ANSWERED", answered.string() };

    // What root would run instead: the boot configuration the attacker wants, and a trace.
    const fs::path ran = attacker.path() / "payload-ran";
    const fs::path payload = attacker.path() / "payload.sh";
    olv::test::WriteFile(payload,
        "#!/bin/sh\n/usr/bin/defaults write /Library/Preferences/SystemConfiguration/com.apple.Boot "
        "\"Kernel Flags\" \"pwned\"\n/usr/sbin/nvram boot-args=\"pwned\"\ntouch "
            + olv::platform::ShellQuote(ran.string()) + "\nexit 0\n");

    const struct {
        const char* name;
        std::function<void(const fs::path& script)> swap;
    } attacks[] = {
        { "renamed over",
            [&](const fs::path& script) {
                fs::copy_file(payload, attacker.path() / "new", fs::copy_options::overwrite_existing);
                fs::rename(attacker.path() / "new", script);
            } },
        { "a link to another file",
            [&](const fs::path& script) {
                fs::remove(script);
                fs::create_symlink(payload, script);
            } },
        { "truncated and rewritten",
            [&](const fs::path& script) { olv::test::WriteFile(script, olv::test::ReadFile(payload)); } },
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.name);
        fs::remove(asking);
        fs::remove(answered);
        std::unique_ptr<Window_Main> window = Start();
        const std::string before = RunShell(kReadBoot) + RunShell("nvram -p");
        const std::set<std::string> foldersBefore = olv::test::NewLauncherFolders();

        // The same user's process, while the window waits for the dialog.
        std::thread sameUser([&] {
            while (!fs::exists(asking))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            attack.swap(Script());
            olv::test::WriteFile(answered, "");
        });
        QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
        sameUser.join();

        EXPECT_TRUE(window->RB_Choose[0]->isChecked()) << "the selection jumps back";
        EXPECT_EQ(window->Record().ActiveRadioButton, 0);
        EXPECT_EQ(window->authSh.ErrorNumber(), olv::platform::kAuthorizationToolExecuteFailure);
        EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr) << "no restart is required";
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_FALSE(fs::exists(fs::symlink_status(Script()))) << "no script is left behind";
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return olv::test::NewLauncherFolders(foldersBefore).empty(); }, 5000))
            << "no root-only folder is left behind";
        EXPECT_FALSE(fs::exists(ran)) << "the payload ran";
        EXPECT_EQ(RunShell(kReadBoot) + RunShell("nvram -p"), before);
        if (std::string(attack.name) == "renamed over")
            olv::test::SaveScreenshot(*window, "ModeSwitch_MainWindowAfterARefusedSwappedScript");
        window.reset();
        CloseNotice();
    }
}

TEST_F(ModeSwitchWindowTest, PollingFollowsEachStartedRunAndTheResetAsksForNothingMore)
{
    // This system, but with a privilege broker that answers as the test says.
    class AskingTheTest final : public olv::platform::SystemDecorator {
    public:
        using SystemDecorator::SystemDecorator;
        std::unique_ptr<olv::platform::PrivilegeBroker> NewPrivilegeBroker() override
        {
            return std::make_unique<olv::platform::FakePrivilegeBroker>(authority);
        }
        std::shared_ptr<olv::platform::FakeAuthority> authority
            = std::make_shared<olv::platform::FakeAuthority>();
    } system(system_);
    const std::shared_ptr<olv::platform::FakeAuthority> authority = system.authority;
    auto window = std::make_unique<Window_Main>(system);
    window->show();
    ASSERT_TRUE(olv::test::OpenAndInspect(*window));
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
