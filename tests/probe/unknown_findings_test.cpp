// Whether a tool's answer told a probe what it asks, and the cause olv-inspect names when not.
#include "probe/unknown_findings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace olv {
namespace {

constexpr const char* kDefaults = "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot";
const std::string kPreferences = "{\n    \"Kernel Flags\" = \"\";\n    Kernel = \"mach_kernel\";\n}\n";
const std::string kVariables = "SystemAudioVolume\t%80\nefi-boot-device\t<array></array>\n";

TEST(UnknownFindings, TheProcessorAndTheFirmwareWantTheirAnswerLine)
{
    EXPECT_EQ(ProcessorUnknown("hw.cpu64bit_capable: 1\n"), std::nullopt);
    EXPECT_EQ(ProcessorUnknown("hw.cpu64bit_capable: 0\n"), std::nullopt)
        << "a 32-bit processor is a finding";
    EXPECT_EQ(ProcessorUnknown(""), "sysctl hw.cpu64bit_capable printed nothing");
    EXPECT_EQ(ProcessorUnknown("\nsh: 1: sysctl: not found\nmore\n"),
        "sysctl hw.cpu64bit_capable answered \"sh: 1: sysctl: not found\"");
    EXPECT_EQ(ProcessorUnknown(std::string(200, 'x')),
        "sysctl hw.cpu64bit_capable answered \"" + std::string(80, 'x') + "...\"");
    EXPECT_EQ(FirmwareUnknown("| |   \"firmware-abi\" = <\"EFI32\">\n"), std::nullopt);
    EXPECT_EQ(FirmwareUnknown("  \"firmware-abi\" = <\"EFI\">"),
        "ioreg -l -p IODeviceTree | grep firmware-abi answered \"\"firmware-abi\" = <\"EFI\">\"");
}

TEST(UnknownFindings, TheBootModeWantsBothSettingsUnlessOneAsksForTheSixtyFourBitKernel)
{
    const struct {
        const char* what;
        std::string preferences;
        std::string variables;
        std::optional<std::string> why;
    } cases[] = {
        { "both answered, neither asks", kPreferences, kVariables, std::nullopt },
        { "no preferences file: the system's default", "Domain /Library/... does not exist\n", kVariables,
            std::nullopt },
        { "the preferences ask, nvram silent", "{ \"Kernel Flags\" = \"arch=x86_64\"; }", "", std::nullopt },
        { "boot-args ask, defaults missing", "sh: defaults: not found\n", "boot-args\tarch=x86_64\n",
            std::nullopt },
        { "nvram silent", kPreferences, "", std::string("nvram -p printed nothing") },
        { "defaults missing", "sh: defaults: not found\n", kVariables,
            std::string(kDefaults) + " answered \"sh: defaults: not found\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BootModeUnknown(c.preferences, c.variables), c.why);
    }
}

TEST(UnknownFindings, TheRunningKernelWantsItsLineInALanguageTheProgramReads)
{
    const bool snowLeopard = false;
    EXPECT_EQ(KernelModeUnknown("      64-bit Kernel and Extensions: Yes\n", snowLeopard), std::nullopt);
    EXPECT_EQ(KernelModeUnknown("      64-bit Kernel and Extensions: No\n", snowLeopard), std::nullopt);
    EXPECT_EQ(
        KernelModeUnknown("      64-bitars k\u00e4rna och till\u00e4gg: Nej\n", snowLeopard), std::nullopt);
    // Before 10.6 there is no 64-bit kernel, and no line on it.
    EXPECT_EQ(KernelModeUnknown("Software:\n", true), std::nullopt);
    EXPECT_EQ(KernelModeUnknown(
                  "Ohjelmisto:\n      64-bittinen kerneli ja laajennukset: Kyll\u00e4\n", snowLeopard),
        "system_profiler SPSoftwareDataType answered \"Ohjelmisto:\", with no line on the 64-bit kernel in a "
        "language the program reads");
    EXPECT_EQ(KernelModeUnknown("", false), "system_profiler SPSoftwareDataType printed nothing");
    EXPECT_EQ(ModelUnknown("hw.model: MacBookPro5,1\n", "MacBookPro5,1"), std::nullopt);
    EXPECT_EQ(ModelUnknown("", ""), "sysctl hw.model printed nothing");
}

} // namespace
} // namespace olv
