// The main window on a machine that is neither a Mac under Mac OS X nor a simulated one: this
// computer's findings from its own sources, the same pictures for the same findings, "no EFI"
// and unknown ones of their own, the mode selection disabled with its reason, and no feedback
// request for a computer that is not a Mac.
#include "app/lifecycle.h"
#include "app/notice_hooks.h"
#include "app/translations.h"
#include "platform/system_fake.h"
#include "platform/system_host.h"
#include "probe/record.h"
#include "probe/this_machine.h"
#include "tests/support/main_window.h"
#include "tests/support/quit_requests.h"
#include "tests/support/screenshot.h"
#include "tests/support/system_tree.h"
#include "tests/support/translations_folder.h"
#include "ui/main/window_main.h"
#include "ui/main/window_main_texts.h"
#include "ui/widgets/canvas.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using olv::test::FakeSystemTree;

// Replaces the notice hooks with recorders, so a requested notice shows up as a string in outcome
// instead of as a window. The fake system stands in for the machine's tools.
class ThisMachineWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalProperties::ResetRecord();
        GlobalProperties::DontShowWarningToReadWebsite = true;
        // The hooks in force before the test are kept in saved_ and restored in TearDown.
        // Assigning a default NoticeHooks clears every hook but the two recorded below.
        saved_ = olv::Hooks();
        olv::Hooks() = olv::NoticeHooks();
        olv::Hooks().showFeedback = [this](const olv::MachineForFeedback&) { outcome.push_back("feedback"); };
        olv::Hooks().showNoLeoWarning = [this](QWidget&) { outcome.push_back("unsupported-OS sheet"); };
    }
    void TearDown() override
    {
        olv::Hooks() = saved_;
        GlobalProperties::ResetRecord();
    }

    // This machine's findings from `tree`, under a 64-bit Linux.
    Window_Main::Probing OnTree(const FakeSystemTree& tree)
    {
        // Only the file tree and the kernel come from the arguments. The probing itself names
        // nothing but the source, so each test can change system.kernel after calling this and
        // before building the window.
        system.systemFiles = tree.Root();
        system.kernel = olv::test::kLinux64;
        Window_Main::Probing probing;
        probing.source = olv::FindingsSource::ThisMachine;
        return probing;
    }

    // The notices asked for, then the quits.
    std::vector<std::string> Outcome() const
    {
        // Notices come first and quits after them, so an expectation lists them by kind, not in
        // the order they happened.
        std::vector<std::string> all = outcome;
        for (int status : quits.Statuses())
            all.push_back("quit " + std::to_string(status));
        return all;
    }

    void OpenOnThisComputer(
        const char* screenshot, const QString& caption, const QString& whyStart, const QString& processorTag);

    // This machine's findings are not the system's tools': nothing may be asked of it.
    olv::platform::FakeSystem system;
    // Records the exit statuses the program asks for. Outcome reports each one as "quit <status>".
    olv::test::QuitRecorder quits;
    std::vector<std::string> outcome;

private:
    olv::NoticeHooks saved_;
};

TEST_F(ThisMachineWindow, AMacOf2006RunningLinux)
{
    FakeSystemTree tree;
    olv::test::MacOf2006(tree);
    Window_Main window(system, OnTree(tree));
    EXPECT_EQ(window.Source(), olv::FindingsSource::ThisMachine);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(olv::test::OpenAndInspect(window));

    // A 64-bit processor with 32-bit EFI, as the 2006 Mac tree describes it.
    EXPECT_EQ(window.Canvas_Processor->PictureName(), "Processor64bit");
    EXPECT_EQ(window.Canvas_EFI->PictureName(), "EFI32bit");
    // Linux keeps no Apple boot-args variable: what Mac OS X would start is unknown, and no
    // button stands for it.
    EXPECT_EQ(window.Canvas_KernelBootMode->PictureName(), "kernelunknown");
    // Even an unknown boot mode has a picture of its own, so the canvas is not left empty.
    EXPECT_TRUE(window.Canvas_KernelBootMode->HasPicture());
    EXPECT_FALSE(window.RB_Choose[0]->isChecked());
    EXPECT_FALSE(window.RB_Choose[1]->isChecked());
    EXPECT_EQ(window.Canvas_KernelMode->PictureName(), "kernel64bit");
    // With the 64-bit kernel running on this model, the verdict is capable but not supported.
    EXPECT_EQ(window.Canvas_Checkmark->PictureName(), "CapableButNotSupported");
    EXPECT_TRUE(window.Canvas_EFI->HasPicture());
    EXPECT_EQ(window.GB_Machine_Configuration->title(), "This computer (MacBookPro2,2)");
    EXPECT_EQ(window.Record().EFI, 32);
    // Switching is disabled off Mac OS X. The help tag names the system the tree reports.
    EXPECT_FALSE(window.GB_Select_Startup_Mode->isEnabled());
    EXPECT_EQ(window.GB_Select_Startup_Mode->toolTip(),
        "The kernel's startup mode can only be switched on a Mac running Mac OS X 10.6 or 10.7. This "
        "computer "
        "runs Debian GNU/Linux 12 (bookworm).");
    EXPECT_TRUE(window.GB_Supported->toolTip().startsWith("A green check mark with a forbidden sign"));
    // Findings of this computer, which need not be a Mac.
    const std::pair<olv::Canvas*, const char*> tags[] = {
        { window.Canvas_Processor, "Shows whether this computer has a 32-bit or a 64-bit processor. " },
        { window.Canvas_EFI, "Shows whether this computer has a 32-bit or a 64-bit EFI. " },
        { window.Canvas_KernelBootMode,
            "Shows whether Mac OS X on this computer is set to start its kernel in 32-bit or 64-bit mode. " },
        { window.Canvas_KernelMode,
            "Shows whether this computer's kernel is running in 32-bit or 64-bit mode. " },
    };
    // Each canvas's help tag must equal its tag exactly. The object name tells which canvas
    // failed.
    for (const auto& [canvas, tag] : tags)
        EXPECT_EQ(canvas->toolTip().toStdString(), tag) << canvas->objectName().toStdString();
    olv::test::SaveScreenshot(window, "Window_Main-this-computer-Mac-of-2006");

    // A Mac: capable but not supported while its 64-bit kernel runs asks for feedback as ever.
    window.close();
    EXPECT_EQ(Outcome(), std::vector<std::string> { "feedback" });
    // Every finding came from the tree: no command was run and no Gestalt selector was asked.
    EXPECT_TRUE(system.Commands().empty());
    EXPECT_TRUE(system.GestaltSelectors().empty());
}

TEST_F(ThisMachineWindow, AppleBootArgsShowWhatMacOsXWouldStart)
{
    // Each case pairs the boot-args content with the picture and the button it must select. Args
    // without an arch setting, such as "-v", count as a 32-bit start.
    const struct {
        const char* bootArgs;
        const char* picture;
        int button;
    } cases[] = {
        { "arch=x86_64", "KernelBootMode64bit", 1 },
        { "-v", "KernelBootMode32bit", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bootArgs);
        // The record is reset for each case so one case's selection cannot carry into the next.
        GlobalProperties::ResetRecord();
        FakeSystemTree tree;
        olv::test::MacOf2006(tree);
        // Writes the boot-args as the contents of the Apple EFI variable file.
        tree.File(olv::kAppleBootArgsVariable, olv::test::EfiVariable(c.bootArgs));
        Window_Main window(system, OnTree(tree));
        window.show();
        ASSERT_TRUE(olv::test::OpenAndInspect(window));
        EXPECT_EQ(window.Canvas_KernelBootMode->PictureName(), c.picture);
        EXPECT_TRUE(window.RB_Choose[c.button]->isChecked());
        // Only one button may be checked: 1 - c.button picks the other.
        EXPECT_FALSE(window.RB_Choose[1 - c.button]->isChecked());
        // Checking the button from the findings must not start a switch.
        EXPECT_FALSE(window.IsSwitching()) << "the selection was the program's own: no request";
        window.hide();
    }
}

TEST_F(ThisMachineWindow, APcWithoutEfiAndAnUnknownArchitecture)
{
    FakeSystemTree tree;
    // An ACPI folder without EFI gives "no EFI" rather than an unknown firmware.
    tree.Folder("/sys/firmware/acpi");
    tree.File("/sys/class/dmi/id/product_name", "Precision 5520\n");
    tree.File("/sys/class/dmi/id/sys_vendor", "Dell Inc.\n");
    Window_Main::Probing probing = OnTree(tree);
    // An architecture the program does not know leaves both the processor and the running kernel
    // unknown.
    system.kernel = { "Linux", "6.1.0", "vax" };
    Window_Main window(system, std::move(probing));
    window.show();
    ASSERT_TRUE(olv::test::OpenAndInspect(window));

    EXPECT_EQ(window.Canvas_Processor->PictureName(), "Processorunknown");
    EXPECT_EQ(window.Canvas_EFI->PictureName(), "EFInone");
    EXPECT_EQ(window.Canvas_KernelMode->PictureName(), "kernelunknown");
    EXPECT_TRUE(window.Canvas_EFI->HasPicture());
    EXPECT_TRUE(window.Canvas_KernelMode->HasPicture());
    // "UnknowmModel" is the picture's name as the window reports it.
    EXPECT_EQ(window.Canvas_Checkmark->PictureName(), "UnknowmModel");
    EXPECT_EQ(window.GB_Supported->toolTip().toStdString(), olv::main_window_texts::kGB_NotAMacHT.english);
    EXPECT_EQ(window.GB_Machine_Configuration->title(), "This computer (Precision 5520)");
    olv::test::SaveScreenshot(window, "Window_Main-this-computer-PC");

    // Not a Mac: no feedback mail for it, however unknown its model.
    EXPECT_EQ(window.Record().ModelSupported, "unknown model");
    window.close();
    EXPECT_EQ(Outcome(), std::vector<std::string> { "quit 0" });
}

// The window on the computer these tests run on, as `./run --this-machine` shows it.
void ThisMachineWindow::OpenOnThisComputer(
    const char* screenshot, const QString& caption, const QString& whyStart, const QString& processorTag)
{
    // The system's own files and kernel, as the program reads them.
    olv::platform::HostSystem host;
    // The real files and kernel are routed through the fake system, so the expectations below hold
    // on any computer the tests run on.
    system.systemFiles = host.SystemFilesRoot();
    system.kernel = host.RunningKernel();
    Window_Main::Probing probing;
    probing.source = olv::FindingsSource::ThisMachine;
    Window_Main window(system, std::move(probing));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(olv::test::OpenAndInspect(window));
    // Only the start of the caption is fixed. The rest depends on the computer.
    EXPECT_TRUE(window.GB_Machine_Configuration->title().startsWith(caption))
        << window.GB_Machine_Configuration->title().toStdString();
    EXPECT_FALSE(window.GB_Select_Startup_Mode->isEnabled());
    EXPECT_TRUE(window.GB_Select_Startup_Mode->toolTip().startsWith(whyStart))
        << window.GB_Select_Startup_Mode->toolTip().toStdString();
    // The expectations are derived from the same probe of the host, not from constants.
    const olv::MachineFindings facts = olv::ReadThisMachine(host);
    EXPECT_TRUE(window.GB_Select_Startup_Mode->toolTip().contains(QString::fromStdString(facts.system)));
    // A kernel width of 64 or 32 maps to its own picture. Any other value maps to the unknown
    // picture.
    EXPECT_EQ(window.Canvas_KernelMode->PictureName(),
        facts.kernel == 64       ? "kernel64bit"
            : facts.kernel == 32 ? "kernel32bit"
                                 : "kernelunknown");
    // An absent boot mode shows the unknown picture. Any value other than 64 shows the 32-bit boot
    // mode.
    EXPECT_EQ(window.Canvas_KernelBootMode->PictureName(),
        !facts.bootMode             ? "kernelunknown"
            : *facts.bootMode == 64 ? "KernelBootMode64bit"
                                    : "KernelBootMode32bit");
    EXPECT_EQ(window.Canvas_Processor->toolTip(), processorTag);
    // Every canvas has a picture, whatever the computer's findings are.
    for (olv::Canvas* canvas : { window.Canvas_Processor, window.Canvas_EFI, window.Canvas_KernelBootMode,
             window.Canvas_KernelMode, window.Canvas_Checkmark })
        EXPECT_TRUE(canvas->HasPicture()) << canvas->objectName().toStdString();
    // Outcome is checked before the close, so only notices asked for while opening count here.
    EXPECT_TRUE(Outcome().empty()) << "no unsupported-OS sheet: the group's help tag says why";
    olv::test::SaveScreenshot(window, screenshot);
    window.close();
    // After the close, a Mac asks for feedback and any other computer quits with status 0.
    EXPECT_EQ(Outcome(), std::vector<std::string> { facts.isMac ? "feedback" : "quit 0" });
}

TEST_F(ThisMachineWindow, ThisComputerInEnglish)
{
    OpenOnThisComputer("Window_Main-this-computer-English", "This computer",
        "The kernel's startup mode can only be switched",
        "Shows whether this computer has a 32-bit or a 64-bit processor. ");
}

TEST_F(ThisMachineWindow, ThisComputerInGerman)
{
    // The German expectations below depend on this object. The assertion stops the test early if
    // no built translation files were found, instead of failing on every text.
    olv::Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    ASSERT_FALSE(german.Files().isEmpty());
    OpenOnThisComputer("Window_Main-this-computer-German", QString::fromUtf8("Dieser Computer"),
        QString::fromUtf8("Der Startmodus des Kernels l\u00e4sst sich nur"),
        QString::fromUtf8("Zeigt, ob dieser Computer einen 32-Bit- oder einen 64-Bit-Prozessor hat. "));
}

// What each of this computer's findings shows: the pictures of the probes' findings where they
// agree, and pictures of their own for "no EFI" and the unknown ones.
TEST_F(ThisMachineWindow, TheSamePicturesForTheSameFindingsAndTheirOwnForTheRest)
{
    // One row per kind of machine. It gives the picture each canvas shows and the value the record
    // keeps for the same finding.
    const struct {
        const char* what;
        void (*build)(FakeSystemTree& tree);
        olv::platform::KernelName kernel;
        const char* processor;
        const char* efi;
        int32_t recordEfi;
        const char* kernelPicture;
        int32_t kernelMode;
        const char* checkmark;
        const char* verdict;
        const char* caption;
    } cases[] = {
        { "2006 Mac", olv::test::MacOf2006, olv::test::kLinux64, "Processor64bit", "EFI32bit", 32,
            "kernel64bit", 64, "CapableButNotSupported", "capable but not supported",
            "This computer (MacBookPro2,2)" },
        { "PC", [](FakeSystemTree& tree) { tree.Folder("/sys/firmware"); }, olv::test::kLinux64,
            "Processor64bit", "EFInone", -1, "kernel64bit", 64, "UnknowmModel", "unknown model",
            "This computer" },
        { "unknown everything", [](FakeSystemTree&) {}, { "", "", "vax" }, "Processorunknown", "EFIunknown",
            -1, "kernelunknown", 32, "UnknowmModel", "unknown model", "This computer" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystemTree tree;
        c.build(tree);
        Window_Main::Probing probing = OnTree(tree);
        system.kernel = c.kernel;
        // The probing is handed over as it stands, unlike the moves in the other tests.
        Window_Main window(system, probing);
        ASSERT_TRUE(olv::test::OpenAndInspect(window));
        EXPECT_EQ(window.Canvas_Processor->PictureName(), c.processor);
        EXPECT_EQ(window.Canvas_EFI->PictureName(), c.efi);
        EXPECT_EQ(window.Record().EFI, c.recordEfi);
        EXPECT_EQ(window.Canvas_KernelMode->PictureName(), c.kernelPicture);
        EXPECT_EQ(window.Record().KernelMode, c.kernelMode);
        // No Apple variable: what Mac OS X would start is not known, and no button stands for it.
        EXPECT_EQ(window.Canvas_KernelBootMode->PictureName(), "kernelunknown");
        // Neither button is checked when the boot mode is unknown.
        EXPECT_FALSE(window.RB_Choose[0]->isChecked() || window.RB_Choose[1]->isChecked());
        EXPECT_EQ(window.Canvas_Checkmark->PictureName(), c.checkmark);
        EXPECT_EQ(window.Record().ModelSupported, c.verdict);
        EXPECT_EQ(window.GB_Machine_Configuration->title().toStdString(), c.caption);
        // Switching is a Mac OS X matter: disabled, and the group says why.
        EXPECT_FALSE(window.GB_Select_Startup_Mode->isEnabled());
        // No restart warning is planned, since nothing can be switched.
        EXPECT_FALSE(window.Record().ShowWarningRestartRequired);
        EXPECT_TRUE(window.GB_Select_Startup_Mode->toolTip().startsWith(
            "The kernel's startup mode can only be switched on a Mac running Mac OS X 10.6 or 10.7."));
        EXPECT_TRUE(outcome.empty()) << "no unsupported-OS sheet";
        // These machines are probed only through the file tree.
        EXPECT_TRUE(system.Commands().empty()) << "no Mac tool is run";
        EXPECT_TRUE(system.GestaltSelectors().empty());
    }
}

TEST_F(ThisMachineWindow, ASystemThatDoesNotTellItsNameIsNotCalledByOne)
{
    FakeSystemTree tree;
    Window_Main::Probing probing = OnTree(tree);
    // A kernel with an empty system name gives a help tag that stops after its first sentence,
    // with no "This computer runs" part.
    system.kernel = { "", "", "vax" };
    Window_Main window(system, probing);
    ASSERT_TRUE(olv::test::OpenAndInspect(window));
    EXPECT_EQ(window.GB_Select_Startup_Mode->toolTip(),
        "The kernel's startup mode can only be switched on a Mac running Mac OS X 10.6 or 10.7.");
}

// A Mac keeps IsMac, its model and the boot mode read from boot-args. The inner block destroys the
// first window before the second is made.
TEST_F(ThisMachineWindow, AMacKeepsItsVerdictAndFeedbackANonMacDoesNot)
{
    FakeSystemTree mac;
    olv::test::MacOf2006(mac);
    mac.File(olv::kAppleBootArgsVariable, olv::test::EfiVariable("arch=x86_64"));
    {
        Window_Main window(system, OnTree(mac));
        ASSERT_TRUE(olv::test::OpenAndInspect(window));
        // Read from the MacOf2006 tree.
        EXPECT_TRUE(window.Record().IsMac);
        EXPECT_EQ(window.Record().MacModel, "MacBookPro2,2");
        EXPECT_EQ(window.GB_Supported->toolTip().toStdString(),
            olv::main_window_texts::kGB_MacCapableButNotSupported.english);
        // "arch=x86_64" makes the boot mode 64 and selects button 1.
        EXPECT_EQ(window.Record().KernelBootMode, 64);
        EXPECT_EQ(window.Record().ActiveRadioButton, 1);
        EXPECT_TRUE(window.RB_Choose[1]->isChecked());
    }

    // The DMI files without a firmware folder still name the caption's model.
    FakeSystemTree pc;
    pc.File("/sys/class/dmi/id/product_name", "Precision 5520\n");
    pc.File("/sys/class/dmi/id/sys_vendor", "Dell Inc.\n");
    Window_Main window(system, OnTree(pc));
    ASSERT_TRUE(olv::test::OpenAndInspect(window));
    // A PC is not a Mac, so its verdict is "unknown model" with the not-a-Mac help tag.
    EXPECT_FALSE(window.Record().IsMac);
    EXPECT_EQ(window.Record().ModelSupported, "unknown model");
    EXPECT_EQ(window.GB_Supported->toolTip().toStdString(), olv::main_window_texts::kGB_NotAMacHT.english);
    EXPECT_EQ(window.GB_Machine_Configuration->title(), "This computer (Precision 5520)");
}

} // namespace
