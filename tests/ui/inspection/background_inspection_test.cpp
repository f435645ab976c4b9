// The main window asks its tools away from its own thread: it stays responsive while a tool
// hangs, fills in as the answers come, keeps the mode selection until the last probe has run,
// and closes at once whatever a tool is doing.
#include "platform/shell.h"
#include "platform/system_host.h"
#include "probe/record.h"
#include "tests/support/event_loop_watch.h"
#include "tests/support/main_window.h"
#include "tests/support/misbehaving_tools.h"
#include "tests/support/screenshot.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/temp_folder.h"
#include "ui/main/window_main.h"
#include "ui/widgets/canvas.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

namespace {

using namespace std::chrono;
using olv::test::MisbehavingTools;
using olv::test::ProcessesWith;
using olv::test::RunMarker;
using olv::test::SimulatedMac;

// Resets the shared record before and after each test, so no test sees another test's inspection
// results. It also sets DontShowWarningToReadWebsite, so the read-website warning does not open
// during these runs.
class BackgroundInspection : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalProperties::ResetRecord();
        GlobalProperties::DontShowWarningToReadWebsite = true;
    }
    void TearDown() override { GlobalProperties::ResetRecord(); }
};

TEST_F(BackgroundInspection, ATimerKeepsFiringWhileAToolHangsAndTheWindowFillsIn)
{
    SimulatedMac mac("MacBookPro5,3");
    // system_profiler is replaced by a script that execs sleep. The sleep process carries the run
    // marker with suffix 1, so ProcessesWith can count whatever remains of it after the
    // inspection.
    MisbehavingTools tools(
        std::map<std::string, std::string> { { "system_profiler", "exec sleep " + RunMarker() + "1\n" } });
    olv::platform::HostSystem system;
    Window_Main window { system };
    window.show();

    olv::test::EventLoopWatch loop;
    const steady_clock::time_point start = steady_clock::now();
    // The open handler has to return within one second although system_profiler will hang, and the
    // inspection must already be running with the startup-mode group disabled.
    window.Event_Open();
    EXPECT_LT(steady_clock::now() - start, seconds(1)) << "the open handler does not wait for the tools";
    EXPECT_TRUE(window.IsInspecting());
    EXPECT_FALSE(window.GB_Select_Startup_Mode->isEnabled()) << "no click before the boot mode is known";

    // The probes before the hanging one fill the window in while it hangs.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Canvas_KernelBootMode->PictureName() == "KernelBootMode64bit"; }, 10000));
    EXPECT_TRUE(window.IsInspecting());
    EXPECT_EQ(window.Canvas_Processor->PictureName(), "Processor64bit");
    EXPECT_EQ(window.Canvas_EFI->PictureName(), "EFI64bit");
    EXPECT_TRUE(window.RB_Choose[1]->isChecked());
    EXPECT_FALSE(window.GB_Select_Startup_Mode->isEnabled());
    olv::test::SaveScreenshot(window, "Window_Main-while-a-tool-hangs");

    // up to 30 s. The elapsed time taken just below must reach CommandTimeLimit, which shows the
    // inspection ended only because the hanging tool was given up at that limit.
    ASSERT_TRUE(olv::test::WaitForInspection(window, 30000));
    const auto took = steady_clock::now() - start;
    const milliseconds longestGap = loop.LongestGap();
    // The hanging tool counts as failed: the kernel as 32-bit; the model probe after it ran.
    EXPECT_EQ(window.Canvas_KernelMode->PictureName(), "kernel32bit");
    EXPECT_EQ(window.Record().KernelMode, 32);
    EXPECT_EQ(window.Record().ModelSupported, "capable");
    EXPECT_TRUE(window.GB_Select_Startup_Mode->isEnabled());
    // The radio button checked while the tool hung was set by the boot-mode probe, not by the
    // user, so no switch may be under way.
    EXPECT_FALSE(window.IsSwitching()) << "the preselection was the program's own: no request";
    EXPECT_FALSE(window.Switch().Following());
    EXPECT_GE(took, olv::platform::CommandTimeLimit());
    EXPECT_LT(longestGap, milliseconds(1000)) << "the window answered all along";
    EXPECT_GT(loop.Ticks(), 100);
    // No process with suffix 1 may remain: the hanging sleep was ended together with the tool.
    EXPECT_EQ(ProcessesWith(RunMarker() + "1"), 0);
    std::cout << "[          ] inspection " << duration_cast<milliseconds>(took).count() << " ms, "
              << loop.Ticks() << " ticks, longest gap " << duration_cast<milliseconds>(longestGap).count()
              << " ms\n";
}

TEST_F(BackgroundInspection, AnswersOfSixteenMegabytesAreReadAwayFromTheWindow)
{
    SimulatedMac mac("MacBookPro5,3");
    // Just under the shell's output limit: lines that every probe's search must walk through (the
    // firmware's grep lets them pass, an accented letter takes the text off the plain-ASCII path),
    // then the tool's real answer.
    olv::test::TempFolder folder;
    const std::string line
        = "firmware-abi \xC3\xA9t\xC3\xA9 filler of a long answer .......................\n";
    {
        std::ofstream filler(folder.path() / "filler", std::ios::binary);
        // The loop stops before the file reaches kCommandOutputLimit minus 65536 bytes. That
        // leaves room below the limit for the simulated tool's real answer, printed after the
        // filler.
        for (size_t size = 0; size + line.size() < olv::platform::kCommandOutputLimit - 65536;
             size += line.size())
            filler << line;
    }
    std::map<std::string, std::string> tools;
    // Each of the five tools prints the filler, then execs the simulated tool with the same
    // arguments ("$@"). ShellQuote keeps paths with spaces or quotes intact in the script.
    for (const char* tool : { "sysctl", "ioreg", "defaults", "nvram", "system_profiler" })
        tools[tool] = "cat " + olv::platform::ShellQuote((folder.path() / "filler").string()) + "\nexec "
            + olv::platform::ShellQuote(olv::test::MacsimBinFolder() + "/" + tool) + " \"$@\"\n";
    MisbehavingTools large(tools);
    olv::platform::HostSystem system;
    Window_Main window { system };
    window.show();

    olv::test::EventLoopWatch loop;
    window.Event_Open();
    // Up to 120 s, because each probe reads and searches close to the output limit. The gap check
    // afterwards requires the window's event loop never to have stopped for a second while it did.
    ASSERT_TRUE(olv::test::WaitForInspection(window, 120000));
    const milliseconds longestGap = loop.LongestGap();
    EXPECT_EQ(window.Canvas_Processor->PictureName(), "Processor64bit");
    EXPECT_EQ(window.Canvas_EFI->PictureName(), "EFI64bit");
    EXPECT_EQ(window.Canvas_KernelBootMode->PictureName(), "KernelBootMode64bit");
    EXPECT_EQ(window.Canvas_KernelMode->PictureName(), "kernel64bit");
    EXPECT_EQ(window.Record().MacModel, "MacBookPro5,3");
    EXPECT_TRUE(window.GB_Select_Startup_Mode->isEnabled());
    EXPECT_LT(longestGap.count(), 1000) << "the window froze while reading an answer (ms)";
    std::cout << "[          ] longest gap " << longestGap.count() << " ms, " << loop.Ticks() << " ticks\n";
}

TEST_F(BackgroundInspection, ClosingWhileAToolHangsEndsItAtOnce)
{
    SimulatedMac mac("MacBookPro5,1");
    // ioreg starts a sleep carrying the suffix-2 marker in the background, then prints a firmware
    // answer. The test waits until exactly one such process exists before closing.
    MisbehavingTools tools(std::map<std::string, std::string> {
        { "ioreg", "sleep " + RunMarker() + "2 &\necho '\"firmware-abi\" = <\"EFI64\">'\n" } });
    olv::platform::HostSystem system;
    auto window = std::make_unique<Window_Main>(system);
    window->show();
    window->Event_Open();
    ASSERT_TRUE(QTest::qWaitFor([] { return ProcessesWith(RunMarker() + "2") == 1; }, 10000))
        << "the tool runs";
    EXPECT_TRUE(window->IsInspecting());

    const steady_clock::time_point start = steady_clock::now();
    // Destroying the window has to take under three seconds. Within two more seconds no process
    // with the suffix-2 marker may remain.
    window.reset();
    EXPECT_LT(steady_clock::now() - start, seconds(3));
    EXPECT_TRUE(QTest::qWaitFor([] { return ProcessesWith(RunMarker() + "2") == 0; }, 2000))
        << "nothing is left running";
}

} // namespace
