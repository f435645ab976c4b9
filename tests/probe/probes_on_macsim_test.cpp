// The whole probe sequence through the real shell and Gestalt, against simulated Macs.
#include "platform/system_host.h"
#include "probe/model_tables.h"
#include "probe/probes.h"
#include "tests/support/simulated_mac.h"

#include <gtest/gtest.h>

namespace olv::test {
namespace {

// What the window shows, where a tool told nothing the probe's default (32, firmware unknown).
struct Expected {
    // The simulated machine profile SimulatedMac loads; it also labels the trace of each check.
    const char* profile;
    bool enabled; // mode selection and ShowWarningRestartRequired
    int sheets; // unsupported-OS notices shown
    int32_t processor;
    int32_t efi;
    int32_t bootMode;
    int32_t kernelMode;
    const char* model;
    const char* verdict;
    ModelSupport checkmark;
};

// Gathers every probe through the real host system against the profile and compares each finding
// with `e`; an unknown processor, boot or kernel mode counts as 32 and unknown firmware as -1.
void Check(const Expected& e)
{
    // Set up before the host system and the gathering, and kept in scope until the checks end.
    SimulatedMac mac(e.profile);
    SCOPED_TRACE(e.profile);
    platform::HostSystem system;
    const MachineFindings found = GatherAll(system);

    EXPECT_TRUE(found.failures.empty());
    // Mode selection is enabled only when the version is not below 10.6 and the firmware was
    // recognised: the 10.5.8 profile and every profile with firmware -1 turn it off.
    EXPECT_EQ(!BelowTenSix(found.osVersion) && FirmwareRecognised(found.firmware), e.enabled);
    // One unsupported-OS notice when the version is below 10.6, otherwise none.
    EXPECT_EQ(BelowTenSix(found.osVersion) ? 1 : 0, e.sheets);
    EXPECT_EQ(found.processor.value_or(32), e.processor);
    EXPECT_EQ(found.firmware == Firmware::EFI64 ? 64 : found.firmware == Firmware::EFI32 ? 32 : -1, e.efi);
    EXPECT_EQ(found.bootMode.value_or(32), e.bootMode);
    EXPECT_EQ(found.kernel.value_or(32), e.kernelMode);
    EXPECT_EQ(found.model, e.model);
    EXPECT_EQ(found.verdict, e.verdict);
    // The checkmark is found by classifying the model again, apart from the verdict: the verdict
    // "capable" comes with Supported for some models and NotOfficiallySupportedButWorks for
    // others.
    EXPECT_EQ(ClassifyModel(found.model).support, e.checkmark);
}

constexpr int32_t k64 = 64;
constexpr int32_t k32 = 32;
constexpr ModelSupport kSupported = ModelSupport::Supported;

TEST(ProbesOnMacsim, ModelsVerdictsAndBootConfigurations)
{
    // The sixth field (boot mode) and seventh (kernel mode) differ on several profiles, e.g. boot
    // mode 32 with a 64-bit kernel, since they are read from separate tools.
    const Expected cases[] = {
        { "MacBookPro5,1", true, 0, k64, 64, 32, 32, "MacBookPro5,1", "capable", kSupported },
        { "MacBookPro5,1-64bit", true, 0, k64, 64, 64, 64, "MacBookPro5,1", "capable", kSupported },
        { "MacBookPro5,4", true, 0, k64, 64, 64, 64, "MacBookPro5,4", "capable",
            ModelSupport::NotOfficiallySupportedButWorks },
        { "MacBookPro5,1-mixed-boot", true, 0, k64, 64, 64, 64, "MacBookPro5,1", "capable", kSupported },
        { "Xserve3,1", true, 0, k64, 64, 32, 64, "Xserve3,1", "default", ModelSupport::Default },
        { "iMac11,1", true, 0, k64, 64, 64, 64, "iMac11,1", "capable",
            ModelSupport::NotOfficiallySupportedButWorks },
        { "MacBook5,1", true, 0, k64, 64, 32, 64, "MacBook5,1", "capable but not supported",
            ModelSupport::CapableButNotSupported },
        { "MacPro1,1", true, 0, k64, 32, 32, 32, "MacPro1,1", "capable but not supported",
            ModelSupport::CapableButNotSupported },
        { "MacBookPro1,1", true, 0, k32, 32, 32, 32, "MacBookPro1,1", "not supported",
            ModelSupport::NotCapable },
        { "MacBookPro8,1", true, 0, k64, 64, 32, 64, "MacBookPro8,1", "unknown model",
            ModelSupport::Unknown },
        { "Xserve1,1", true, 0, k64, 32, 32, 32, "Xserve1,1", "unknown model", ModelSupport::Unknown },
    };
    for (const Expected& e : cases)
        Check(e);
}

TEST(ProbesOnMacsim, SystemVersions)
{
    // Only the 10.5.8 profile disables the switch and shows a notice; the 10.7.5 profile reports a
    // 64-bit kernel over a 32 boot mode.
    const Expected cases[] = {
        { "MacBookPro5,1-10.5.8", false, 1, k64, 64, 32, 32, "MacBookPro5,1", "capable", kSupported },
        { "MacBookPro5,1-10.6.0", true, 0, k64, 64, 32, 32, "MacBookPro5,1", "capable", kSupported },
        { "MacBookPro5,1-10.7.5", true, 0, k64, 64, 32, 64, "MacBookPro5,1", "capable", kSupported },
    };
    for (const Expected& e : cases)
        Check(e);
}

TEST(ProbesOnMacsim, EveryLanguageOfTheTableAndOneOutsideIt)
{
    // Each profile reports the 64-bit kernel line in one language the table covers, so all expect
    // kernel mode 64.
    for (const char* language : { "en", "de", "fr", "es", "it", "pt", "pt-PT", "nl", "sv", "da", "pl" })
        Check({ (std::string("lang-") + language).c_str(), true, 0, k64, 64, 32, 64, "MacBookPro5,1",
            "capable", kSupported });
    // The known limit: a 64-bit kernel reported in another language counts as 32.
    Check({ "lang-fi", true, 0, k64, 64, 32, 32, "MacBookPro5,1", "capable", kSupported });
}

TEST(ProbesOnMacsim, BrokenMachines)
{
    const Expected cases[] = {
        // No sw_vers: Gestalt fails and the version allows the switch; no firmware stops it.
        { "broken-tools-missing", false, 0, k32, -1, 32, 32, "", "unknown model", ModelSupport::Unknown },
        { "broken-empty-output", false, 0, k32, -1, 32, 32, "", "unknown model", ModelSupport::Unknown },
        { "broken-firmware-unrecognised", false, 0, k64, -1, 32, 32, "MacBookPro5,1", "capable", kSupported },
        { "broken-no-firmware-abi", false, 0, k64, -1, 32, 32, "MacBookPro5,1", "capable", kSupported },
        // The model keeps its last character when sysctl ends without a line end.
        { "broken-no-final-line-end", true, 0, k64, 64, 32, 32, "MacBookPro5,1", "capable", kSupported },
    };
    // The first four cases have firmware -1 and so keep mode selection off; the last has
    // recognised firmware and keeps it on.
    for (const Expected& e : cases)
        Check(e);
}

} // namespace
} // namespace olv::test
