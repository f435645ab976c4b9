// The whole demonstration on a simulated Mac: switch to 64-bit in the window, restart the Mac,
// start the program again. The running kernel follows the switch where the Mac can run the
// 64-bit kernel and stays 32-bit where it cannot.
#include "app/notice_hooks.h"
#include "macsim/machine.h"
#include "macsim/restart.h"
#include "platform/system_host.h"
#include "probe/record.h"
#include "tests/support/environment.h"
#include "tests/support/main_window.h"
#include "tests/support/message_boxes.h"
#include "tests/support/screenshot.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/temp_folder.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"
#include "ui/notices/window_restart_required_warning.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/pictures.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString PictureNamed(const char* fileName)
{
    return QString::fromLatin1(olv::pictures::ByFileName(fileName)->name);
}

class SimulatedRestart : public ::testing::TestWithParam<std::pair<const char*, int>> {
protected:
    void SetUp() override
    {
        // Every case starts from an empty record with the website warning turned off, and the
        // notices are installed against the same host system that the windows later use.
        GlobalProperties::ResetRecord();
        GlobalProperties::DontShowWarningToReadWebsite = true;
        olv::InstallNotices(olv::Hooks(), system_);
    }
    void TearDown() override
    {
        // Closes every top-level window, including a notice this test did not close itself.
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        // Flushes pending deferred deletes so that windows removed through deleteLater are
        // destroyed now, before the record is reset for the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GlobalProperties::ResetRecord();
    }

    // The program as it opens at a start.
    std::unique_ptr<Window_Main> Start()
    {
        // The reset is repeated here because the test starts the program twice. The second window
        // must not inherit the record that the first one left behind.
        GlobalProperties::ResetRecord();
        GlobalProperties::DontShowWarningToReadWebsite = true;
        auto window = std::make_unique<Window_Main>(system_);
        window->show();
        // The window is returned even if the inspection fails, so the caller's own assertions
        // still report what it shows.
        EXPECT_TRUE(olv::test::OpenAndInspect(*window));
        return window;
    }

    olv::test::TempFolder home_;
    // Points HOME at the temporary folder for the fixture's lifetime. It is declared after home_
    // because members are initialized in declaration order, so the folder exists before its path
    // is read.
    olv::test::ScopedVariable homeVariable_ { "HOME", home_.path().string() };
    olv::platform::HostSystem system_;
    olv::test::MessageBoxes messageBoxes_;
    // Refers into messageBoxes_, which is declared above, so the reference is bound to a member
    // that already exists. It then sees every text collected during the test.
    const QStringList& messages_ = messageBoxes_.Texts();
};

TEST_P(SimulatedRestart, TheRunningKernelFollowsTheSwitchWhereTheMacAllows)
{
    // kernelAfter is 64 where the Mac can run the 64-bit kernel and 32 where it cannot.
    const auto [profile, kernelAfter] = GetParam();
    olv::test::SimulatedMac mac(profile);
    std::unique_ptr<Window_Main> window = Start();
    ASSERT_TRUE(window->RB_Choose[0]->isChecked());
    EXPECT_EQ(window->Canvas_KernelMode->PictureName(), PictureNamed("kernel 32bit.png"));

    // Clicking the 64-bit button starts the switch. The wait below allows it up to 30 seconds to
    // finish.
    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsSwitching(); }, 30000));
    // A restart-required notice may or may not be open after the switch. It is closed only when
    // present.
    if (Window_RestartRequiredWarning* notice = Window_RestartRequiredWarning::OpenInstance())
        notice->close();
    // Destroying the first window stands for quitting the program before the Mac restarts.
    window.reset();

    const macsim::Machine machine(mac.root());
    ASSERT_TRUE(macsim::RestartPending(machine)) << "the switch asked for another kernel";
    // Restart is expected to return true only for the 64-bit case, for example false for
    // "MacPro1,1".
    EXPECT_EQ(macsim::Restart(machine), kernelAfter == 64);

    window = Start();
    // The boot mode shows 64-bit in every case, because the switch was recorded even where the
    // running kernel stays 32-bit.
    EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 64bit.png"));
    EXPECT_TRUE(window->RB_Choose[1]->isChecked());
    EXPECT_EQ(window->Record().KernelMode, kernelAfter);
    EXPECT_EQ(window->Canvas_KernelMode->PictureName(),
        PictureNamed(kernelAfter == 64 ? "kernel 64bit.png" : "kernel 32bit.png"));
    // No message box may have appeared in either run. The collected texts are printed if one did.
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
    olv::test::SaveScreenshot(*window, QStringLiteral("Window_Main-after-restart-") + profile);
}

INSTANTIATE_TEST_SUITE_P(Macs, SimulatedRestart,
    ::testing::Values(std::make_pair("MacBookPro5,1", 64), // 10.6.8, supported
        std::make_pair("MacPro1,1", 32), // 32-bit firmware
        std::make_pair("MacBookAir1,1", 32)), // its boot loader refuses the 64-bit kernel
    [](const auto& info) {
        // Test parameter names may hold only letters, digits and underscores, so "MacBookPro5,1"
        // becomes "MacBookPro5_1". The cast keeps isalnum defined for bytes above 127.
        std::string name = info.param.first;
        for (char& c : name) {
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

} // namespace
