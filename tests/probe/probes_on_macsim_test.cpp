// The whole probe sequence through the real shell and Gestalt, against simulated Macs.
#include "platform/system_host.h"
#include "tests/support/probe_fakes.h"
#include "tests/support/simulated_mac.h"

#include <gtest/gtest.h>

namespace olv::test {
namespace {

struct Expected {
    const char* profile;
    bool enabled; // mode selection and ShowWarningRestartRequired
    int sheets; // unsupported-OS notices shown
    const char* processor;
    int32_t efi;
    int32_t bootMode;
    int32_t kernelMode;
    const char* model;
    const char* verdict;
    const char* checkmark;
};

void Check(const Expected& e)
{
    SimulatedMac mac(e.profile);
    SCOPED_TRACE(e.profile);
    GlobalProperties::ResetRecord();
    MainWindowRecord record;
    FakeView view(record);
    platform::HostSystem system;
    ProbeContext context { view, record, system };
    RunAllProbes(context);

    EXPECT_EQ(record.ShowWarningRestartRequired, e.enabled);
    ASSERT_FALSE(view.enabledCalls.empty());
    EXPECT_EQ(view.enabledCalls.back(), e.enabled);
    EXPECT_EQ(view.noLeoWarnings, e.sheets);
    EXPECT_EQ(view.pictures[StatusCanvas::Processor], e.processor);
    EXPECT_EQ(record.EFI, e.efi);
    EXPECT_EQ(view.pictures[StatusCanvas::EFI],
        e.efi == 64       ? "EFI 64bit.png"
            : e.efi == 32 ? "EFI 32bit.png"
                          : "EFI unknown.png");
    EXPECT_EQ(GlobalProperties::KernelBootMode, e.bootMode);
    EXPECT_EQ(record.ActiveRadioButton, e.bootMode == 64 ? 1 : 0);
    EXPECT_EQ(view.selectedButtons, std::vector<int> { e.bootMode == 64 ? 1 : 0 });
    EXPECT_EQ(view.pictures[StatusCanvas::KernelBootMode],
        e.bootMode == 64 ? "Kernel Boot Mode 64bit.png" : "Kernel Boot Mode 32bit.png");
    EXPECT_EQ(GlobalProperties::KernelMode, e.kernelMode);
    EXPECT_EQ(view.pictures[StatusCanvas::KernelMode],
        e.kernelMode == 64 ? "kernel 64bit.png" : "kernel 32bit.png");
    EXPECT_EQ(GlobalProperties::MacModel, e.model);
    EXPECT_EQ(record.ModelSupported, e.verdict);
    EXPECT_EQ(view.pictures[StatusCanvas::Checkmark], e.checkmark);
    EXPECT_EQ(view.caption, std::string("Your Current Configuration (") + e.model + "):");
}

constexpr const char* k64 = "Processor 64 bit.png";
constexpr const char* k32 = "Processor 32 bit.png";
constexpr const char* kSupported = "CheckMarkSupported.png";

TEST(ProbesOnMacsim, ModelsVerdictsAndBootConfigurations)
{
    const Expected cases[] = {
        { "MacBookPro5,1", true, 0, k64, 64, 32, 32, "MacBookPro5,1", "capable", kSupported },
        { "MacBookPro5,1-64bit", true, 0, k64, 64, 64, 64, "MacBookPro5,1", "capable", kSupported },
        { "MacBookPro5,4", true, 0, k64, 64, 64, 64, "MacBookPro5,4", "capable",
            "CheckMarkNotSupportedButWorks.png" },
        { "MacBookPro5,1-mixed-boot", true, 0, k64, 64, 64, 64, "MacBookPro5,1", "capable", kSupported },
        { "Xserve3,1", true, 0, k64, 64, 32, 64, "Xserve3,1", "default", kSupported },
        { "iMac11,1", true, 0, k64, 64, 64, 64, "iMac11,1", "capable", "CheckMarkNotSupportedButWorks.png" },
        { "MacBook5,1", true, 0, k64, 64, 32, 64, "MacBook5,1", "capable but not supported",
            "CapableButNotSupported.png" },
        { "MacPro1,1", true, 0, k64, 32, 32, 32, "MacPro1,1", "capable but not supported",
            "CapableButNotSupported.png" },
        { "MacBookPro1,1", true, 0, k32, 32, 32, 32, "MacBookPro1,1", "not supported",
            "CheckMarkNotSupported.png" },
        { "MacBookPro8,1", true, 0, k64, 64, 32, 64, "MacBookPro8,1", "unknown model", "Unknowm Model.png" },
        { "Xserve1,1", true, 0, k64, 32, 32, 32, "Xserve1,1", "unknown model", "Unknowm Model.png" },
    };
    for (const Expected& e : cases)
        Check(e);
}

TEST(ProbesOnMacsim, SystemVersions)
{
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
        { "broken-tools-missing", false, 0, k32, -1, 32, 32, "", "unknown model", "Unknowm Model.png" },
        { "broken-empty-output", false, 0, k32, -1, 32, 32, "", "unknown model", "Unknowm Model.png" },
        { "broken-firmware-unrecognised", false, 0, k64, -1, 32, 32, "MacBookPro5,1", "capable", kSupported },
        { "broken-no-firmware-abi", false, 0, k64, -1, 32, 32, "MacBookPro5,1", "capable", kSupported },
        // The model keeps its last character when sysctl ends without a line end.
        { "broken-no-final-line-end", true, 0, k64, 64, 32, 32, "MacBookPro5,1", "capable", kSupported },
    };
    for (const Expected& e : cases)
        Check(e);
}

} // namespace
} // namespace olv::test
