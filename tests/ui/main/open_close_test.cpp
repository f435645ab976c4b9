// Window_Main's open and close: where it goes, what it shows first, the probes in their
// order, failures on the way, and what closing it leads to.
#include "app/error_reporting.h"
#include "app/lifecycle.h"
#include "app/notice_hooks.h"
#include "base/error_handling.h"
#include "base/exceptions.h"
#include "platform/system_fake.h"
#include "probe/record.h"
#include "tests/support/main_window.h"
#include "tests/support/quit_requests.h"
#include "tests/support/report_windows.h"
#include "tests/support/screenshot.h"
#include "ui/main/close_decision.h"
#include "ui/main/placement.h"
#include "ui/main/window_main.h"
#include "ui/widgets/canvas.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

TEST(MainWindowPlacement, CentredAcrossAndAThirdDown)
{
    const struct {
        int availableWidth, availableHeight;
        olv::TopLeft expected;
    } rows[] = {
        { 1279, 800, { 323, 150 } },
        { 1280, 800, { 323, 150 } }, // half pixels go toward zero
        { 1920, 1057, { 643, 235 } },
        { 633, 350, { 0, 0 } },
        { 600, 300, { -16, -16 } }, // smaller than the window: negative, not corrected
        { 0, 0, { -316, -116 } },
    };
    for (const auto& row : rows) {
        const olv::TopLeft place
            = olv::MainWindowPlacement(row.availableWidth, row.availableHeight, 633, 350);
        EXPECT_EQ(place.left, row.expected.left) << row.availableWidth << "x" << row.availableHeight;
        EXPECT_EQ(place.top, row.expected.top) << row.availableWidth << "x" << row.availableHeight;
    }
}

TEST(AskForFeedback, UnknownModelsAndUnsupportedOnesRunningSixtyFourBit)
{
    const struct {
        const char* verdict;
        int kernelMode;
        bool ask;
    } rows[] = {
        { "unknown model", 32, true }, { "unknown model", 64, true }, { "Unknown Model", 32, true },
        { "capable but not supported", 64, true }, { "capable but not supported", 32, false },
        { "capable", 64, false }, { "default", 64, false }, { "not supported", 64, false },
        { "", 64, false }, // the model probe failed before its verdict
    };
    for (const auto& row : rows)
        EXPECT_EQ(olv::AskForFeedback(row.verdict, row.kernelMode), row.ask)
            << row.verdict << " " << row.kernelMode;
}

const std::map<std::string, std::string> kMacBookPro51 = {
    { "sysctl hw.cpu64bit_capable", "hw.cpu64bit_capable: 1\n" },
    { "ioreg -l -p IODeviceTree | grep firmware-abi", "    | |   \"firmware-abi\" = <\"EFI64\">\n" },
    { "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot",
        "{\n    \"Kernel Flags\" = \"arch=x86_64\";\n}\n" },
    { "nvram -p", "" },
    { "system_profiler SPSoftwareDataType", "      64-bit Kernel and Extensions: Yes\n" },
    { "sysctl hw.model", "hw.model: MacBookPro5,1\n" },
};

const std::vector<std::string> kProbeCommands = {
    "sysctl hw.cpu64bit_capable",
    "ioreg -l -p IODeviceTree | grep firmware-abi",
    "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot",
    "nvram -p",
    "system_profiler SPSoftwareDataType",
    "sysctl hw.model",
};

// A MacBookPro5,1 under 10.6.8; the read-website warning and the commands asked go into `log`,
// in their order.
class OpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalProperties::ResetRecord();
        system.outputs = kMacBookPro51;
        system.versions["sysv"] = 0x1068;
        olv::InstallErrorReporting(system);
        olv::Hooks().showReadWebsite = [this](QWidget& main) {
            log.push_back("read website warning over " + main.objectName().toStdString() + " after "
                + std::to_string(system.Commands().size()) + " commands");
        };
    }
    void TearDown() override
    {
        olv::Hooks().showReadWebsite = nullptr;
        olv::test::DeleteReportWindows();
        olv::InstallExceptionHandler(nullptr);
        GlobalProperties::ResetRecord();
    }

    std::vector<std::string> Log() const
    {
        std::vector<std::string> all = log;
        const std::vector<std::string> commands = system.Commands();
        all.insert(all.end(), commands.begin(), commands.end());
        return all;
    }

    olv::platform::FakeSystem system;
    std::vector<std::string> log;
};

using olv::test::AsAMac;
using olv::test::ReportedErrors;

TEST_F(OpenTest, CentresShowsTheWarningThenProbesInOrder)
{
    Window_Main window(system, AsAMac());
    window.show();
    ASSERT_TRUE(olv::test::OpenAndInspect(window));

    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    const olv::TopLeft place = olv::MainWindowPlacement(available.width(), available.height(), 633, 350);
    EXPECT_EQ(window.pos(), QPoint(place.left, place.top));

    std::vector<std::string> expected { "read website warning over Window_Main after 0 commands" };
    expected.insert(expected.end(), kProbeCommands.begin(), kProbeCommands.end());
    EXPECT_EQ(Log(), expected);

    // What the probes found is on the window.
    EXPECT_EQ(window.Canvas_Processor->PictureName(), "Processor64bit");
    EXPECT_EQ(window.Canvas_EFI->PictureName(), "EFI64bit");
    EXPECT_EQ(window.Canvas_KernelBootMode->PictureName(), "KernelBootMode64bit");
    EXPECT_EQ(window.Canvas_KernelMode->PictureName(), "kernel64bit");
    EXPECT_EQ(window.Canvas_Checkmark->PictureName(), "CheckMarkSupported");
    EXPECT_TRUE(window.RB_Choose[1]->isChecked());
    EXPECT_TRUE(window.GB_Select_Startup_Mode->isEnabled());
    EXPECT_EQ(window.GB_Machine_Configuration->title(), "Your Current Configuration (MacBookPro5,1):");
    EXPECT_EQ(window.Record().ModelSupported, "capable");
    EXPECT_EQ(window.Record().KernelMode, 64);
    EXPECT_TRUE(ReportedErrors().isEmpty());
    olv::test::SaveScreenshot(window, "Window_Main-MacBookPro5,1");
}

TEST_F(OpenTest, NoWarningWhenTheUserTurnedItOff)
{
    GlobalProperties::DontShowWarningToReadWebsite = true;
    Window_Main window(system, AsAMac());
    ASSERT_TRUE(olv::test::OpenAndInspect(window));
    EXPECT_EQ(Log(), kProbeCommands);
}

TEST_F(OpenTest, AFailingProbeIsReportedAndTheNextOnesStillRun)
{
    system.throwOn = "ioreg -l -p IODeviceTree | grep firmware-abi";
    Window_Main window(system, AsAMac());
    ASSERT_TRUE(olv::test::OpenAndInspect(window));
    EXPECT_EQ(ReportedErrors(), QStringList { "ShellNotRunningException in Window_Main.Determine_EFI" });
    EXPECT_EQ(system.Commands(), kProbeCommands);
    EXPECT_EQ(window.Canvas_Checkmark->PictureName(), "CheckMarkSupported");
}

TEST_F(OpenTest, AFailureOfTheOpenHandlerItselfSkipsTheProbes)
{
    olv::Hooks().showReadWebsite = [](QWidget&) { throw olv::NilObjectException(); };
    Window_Main window(system, AsAMac());
    ASSERT_TRUE(olv::test::OpenAndInspect(window));
    EXPECT_EQ(ReportedErrors(), QStringList { "NilObjectException in Window_Main.Open" });
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(window.Canvas_Processor->PictureName(), "Processorunknown");
}

TEST_F(OpenTest, AnExceptionTheCentralHandlerDeclinesGoesOnToTheFramework)
{
    olv::Hooks().showReadWebsite = [](QWidget&) { throw std::logic_error("not ours"); };
    Window_Main window(system, AsAMac());
    EXPECT_THROW(window.Event_Open(), std::logic_error);
    EXPECT_TRUE(ReportedErrors().isEmpty());
    EXPECT_TRUE(Log().empty());
}

class CloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalProperties::ResetRecord();
        olv::Hooks().showFeedback = [this](const olv::MachineForFeedback& machine) {
            feedback.push_back("feedback");
            handed.push_back(machine);
        };
    }
    void TearDown() override
    {
        olv::Hooks().showFeedback = nullptr;
        GlobalProperties::ResetRecord();
    }
    // The feedback windows asked for, then the quits.
    std::vector<std::string> Outcome() const
    {
        std::vector<std::string> all = feedback;
        for (int status : quits.Statuses())
            all.push_back("quit " + std::to_string(status));
        return all;
    }
    void Clear()
    {
        feedback.clear();
        quits.Clear();
    }

    olv::platform::FakeSystem system;
    olv::test::QuitRecorder quits;
    std::vector<std::string> feedback;
    std::vector<olv::MachineForFeedback> handed; // what each feedback request was told
};

TEST_F(CloseTest, ClosingAsksForFeedbackOrQuits)
{
    const struct {
        const char* verdict;
        int kernelMode;
        const char* outcome;
    } rows[] = {
        { "unknown model", 32, "feedback" },
        { "capable but not supported", 64, "feedback" },
        { "capable but not supported", 32, "quit 0" },
        { "capable", 64, "quit 0" },
        { "not supported", 32, "quit 0" },
    };
    for (const auto& row : rows) {
        Clear();
        Window_Main window(system, olv::test::AsAMac());
        window.Record().KernelMode = row.kernelMode;
        window.Record().ModelSupported = row.verdict;
        window.show();
        window.close();
        EXPECT_EQ(Outcome(), std::vector<std::string> { row.outcome })
            << row.verdict << " " << row.kernelMode;
        EXPECT_FALSE(window.isVisible());
    }
}

// The request outlives the window: it is handed what the window found.
TEST_F(CloseTest, TheFeedbackRequestIsHandedTheWindowsFindings)
{
    Window_Main window(system, olv::test::AsAMac());
    window.Record().ModelSupported = "unknown model";
    window.Record().MacModel = "Macmini9,9";
    window.Record().KernelBootMode = 64;
    window.Record().KernelMode = 32;
    window.show();
    window.close();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].macModel, "Macmini9,9");
    EXPECT_EQ(handed[0].kernelBootMode, 64);
    EXPECT_EQ(handed[0].kernelMode, 32);
}

TEST_F(CloseTest, QuittingDoesNotAskOnTheWayOut)
{
    olv::SetQuitting(true);
    Window_Main window(system, olv::test::AsAMac());
    window.Record().ModelSupported = "unknown model";
    window.show();
    window.close();
    EXPECT_EQ(Outcome(), std::vector<std::string> { "quit 0" });
}

TEST_F(CloseTest, WithoutAFeedbackWindowClosingQuits)
{
    olv::Hooks().showFeedback = nullptr;
    Window_Main window(system, olv::test::AsAMac());
    window.Record().ModelSupported = "unknown model";
    window.show();
    window.close();
    EXPECT_EQ(Outcome(), std::vector<std::string> { "quit 0" });
}

} // namespace
