// The six probes on given outputs: what each finds, what it asks, and how a failure stops only
// its own probe.
#include "probe/model_tables.h"
#include "probe/probes.h"

#include "base/error_handling.h"
#include "base/exceptions.h"
#include "platform/system_fake.h"

#include <gtest/gtest.h>

namespace olv::test {
namespace {

// Output maps and command logs are keyed by these exact strings, so each must match character for
// character what its probe runs.
const std::string kCpuCommand = "sysctl hw.cpu64bit_capable";
const std::string kEfiCommand = "ioreg -l -p IODeviceTree | grep firmware-abi";
const std::string kBootPrefsCommand = "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot";
const std::string kNvramCommand = "nvram -p";
const std::string kProfilerCommand = "system_profiler SPSoftwareDataType";
const std::string kModelCommand = "sysctl hw.model";

// The order in which GatherAll runs the command-using probes; the version probe is absent because
// it asks Gestalt and runs no command.
const std::vector<std::string> kAllCommands
    = { kCpuCommand, kEfiCommand, kBootPrefsCommand, kNvramCommand, kProfilerCommand, kModelCommand };

// A 10.6 version, so the kernel probe does not fall back to 32 when no line is read, as the end of
// the kernel test shows.
const platform::SystemVersion kSnowLeopard { 10, 6, 8 };

// A Mac with 10.6.8 whose tools print nothing, unless the case says otherwise.
struct ProbeFixture {
    // Gestalt answers for the three version selectors; cases that need another version or none
    // replace or clear them.
    ProbeFixture() { system.versions = { { "sys1", 10 }, { "sys2", 6 }, { "sys3", 8 } }; }

    // Runs the probe of that name alone.
    MachineFindings Run(const char* name)
    {
        // Walks every step and gathers only the one whose name matches; an unknown name gathers
        // nothing and returns empty findings.
        MachineFindings findings;
        for (const ProbeStep& step : ProbeSteps()) {
            if (std::string(step.name) == name)
                Gather(step, system, nullptr, findings);
        }
        return findings;
    }

    platform::FakeSystem system;
};

// The exceptions' report lines, as the error report would name them.
std::vector<std::string> Raised(const MachineFindings& findings)
{
    // Failures without an exception are skipped, so the list holds only raised exceptions, in the
    // order the probes failed.
    std::vector<std::string> lines;
    for (const ProbeFailure& failure : findings.failures) {
        if (failure.error)
            lines.push_back(ErrorMessageFor(failure.error, failure.label).value_or("?"));
    }
    return lines;
}

TEST(Determine_OS_Version, AsksTheThreeNumbersAndBelowTenSixIsTold)
{
    struct Case {
        std::optional<platform::SystemVersion> version;
        bool below;
    } cases[] = {
        { platform::SystemVersion { 10, 5, 8 }, true }, { platform::SystemVersion { 10, 4, 9 }, true },
        { platform::SystemVersion { 10, 6, 0 }, false }, { platform::SystemVersion { 10, 6, 8 }, false },
        { platform::SystemVersion { 10, 10, 5 }, false }, // no minor capped at 9
        { std::nullopt, false }, // no answer: the switch stays allowed
    };
    // A fresh fixture per case, so neither the Gestalt log nor the command log carries over
    // between cases.
    for (const Case& c : cases) {
        ProbeFixture f;
        f.system.versions.clear();
        // With no version set, "sys1" goes unanswered and the probe asks no further selector, so
        // the log holds only "sys1".
        if (c.version)
            f.system.versions = { { "sys1", c.version->major }, { "sys2", c.version->minor },
                { "sys3", c.version->bugfix } };
        MachineFindings found = f.Run("Determine_OS_Version");
        // -1 labels the case with no answer.
        SCOPED_TRACE(c.version ? c.version->minor : -1);
        EXPECT_EQ(f.system.GestaltSelectors(),
            c.version ? (std::vector<std::string> { "sys1", "sys2", "sys3" })
                      : std::vector<std::string> { "sys1" });
        ASSERT_EQ(found.osVersion.has_value(), c.version.has_value());
        if (c.version) {
            EXPECT_EQ(found.osVersion->major, c.version->major);
            EXPECT_EQ(found.osVersion->minor, c.version->minor);
            EXPECT_EQ(found.osVersion->bugfix, c.version->bugfix);
        }
        // The test is numeric on the fields: 10.10.5 has minor 10, above 6, so it is not below; an
        // absent version counts as not below.
        EXPECT_EQ(BelowTenSix(found.osVersion), c.below);
        EXPECT_TRUE(f.system.Commands().empty());
    }
}

TEST(Determine_Processor, OnlyTheCapabilityLineTellsTheWidth)
{
    struct Case {
        const char* output;
        std::optional<int32_t> width;
    } cases[] = {
        { "hw.cpu64bit_capable: 1\n", 64 },
        { "HW.CPU64BIT_CAPABLE: 1", 64 },
        { "hw.cpu64bit_capable: 0\n", 32 },
        { "", std::nullopt },
        { "sh: 1: sysctl: not found\n", std::nullopt },
        { "second-level name cpu64bit_capable in hw.cpu64bit_capable is invalid\n", std::nullopt },
    };
    // Each output is checked through the probe and through ProcessorIn alone, which must agree:
    // "1" gives 64, "0" gives 32, and an error line or empty output gives nothing.
    for (const Case& c : cases) {
        ProbeFixture f;
        f.system.outputs[kCpuCommand] = c.output;
        MachineFindings found = f.Run("Determine_Processor");
        EXPECT_EQ(f.system.Commands(), std::vector<std::string> { kCpuCommand });
        EXPECT_EQ(found.processor, c.width) << c.output;
        // The upper-case case shows the line is matched regardless of case and needs no line end.
        EXPECT_EQ(ProcessorIn(c.output), c.width) << c.output;
    }
}

TEST(Determine_EFI, SixtyFourWinsAndNeitherIsUnknown)
{
    struct Case {
        const char* output;
        Firmware firmware;
    } cases[] = {
        { "    | |   \"firmware-abi\" = <\"EFI32\">\n", Firmware::EFI32 },
        { "    | |   \"firmware-abi\" = <\"EFI64\">\n", Firmware::EFI64 },
        { "<\"EFI32\"> <\"EFI64\">", Firmware::EFI64 },
        { "<\"EFI64\"> <\"EFI32\">", Firmware::EFI64 },
        { "\"firmware-abi\" = <\"efi64\">", Firmware::EFI64 },
        { "    | |   \"firmware-abi\" = <\"EFI16\">\n", Firmware::Unknown },
        { "", Firmware::Unknown },
    };
    // Any EFI64 tag wins whichever comes first; tags match regardless of case; an unlisted tag or
    // empty output is Unknown, which FirmwareRecognised rejects.
    for (const Case& c : cases) {
        ProbeFixture f;
        f.system.outputs[kEfiCommand] = c.output;
        MachineFindings found = f.Run("Determine_EFI");
        SCOPED_TRACE(c.output);
        EXPECT_EQ(f.system.Commands(), std::vector<std::string> { kEfiCommand });
        EXPECT_EQ(found.firmware, c.firmware);
        EXPECT_EQ(FirmwareRecognised(found.firmware), c.firmware != Firmware::Unknown);
    }
}

TEST(Determine_KernelBootMode, EitherSourceAskingForX86_64Suffices)
{
    struct Case {
        const char* bootPrefs;
        const char* nvram;
        std::optional<int32_t> mode; // nothing where a tool did not answer
    } cases[] = {
        { "{\n    \"Kernel Flags\" = \"arch=x86_64\";\n}\n", "", 64 },
        { "{\n    \"Kernel Flags\" = \"\";\n}\n", "boot-args\tarch=x86_64\n", 64 }, // only the second command
        { "{\n    \"Kernel Flags\" = \"arch=x86_64\";\n}\n", "boot-args\tarch=i386\n", 64 },
        { "{\n    \"Kernel Flags\" = \"arch=i386\";\n}\n", "boot-args\t-v arch=X86_64\n", 64 },
        { "{\n    \"Kernel Flags\" = \"arch=i386\";\n}\n", "boot-args\tarch=i386\n", 32 },
        { "{\n    \"Kernel Flags\" = \"\";\n}\n", "efi-boot-device\t<array>...\n", 32 },
        { "The domain/default pair of (/Library/Preferences/SystemConfiguration/com.apple.Boot, ...) does "
          "not exist\n",
            "boot-args\t\n", 32 },
        { "The domain/default pair of (/Library/Preferences/SystemConfiguration/com.apple.Boot, ...) does "
          "not exist\n",
            "", std::nullopt },
        { "", "", std::nullopt },
    };
    // 64 when either output asks for arch=x86_64, in any case; 32 when a tool answered without
    // asking for it; nothing when neither gave an answer, as in the last two cases.
    for (const Case& c : cases) {
        ProbeFixture f;
        f.system.outputs[kBootPrefsCommand] = c.bootPrefs;
        f.system.outputs[kNvramCommand] = c.nvram;
        MachineFindings found = f.Run("Determine_KernelBootMode");
        SCOPED_TRACE(std::string(c.bootPrefs) + " / " + c.nvram);
        // Both commands always run, even when the first already asks for x86_64, as in the first
        // and third cases.
        EXPECT_EQ(f.system.Commands(), (std::vector<std::string> { kBootPrefsCommand, kNvramCommand }));
        EXPECT_EQ(f.system.RunnersMade(), 1) << "both commands run on one runner";
        EXPECT_EQ(found.bootMode, c.mode);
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
    const struct {
        const char* line;
        std::optional<int32_t> width; // 32 where the line says no; nothing where none is read
    } negative[] = {
        { "64-bit Kernel and Extensions: No", 32 },
        { "64-Bit-Kernel and -Erweiterungen: Nein", 32 },
        { "64-Bit-Kernel und -Erweiterungen: Ja",
            std::nullopt }, // matched as the system writes it, with "and"
        { "64-bitars k\u00e4rna och till\u00e4gg: Nej", 32 },
        { "64-bitars ka\u0308rna och tilla\u0308gg: Ja",
            std::nullopt }, // decomposed accents are not the line
        { "64-bitowe j\u0105dro i rozszerzenia: Nie", 32 },
        { "64-bittinen ydin ja laajennukset: Kyll\u00e4",
            std::nullopt }, // a language the table does not know
        { "", std::nullopt },
    };
    // Wraps the line in profiler output at the tool's indent, with other lines around it, and runs
    // the kernel step (index 4: version, processor, firmware, boot mode, kernel) with 10.6.8
    // preset, since that step reads a version found before it.
    auto run = [](const std::string& line) {
        ProbeFixture f;
        f.system.outputs[kProfilerCommand]
            = "Software:\n\n    System Software Overview:\n\n      " + line + "\n      Boot Mode: Normal\n";
        MachineFindings found;
        found.osVersion = kSnowLeopard;
        Gather(ProbeSteps()[4], f.system, nullptr, found);
        EXPECT_EQ(f.system.Commands(), std::vector<std::string> { kProfilerCommand });
        return found.kernel;
    };
    // Every listed line reads as 64, the upper-case one too, so answer lines are matched
    // regardless of case.
    for (const char* line : positive)
        EXPECT_EQ(run(line), 64) << line;
    // A known line whose answer is not yes gives 32; a line not exactly as in the table, by
    // wording or by accent form, gives nothing.
    for (const auto& n : negative)
        EXPECT_EQ(run(n.line), n.width) << n.line;
    // Before 10.6 no 64-bit kernel exists: no line on it is a 32-bit one.
    EXPECT_EQ(KernelIn("Software:\n", platform::SystemVersion { 10, 5, 8 }), 32);
    // From 10.6 on, with no line read, the kernel stays unknown rather than 32.
    EXPECT_EQ(KernelIn("Software:\n", kSnowLeopard), std::nullopt);
}

TEST(Determine_SupportedStatus, CutsTheModelAndLooksItUp)
{
    const struct {
        const char* output;
        const char* model;
        const char* verdict;
        ModelSupport support;
    } cases[] = {
        { "hw.model: MacBookPro5,1\n", "MacBookPro5,1", "capable", ModelSupport::Supported },
        // Without a final line end the identifier keeps its last character.
        { "hw.model: MacBookPro5,1", "MacBookPro5,1", "capable", ModelSupport::Supported },
        { "hw.model: MacBookPro5,1\r\n", "MacBookPro5,1", "capable", ModelSupport::Supported },
        { "hw.model: iMac4,1", "iMac4,1", "not supported", ModelSupport::NotCapable },
        { "HW.MODEL: macbookpro5,1\n", "macbookpro5,1", "capable", ModelSupport::Supported },
        { "hw.model: Xserve3,1\n", "Xserve3,1", "default", ModelSupport::Default },
        { "hw.model: iMac11,1\n", "iMac11,1", "capable", ModelSupport::NotOfficiallySupportedButWorks },
        { "hw.model: MacBook5,1\n", "MacBook5,1", "capable but not supported",
            ModelSupport::CapableButNotSupported },
        { "hw.model: MacBookPro1,1\n", "MacBookPro1,1", "not supported", ModelSupport::NotCapable },
        { "hw.model: MacBookPro9,1\n", "MacBookPro9,1", "unknown model", ModelSupport::Unknown },
        { "hw.model: MacBookPro5,1 \n", "MacBookPro5,1 ", "unknown model", ModelSupport::Unknown },
        { "hw.model: MacBookPro5,1\n\n", "MacBookPro5,1\n", "unknown model", ModelSupport::Unknown },
        { "hw.model: iMac9,1\nhw.model: Xserve3,1\n", "iMac9,1", "capable", ModelSupport::Supported },
        { "model: MacBookPro5,1\n", "", "unknown model", ModelSupport::Unknown },
        { "hw.model: \n", "", "unknown model", ModelSupport::Unknown },
        { "", "", "unknown model", ModelSupport::Unknown },
    };
    // The model is cut after "hw.model: " up to the line end, matched regardless of case, with a
    // trailing "\r" dropped; a trailing space stays and makes the model unknown, and only the
    // first hw.model line counts.
    for (const auto& c : cases) {
        ProbeFixture f;
        f.system.outputs[kModelCommand] = c.output;
        MachineFindings found = f.Run("Determine_SupportedStatus");
        SCOPED_TRACE(c.output);
        EXPECT_EQ(f.system.Commands(), std::vector<std::string> { kModelCommand });
        EXPECT_EQ(found.model, c.model);
        EXPECT_EQ(found.verdict, c.verdict);
        // Lookup ignores case too: the lower-case model is still classified as supported.
        EXPECT_EQ(ClassifyModel(found.model).support, c.support);
    }
}

TEST(Determine_SupportedStatus, EveryListedModelInItsTable)
{
    struct Table {
        const char* verdict;
        ModelSupport support;
        std::vector<const char*> models;
    } tables[] = {
        { "capable", ModelSupport::Supported,
            { "MacPro3,1", "MacPro4,1", "MacPro5,1", "iMac8,1", "iMac9,1", "MacBookPro4,1", "MacBookPro5,1",
                "MacBookPro5,2" } },
        { "default", ModelSupport::Default, { "Xserve2,1", "Xserve3,1" } },
        { "capable", ModelSupport::NotOfficiallySupportedButWorks,
            { "MacBookPro5,3", "MacBookPro5,4", "MacBookPro5,5", "MacBookPro6,1", "iMac10,1", "iMac11,1" } },
        { "capable but not supported", ModelSupport::CapableButNotSupported,
            { "MacPro1,1", "MacPro2,1", "iMac5,1", "iMac5,2", "iMac6,1", "iMac7,1", "MacBook2,1",
                "MacBook3,1", "MacBook4,1", "MacBook5,1", "MacBook5,2", "MacBook6,1", "MacBookAir1,1",
                "MacBookAir2,1", "MacBookPro2,1", "MacBookPro2,2", "MacBookPro3,1", "Macmini2,1",
                "Macmini3,1" } },
        { "not supported", ModelSupport::NotCapable,
            { "Macmini1,1", "iMac4,1", "iMac4,2", "MacBook1,1", "MacBookPro1,1", "MacBookPro1,2" } },
    };
    // Each listed model becomes a one-line output and must land in its table; two tables share the
    // verdict "capable" and differ only in support.
    for (const Table& table : tables) {
        for (const char* model : table.models) {
            ProbeFixture f;
            f.system.outputs[kModelCommand] = std::string("hw.model: ") + model + "\n";
            MachineFindings found = f.Run("Determine_SupportedStatus");
            EXPECT_EQ(found.verdict, table.verdict) << model;
            EXPECT_EQ(ClassifyModel(found.model).support, table.support) << model;
        }
    }
}

TEST(GatherAll, EveryCommandPrintingNothingFindsNothingButTheVersion)
{
    ProbeFixture f;
    MachineFindings found = GatherAll(f.system);
    // All six commands run in step order even though every output is empty.
    EXPECT_EQ(f.system.Commands(), kAllCommands);
    EXPECT_EQ(f.system.RunnersMade(), 5) << "one runner a probe that runs commands";
    // The version comes from the fixture's three Gestalt answers, 10.6.8.
    EXPECT_EQ(f.system.GestaltSelectors(), (std::vector<std::string> { "sys1", "sys2", "sys3" }));
    ASSERT_TRUE(found.osVersion.has_value());
    EXPECT_EQ(found.osVersion->minor, 6);
    EXPECT_EQ(found.processor, std::nullopt);
    EXPECT_EQ(found.firmware, Firmware::Unknown);
    EXPECT_EQ(found.bootMode, std::nullopt);
    EXPECT_EQ(found.kernel, std::nullopt);
    EXPECT_EQ(found.model, "");
    // An empty model still gives the verdict "unknown model"; only a probe that failed leaves the
    // verdict empty, as the no-shell case shows.
    EXPECT_EQ(found.verdict, "unknown model");
    EXPECT_TRUE(found.failures.empty());
    // Each unknown finding says why.
    EXPECT_EQ(found.SourceOf("processor"), "sysctl hw.cpu64bit_capable printed nothing");
    EXPECT_EQ(found.SourceOf("mac_model"), "sysctl hw.model printed nothing");
}

TEST(GatherAll, AnExceptionStopsOnlyItsProbeWhichFindsNothing)
{
    ProbeFixture f;
    f.system.outputs[kBootPrefsCommand] = "\"Kernel Flags\" = \"arch=x86_64\";";
    f.system.outputs[kProfilerCommand] = "64-bit Kernel and Extensions: Yes\n";
    f.system.outputs[kModelCommand] = "hw.model: Xserve3,1\n";
    // The nvram command is the boot-mode probe's second; the exception ends that probe after its
    // first command has run.
    f.system.throwOn = kNvramCommand;
    MachineFindings found = GatherAll(f.system);

    // One exception, labelled with the boot-mode probe; the later probes still find kernel 64 and
    // the verdict "default" from their outputs.
    EXPECT_EQ(Raised(found),
        std::vector<std::string> { "ShellNotRunningException in Window_Main.Determine_KernelBootMode" });
    EXPECT_TRUE(found.Raised("Window_Main.Determine_KernelBootMode"));
    // The boot-mode probe got as far as its first command, and wrote nothing.
    EXPECT_EQ(found.bootMode, std::nullopt);
    // An empty source means the failed probe recorded nothing, not even the "printed nothing"
    // reason an unanswered command leaves.
    EXPECT_EQ(found.SourceOf("kernel_boot_mode"), "");
    // The probes after it ran.
    EXPECT_EQ(found.kernel, 64);
    EXPECT_EQ(found.verdict, "default");
}

TEST(GatherAll, NoShellFailsEachProbeThatRunsCommandsUnderItsOwnLabel)
{
    ProbeFixture f;
    f.system.noShell = true;
    MachineFindings found = GatherAll(f.system);
    // One report per probe that runs commands, in step order, each under its own probe's label.
    EXPECT_EQ(Raised(found),
        (std::vector<std::string> { "ShellNotAvailableException in Window_Main.Determine_Processor",
            "ShellNotAvailableException in Window_Main.Determine_EFI",
            "ShellNotAvailableException in Window_Main.Determine_KernelBootMode",
            "ShellNotAvailableException in Window_Main.Determine_KernelMode",
            "ShellNotAvailableException in Window_Main.Determine_SupportedStatus" }));
    EXPECT_TRUE(found.osVersion.has_value()) << "the version probe needs no shell";
    EXPECT_EQ(found.verdict, "") << "not read: no feedback request at close";
    // With no shell, no command line reaches the log.
    EXPECT_TRUE(f.system.Commands().empty());
}

} // namespace
} // namespace olv::test
