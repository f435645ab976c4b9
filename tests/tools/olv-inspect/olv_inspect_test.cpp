// olv-inspect as a process against simulated Macs, and its two report forms.
#include "tests/macsim/simulated_mac.h"
#include "tests/probe/fakes.h"
#include "tests/tools/process.h"
#include "tools/olv-inspect/inspection.h"
#include "tools/olv-inspect/report_format.h"

#include <gtest/gtest.h>

namespace olv::test {
namespace {

ProcessResult Inspect(const std::vector<std::string>& args = {})
{
    std::vector<std::string> argv { OLV_INSPECT };
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

TEST(OlvInspect, PrintsTheRecordOfTheMachineOnPath)
{
    struct Case {
        const char* profile;
        const char* text;
    } cases[] = {
        { "MacBookPro5,1",
            "os_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 64\nefi: 64\nkernel_boot_mode: 32\n"
            "kernel_mode: 32\nmac_model: MacBookPro5,1\nmodel_supported: capable\n" },
        { "MacBookPro5,1-10.5.8",
            "os_version: 10.5.8\nmode_selection_enabled: no\nprocessor: 64\nefi: 64\nkernel_boot_mode: 32\n"
            "kernel_mode: 32\nmac_model: MacBookPro5,1\nmodel_supported: capable\n" },
        { "MacBookPro5,1-10.6.0",
            "os_version: 10.6.0\nmode_selection_enabled: yes\nprocessor: 64\nefi: 64\nkernel_boot_mode: 32\n"
            "kernel_mode: 32\nmac_model: MacBookPro5,1\nmodel_supported: capable\n" },
        { "MacBookPro5,3",
            "os_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 64\nefi: 64\nkernel_boot_mode: 64\n"
            "kernel_mode: 64\nmac_model: MacBookPro5,3\nmodel_supported: capable\n" },
        { "iMac4,1",
            "os_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 32\nefi: 32\nkernel_boot_mode: 32\n"
            "kernel_mode: 32\nmac_model: iMac4,1\nmodel_supported: not supported\n" },
        { "broken-tools-missing",
            "os_version: unknown\nmode_selection_enabled: no\nprocessor: 32\nefi: -1\nkernel_boot_mode: 32\n"
            "kernel_mode: 32\nmac_model: \nmodel_supported: unknown model\n" },
    };
    for (const Case& c : cases) {
        SimulatedMac mac(c.profile);
        ProcessResult result = Inspect();
        EXPECT_EQ(result.out, c.text) << c.profile;
        EXPECT_EQ(result.err, "") << c.profile;
        EXPECT_EQ(result.status, 0) << c.profile;
    }
}

TEST(OlvInspect, JsonHasTheSameNamesAndTypedValues)
{
    SimulatedMac mac("Xserve3,1");
    ProcessResult result = Inspect({ "--json" });
    EXPECT_EQ(result.out,
        "{\"os_version\": \"10.6.8\", \"mode_selection_enabled\": true, \"processor\": 64, \"efi\": 64, "
        "\"kernel_boot_mode\": 32, \"kernel_mode\": 64, \"mac_model\": \"Xserve3,1\", "
        "\"model_supported\": \"default\"}\n");
    EXPECT_EQ(result.status, 0);
}

TEST(OlvInspect, AFailingProbeIsReportedAndTheRunGoesOn)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers check memory through a pipe, which this case takes away";
#endif
    SimulatedMac mac("MacBookPro5,1");
    // One free descriptor, enough to start but too few for the shell's pipe: every probe that
    // runs a command fails; the version probe finds Gestalt silent, which is no error.
    ProcessResult result
        = RunProcess({ "/bin/sh", "-c", std::string("exec 3>&-; ulimit -n 4; exec '") + OLV_INSPECT + "'" });
    EXPECT_EQ(result.err,
        "ShellNotAvailableException in Window_Main.Determine_Processor\n"
        "ShellNotAvailableException in Window_Main.Determine_EFI\n"
        "ShellNotAvailableException in Window_Main.Determine_KernelBootMode\n"
        "ShellNotAvailableException in Window_Main.Determine_KernelMode\n"
        "ShellNotAvailableException in Window_Main.Determine_SupportedStatus\n");
    EXPECT_EQ(result.out,
        "os_version: unknown\nmode_selection_enabled: yes\nprocessor: unknown\nefi: -1\nkernel_boot_mode: "
        "32\n"
        "kernel_mode: 32\nmac_model: \nmodel_supported: \n");
    EXPECT_EQ(result.status, 1);
}

TEST(OlvInspect, RefusesUnknownArguments)
{
    ProcessResult result = Inspect({ "--jsn" });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("unknown argument '--jsn'"), std::string::npos);
}

TEST(OlvInspectReport, TextsStayOneLineAndValidJson)
{
    inspect::Findings f;
    f.osVersion = "10.6.8";
    f.processor = 64;
    f.macModel = std::string("A\nkernel_mode: 64\\\t\x01\xff\"", 22);
    f.modelSupported = "unknown model";
    EXPECT_EQ(inspect::TextReport(f),
        "os_version: 10.6.8\nmode_selection_enabled: yes\nprocessor: 64\nefi: -1\nkernel_boot_mode: 32\n"
        "kernel_mode: 32\nmac_model: A\\nkernel_mode: 64\\\\\\t\\x01\xff\"\nmodel_supported: unknown "
        "model\n");
    EXPECT_EQ(inspect::JsonReport(f),
        "{\"os_version\": \"10.6.8\", \"mode_selection_enabled\": true, \"processor\": 64, \"efi\": -1, "
        "\"kernel_boot_mode\": 32, \"kernel_mode\": 32, \"mac_model\": \"A\\nkernel_mode: "
        "64\\\\\\t\\u0001\\ufffd\\\"\", "
        "\"model_supported\": \"unknown model\"}\n");

    inspect::Findings unknown;
    unknown.macModel = "i\u00e4";
    EXPECT_NE(inspect::JsonReport(unknown).find(
                  "\"os_version\": null, \"mode_selection_enabled\": true, \"processor\": null"),
        std::string::npos);
    EXPECT_NE(inspect::JsonReport(unknown).find("\"mac_model\": \"i\u00e4\""), std::string::npos);
}

TEST(OlvInspectReport, NamesTheVersionGestaltSaw)
{
    EXPECT_EQ(inspect::VersionText(0x1058), "10.5.8");
    EXPECT_EQ(inspect::VersionText(0x1060), "10.6.0");
    // "sysv" stops at 9; the three numbers tell 10.10.5 from 10.9.5.
    FakeMachine machine;
    std::vector<std::string> asked;
    inspect::Findings f
        = inspect::Inspect(machine.Factory(), [&](std::string_view selector) -> std::optional<int32_t> {
              asked.emplace_back(selector);
              if (selector == "sysv")
                  return 0x1095;
              return selector == "sys1" ? 10 : selector == "sys2" ? 10 : 5;
          });
    EXPECT_EQ(f.osVersion, "10.10.5");
    EXPECT_EQ(asked, (std::vector<std::string> { "sysv", "sys1", "sys2", "sys3" }));
    EXPECT_TRUE(f.errors.empty());
}

} // namespace
} // namespace olv::test
