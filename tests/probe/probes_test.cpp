#include "tests/support/probe_fakes.h"

#include "base/error_handling.h"
#include "base/exceptions.h"

#include <gtest/gtest.h>

namespace olv::test {
namespace {

const std::string kCpuCommand = "sysctl hw.cpu64bit_capable";
const std::string kEfiCommand = "ioreg -l -p IODeviceTree | grep firmware-abi";
const std::string kBootPrefsCommand = "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot";
const std::string kNvramCommand = "nvram -p";
const std::string kProfilerCommand = "system_profiler SPSoftwareDataType";
const std::string kModelCommand = "sysctl hw.model";

// Catches what the probes report instead of printing it.
class ReportedExceptions {
public:
    ReportedExceptions()
    {
        InstallExceptionHandler([this](const std::exception_ptr& error, const std::string& label) {
            labels.push_back(label);
            messages.push_back(ErrorMessageFor(error, label).value_or("?"));
            return true;
        });
    }
    ~ReportedExceptions() { InstallExceptionHandler(nullptr); }
    std::vector<std::string> labels;
    std::vector<std::string> messages;
};

TEST(Determine_OS_Version, BelowTenSixDisablesTheSwitchAndShowsTheSheet)
{
    struct Case {
        std::optional<int32_t> sysv;
        bool below;
    } cases[] = {
        { 0x1058, true }, // 10.5.8
        { 0x1049, true }, // 10.4.9
        { 0x1060, false }, // 10.6 exactly
        { 0x1068, false }, // 10.6.8
        { 0x1095, false }, // 10.10.5, minor capped at 9
        { std::nullopt, false }, // no answer: the switch stays allowed
    };
    for (const Case& c : cases) {
        ProbeFixture f;
        f.system.versions.erase("sysv");
        if (c.sysv)
            f.system.versions["sysv"] = *c.sysv;
        ProbeContext context = f.Context();
        Determine_OS_Version(context);
        SCOPED_TRACE(c.sysv.value_or(-1));
        EXPECT_EQ(f.system.GestaltSelectors(), std::vector<std::string> { "sysv" });
        EXPECT_EQ(f.view.enabledCalls, std::vector<bool> { !c.below });
        EXPECT_EQ(f.record.ShowWarningRestartRequired, !c.below);
        EXPECT_EQ(f.view.noLeoWarnings, c.below ? 1 : 0);
        EXPECT_TRUE(f.system.Commands().empty());
        EXPECT_TRUE(f.view.pictures.empty());
    }
}

TEST(Determine_Processor, OnlyTheCapabilityOneShowsTheSixtyFourBitChip)
{
    struct Case {
        const char* output;
        const char* picture;
    } cases[] = {
        { "hw.cpu64bit_capable: 1\n", "Processor 64 bit.png" },
        { "HW.CPU64BIT_CAPABLE: 1", "Processor 64 bit.png" },
        { "hw.cpu64bit_capable: 0\n", "Processor 32 bit.png" },
        { "", "Processor 32 bit.png" },
        { "sh: 1: sysctl: not found\n", "Processor 32 bit.png" },
        { "second-level name cpu64bit_capable in hw.cpu64bit_capable is invalid\n", "Processor 32 bit.png" },
    };
    for (const Case& c : cases) {
        ProbeFixture f;
        f.system.outputs[kCpuCommand] = c.output;
        ProbeContext context = f.Context();
        Determine_Processor(context);
        EXPECT_EQ(f.system.Commands(), std::vector<std::string> { kCpuCommand });
        EXPECT_EQ(
            f.view.pictures, (std::map<StatusCanvas, std::string> { { StatusCanvas::Processor, c.picture } }))
            << c.output;
    }
}

TEST(Determine_EFI, SixtyFourWinsAndNeitherDisablesTheSwitch)
{
    struct Case {
        const char* output;
        int32_t efi;
        const char* picture;
    } cases[] = {
        { "    | |   \"firmware-abi\" = <\"EFI32\">\n", 32, "EFI 32bit.png" },
        { "    | |   \"firmware-abi\" = <\"EFI64\">\n", 64, "EFI 64bit.png" },
        { "<\"EFI32\"> <\"EFI64\">", 64, "EFI 64bit.png" },
        { "<\"EFI64\"> <\"EFI32\">", 64, "EFI 64bit.png" },
        { "\"firmware-abi\" = <\"efi64\">", 64, "EFI 64bit.png" },
        { "    | |   \"firmware-abi\" = <\"EFI16\">\n", -1, "EFI unknown.png" },
        { "", -1, "EFI unknown.png" },
    };
    for (const Case& c : cases) {
        ProbeFixture f;
        f.system.outputs[kEfiCommand] = c.output;
        f.record.ShowWarningRestartRequired = true; // as the version probe leaves it on 10.6
        ProbeContext context = f.Context();
        Determine_EFI(context);
        SCOPED_TRACE(c.output);
        EXPECT_EQ(f.system.Commands(), std::vector<std::string> { kEfiCommand });
        EXPECT_EQ(f.record.EFI, c.efi);
        EXPECT_EQ(f.view.pictures[StatusCanvas::EFI], c.picture);
        bool recognised = c.efi != -1;
        EXPECT_EQ(f.view.enabledCalls, recognised ? std::vector<bool> {} : std::vector<bool> { false });
        EXPECT_EQ(f.record.ShowWarningRestartRequired, recognised);
    }
}

TEST(Determine_KernelBootMode, EitherSourceAskingForX86_64Suffices)
{
    struct Case {
        const char* bootPrefs;
        const char* nvram;
        int32_t mode;
    } cases[] = {
        { "{\n    \"Kernel Flags\" = \"arch=x86_64\";\n}\n", "", 64 },
        { "{\n    \"Kernel Flags\" = \"\";\n}\n", "boot-args\tarch=x86_64\n", 64 }, // only the second command
        { "{\n    \"Kernel Flags\" = \"arch=x86_64\";\n}\n", "boot-args\tarch=i386\n", 64 },
        { "{\n    \"Kernel Flags\" = \"arch=i386\";\n}\n", "boot-args\t-v arch=X86_64\n", 64 },
        { "{\n    \"Kernel Flags\" = \"arch=i386\";\n}\n", "boot-args\tarch=i386\n", 32 },
        { "{\n    \"Kernel Flags\" = \"\";\n}\n", "efi-boot-device\t<array>...\n", 32 },
        { "The domain/default pair of (/Library/Preferences/SystemConfiguration/com.apple.Boot, ...) does "
          "not exist\n",
            "", 32 },
        { "", "", 32 },
    };
    for (const Case& c : cases) {
        ProbeFixture f;
        GlobalProperties::KernelBootMode = 64; // the probe starts from 32 itself
        f.system.outputs[kBootPrefsCommand] = c.bootPrefs;
        f.system.outputs[kNvramCommand] = c.nvram;
        ProbeContext context = f.Context();
        Determine_KernelBootMode(context);
        SCOPED_TRACE(std::string(c.bootPrefs) + " / " + c.nvram);
        EXPECT_EQ(f.system.Commands(), (std::vector<std::string> { kBootPrefsCommand, kNvramCommand }));
        EXPECT_EQ(f.system.RunnersMade(), 1) << "both commands run on one runner";
        EXPECT_EQ(GlobalProperties::KernelBootMode, c.mode);
        int index = c.mode == 64 ? 1 : 0;
        EXPECT_EQ(f.view.selectedButtons, std::vector<int> { index });
        EXPECT_EQ(f.record.ActiveRadioButton, index);
        EXPECT_EQ(f.view.pictures[StatusCanvas::KernelBootMode],
            c.mode == 64 ? "Kernel Boot Mode 64bit.png" : "Kernel Boot Mode 32bit.png");
    }
}

TEST(Determine_KernelMode, AnyOfTheElevenAnswerLinesMeansSixtyFour)
{
    const char* positive[] = {
        "64-bit Kernel and Extensions: Yes",
        "64-Bit-Kernel and -Erweiterungen: Ja",
        "Noyau et extensions 64 bits: Oui",
        "Extensiones y kernel de 64 bits: S\u00ed",
        "Estensioni e Kernel a 64 bit: S\u00ec",
        "Kernel de 64-bit e Extens\u00f5es: Sim",
        "Kernel e extens\u00f5es de 64 bits: Sim",
        "64-bits kernel en extensies: Ja",
        "64-bitars k\u00e4rna och till\u00e4gg: Ja",
        "64 bit Kernel og udvidelser: Ja",
        "64-bitowe j\u0105dro i rozszerzenia: Tak",
        "64-BITOWE J\u0104DRO I ROZSZERZENIA: TAK",
    };
    const char* negative[] = {
        "64-bit Kernel and Extensions: No",
        "64-Bit-Kernel and -Erweiterungen: Nein",
        "64-Bit-Kernel und -Erweiterungen: Ja", // matched as the system writes it, with "and"
        "64-bitars k\u00e4rna och till\u00e4gg: Nej",
        "64-bitars ka\u0308rna och tilla\u0308gg: Ja", // decomposed accents are not the line
        "64-bitowe j\u0105dro i rozszerzenia: Nie",
        "64-bittinen ydin ja laajennukset: Kyll\u00e4", // a language the table does not know
        "",
    };
    auto run = [](const std::string& line) {
        ProbeFixture f;
        f.system.outputs[kProfilerCommand]
            = "Software:\n\n    System Software Overview:\n\n      " + line + "\n      Boot Mode: Normal\n";
        ProbeContext context = f.Context();
        Determine_KernelMode(context);
        EXPECT_EQ(f.system.Commands(), std::vector<std::string> { kProfilerCommand });
        EXPECT_EQ(f.view.pictures[StatusCanvas::KernelMode],
            GlobalProperties::KernelMode == 64 ? "kernel 64bit.png" : "kernel 32bit.png");
        return GlobalProperties::KernelMode;
    };
    for (const char* line : positive)
        EXPECT_EQ(run(line), 64) << line;
    for (const char* line : negative)
        EXPECT_EQ(run(line), 32) << line;
}

TEST(Determine_KernelMode, NeverSetsTheModeBackTo32)
{
    ProbeFixture f;
    GlobalProperties::KernelMode = 64;
    f.system.outputs[kProfilerCommand] = "64-bit Kernel and Extensions: No\n";
    ProbeContext context = f.Context();
    Determine_KernelMode(context);
    EXPECT_EQ(GlobalProperties::KernelMode, 64);
    EXPECT_EQ(f.view.pictures[StatusCanvas::KernelMode], "kernel 64bit.png");
}

struct ModelCase {
    const char* output;
    const char* model;
    const char* verdict;
    const char* picture;
    const char* helpTagStart;
};

TEST(Determine_SupportedStatus, CutsTheModelAndLooksItUp)
{
    const ModelCase cases[] = {
        { "hw.model: MacBookPro5,1\n", "MacBookPro5,1", "capable", "CheckMarkSupported.png",
            "The green check mark" },
        // Without a final line end the identifier keeps its last character.
        { "hw.model: MacBookPro5,1", "MacBookPro5,1", "capable", "CheckMarkSupported.png",
            "The green check mark" },
        { "hw.model: MacBookPro5,1\r\n", "MacBookPro5,1", "capable", "CheckMarkSupported.png",
            "The green check mark" },
        { "hw.model: iMac4,1", "iMac4,1", "not supported", "CheckMarkNotSupported.png", "The red cross" },
        { "HW.MODEL: macbookpro5,1\n", "macbookpro5,1", "capable", "CheckMarkSupported.png",
            "The green check mark" },
        { "hw.model: Xserve3,1\n", "Xserve3,1", "default", "CheckMarkSupported.png", "The green check mark" },
        { "hw.model: iMac11,1\n", "iMac11,1", "capable", "CheckMarkNotSupportedButWorks.png",
            "A green check mark on top" },
        { "hw.model: MacBook5,1\n", "MacBook5,1", "capable but not supported", "CapableButNotSupported.png",
            "A green check mark with a forbidden sign" },
        { "hw.model: MacBookPro1,1\n", "MacBookPro1,1", "not supported", "CheckMarkNotSupported.png",
            "The red cross" },
        { "hw.model: MacBookPro9,1\n", "MacBookPro9,1", "unknown model", "Unknowm Model.png",
            "Your Mac model is not" },
        { "hw.model: MacBookPro5,1 \n", "MacBookPro5,1 ", "unknown model", "Unknowm Model.png",
            "Your Mac model is not" },
        { "hw.model: MacBookPro5,1\n\n", "MacBookPro5,1\n", "unknown model", "Unknowm Model.png",
            "Your Mac model is not" },
        { "hw.model: iMac9,1\nhw.model: Xserve3,1\n", "iMac9,1", "capable", "CheckMarkSupported.png",
            "The green check mark" },
        { "model: MacBookPro5,1\n", "", "unknown model", "Unknowm Model.png", "Your Mac model is not" },
        { "hw.model: \n", "", "unknown model", "Unknowm Model.png", "Your Mac model is not" },
        { "", "", "unknown model", "Unknowm Model.png", "Your Mac model is not" },
    };
    for (const ModelCase& c : cases) {
        ProbeFixture f;
        f.system.outputs[kModelCommand] = c.output;
        ProbeContext context = f.Context();
        Determine_SupportedStatus(context);
        SCOPED_TRACE(c.output);
        EXPECT_EQ(f.system.Commands(), std::vector<std::string> { kModelCommand });
        EXPECT_EQ(GlobalProperties::MacModel, c.model);
        EXPECT_EQ(f.record.ModelSupported, c.verdict);
        EXPECT_EQ(f.view.pictures[StatusCanvas::Checkmark], c.picture);
        EXPECT_EQ(f.view.supportedHelpTag.rfind(c.helpTagStart, 0), 0u) << f.view.supportedHelpTag;
        EXPECT_EQ(f.view.caption, std::string("Your Current Configuration (") + c.model + "):");
    }
}

TEST(Determine_SupportedStatus, EveryListedModelInItsTable)
{
    struct Table {
        const char* verdict;
        const char* picture;
        std::vector<const char*> models;
    } tables[] = {
        { "capable", "CheckMarkSupported.png",
            { "MacPro3,1", "MacPro4,1", "MacPro5,1", "iMac8,1", "iMac9,1", "MacBookPro4,1", "MacBookPro5,1",
                "MacBookPro5,2" } },
        { "default", "CheckMarkSupported.png", { "Xserve2,1", "Xserve3,1" } },
        { "capable", "CheckMarkNotSupportedButWorks.png",
            { "MacBookPro5,3", "MacBookPro5,4", "MacBookPro5,5", "MacBookPro6,1", "iMac10,1", "iMac11,1" } },
        { "capable but not supported", "CapableButNotSupported.png",
            { "MacPro1,1", "MacPro2,1", "iMac5,1", "iMac5,2", "iMac6,1", "iMac7,1", "MacBook2,1",
                "MacBook3,1", "MacBook4,1", "MacBook5,1", "MacBook5,2", "MacBook6,1", "MacBookAir1,1",
                "MacBookAir2,1", "MacBookPro2,1", "MacBookPro2,2", "MacBookPro3,1", "Macmini2,1",
                "Macmini3,1" } },
        { "not supported", "CheckMarkNotSupported.png",
            { "Macmini1,1", "iMac4,1", "iMac4,2", "MacBook1,1", "MacBookPro1,1", "MacBookPro1,2" } },
    };
    for (const Table& table : tables) {
        for (const char* model : table.models) {
            ProbeFixture f;
            f.system.outputs[kModelCommand] = std::string("hw.model: ") + model + "\n";
            ProbeContext context = f.Context();
            Determine_SupportedStatus(context);
            EXPECT_EQ(f.record.ModelSupported, table.verdict) << model;
            EXPECT_EQ(f.view.pictures[StatusCanvas::Checkmark], table.picture) << model;
        }
    }
}

TEST(RunAllProbes, EveryCommandPrintingNothing)
{
    ProbeFixture f;
    ProbeContext context = f.Context();
    RunAllProbes(context);
    EXPECT_EQ(f.system.Commands(),
        (std::vector<std::string> {
            kCpuCommand, kEfiCommand, kBootPrefsCommand, kNvramCommand, kProfilerCommand, kModelCommand }));
    EXPECT_EQ(GlobalProperties::KernelMode, 32);
    EXPECT_EQ(GlobalProperties::KernelBootMode, 32);
    EXPECT_EQ(f.record.ActiveRadioButton, 0);
    EXPECT_EQ(f.record.EFI, -1);
    EXPECT_FALSE(f.record.ShowWarningRestartRequired);
    EXPECT_EQ(
        f.view.enabledCalls, (std::vector<bool> { true, false })); // the version allows, the firmware stops
    EXPECT_EQ(GlobalProperties::MacModel, "");
    EXPECT_EQ(f.record.ModelSupported, "unknown model");
    EXPECT_EQ(f.view.caption, "Your Current Configuration ():");
}

TEST(RunAllProbes, BelowTenSixA64BitFirmwareDoesNotEnableTheSwitch)
{
    ProbeFixture f;
    f.system.versions["sysv"] = 0x1058;
    f.system.outputs[kEfiCommand] = "\"firmware-abi\" = <\"EFI64\">\n";
    ProbeContext context = f.Context();
    RunAllProbes(context);
    EXPECT_EQ(f.record.EFI, 64);
    EXPECT_EQ(f.view.enabledCalls, std::vector<bool> { false });
    EXPECT_FALSE(f.record.ShowWarningRestartRequired);
    EXPECT_EQ(f.view.noLeoWarnings, 1);
}

TEST(RunAllProbes, AnExceptionStopsOnlyItsProbeAndKeepsWhatItSet)
{
    ReportedExceptions reported;
    ProbeFixture f;
    f.system.outputs[kBootPrefsCommand] = "\"Kernel Flags\" = \"arch=x86_64\";";
    f.system.outputs[kProfilerCommand] = "64-bit Kernel and Extensions: Yes\n";
    f.system.outputs[kModelCommand] = "hw.model: Xserve3,1\n";
    f.system.throwOn = kNvramCommand;
    GlobalProperties::KernelBootMode = 64;
    ProbeContext context = f.Context();
    RunAllProbes(context);

    EXPECT_EQ(reported.labels, std::vector<std::string> { "Window_Main.Determine_KernelBootMode" });
    EXPECT_EQ(reported.messages,
        std::vector<std::string> { "ShellNotRunningException in Window_Main.Determine_KernelBootMode" });
    // The boot-mode probe got as far as its first command: no button, no picture.
    EXPECT_EQ(GlobalProperties::KernelBootMode, 64);
    EXPECT_TRUE(f.view.selectedButtons.empty());
    EXPECT_EQ(f.view.pictures.count(StatusCanvas::KernelBootMode), 0u);
    // The probes after it ran.
    EXPECT_EQ(GlobalProperties::KernelMode, 64);
    EXPECT_EQ(f.record.ModelSupported, "default");
}

TEST(RunAllProbes, NoShellReportsEachProbeUnderItsOwnLabel)
{
    ReportedExceptions reported;
    ProbeFixture f;
    f.system.noShell = true;
    ProbeContext context = f.Context();
    RunAllProbes(context);
    EXPECT_EQ(reported.labels,
        (std::vector<std::string> { "Window_Main.Determine_Processor", "Window_Main.Determine_EFI",
            "Window_Main.Determine_KernelBootMode", "Window_Main.Determine_KernelMode",
            "Window_Main.Determine_SupportedStatus" }));
    EXPECT_TRUE(f.record.ShowWarningRestartRequired); // the version probe needs no shell
    EXPECT_TRUE(f.view.pictures.empty());
    EXPECT_EQ(f.record.ModelSupported, ""); // not set: no feedback request at close
}

} // namespace
} // namespace olv::test
