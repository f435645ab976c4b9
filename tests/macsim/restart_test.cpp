// The simulated restart: after a switch the Mac runs the kernel its configuration, processor,
// firmware, system and model allow, and the tools report it.
#include "simulated_mac.h"

#include "macsim/machine.h"
#include "macsim/restart.h"

#include <gtest/gtest.h>

namespace olv::test {
namespace {

using macsim::Architecture;

constexpr char kBoot[] = "/Library/Preferences/SystemConfiguration/com.apple.Boot";

// Runs `command` as the administrator on the simulated Mac, as the mode switch does.
std::string AsRoot(const std::string& command)
{
    return SimulatedMac::Shell("pkexec /bin/sh -c '" + command + "' 2>&1; echo \"status $?\"");
}

// The two changes of the program's mode-switch script.
void Configure(const char* arch)
{
    ASSERT_EQ(AsRoot(std::string("defaults write ") + kBoot + " \"Kernel Flags\" \""
                  + (std::string(arch) == "x86_64" ? "arch=x86_64" : "")
                  + "\"; nvram boot-args=\"arch=" + arch + "\""),
        "status 0\n");
}

std::string RunningKernel()
{
    return SimulatedMac::Shell("sysctl -n hw.machine") == "x86_64\n" ? "64" : "32";
}

TEST(MacsimRestart, ArchFlagsAreReadWordByWord)
{
    const struct {
        const char* flags;
        Architecture expected;
    } rows[] = {
        { "", Architecture::Default },
        { "arch=x86_64", Architecture::X86_64 },
        { "-v arch=i386 debug=0x144", Architecture::I386 },
        { "arch=i386 arch=x86_64", Architecture::X86_64 },
        { "myarch=x86_64", Architecture::Default },
        { "arch=ppc", Architecture::Default },
        { "arch=x86_64b", Architecture::Default },
    };
    for (const auto& row : rows)
        EXPECT_EQ(macsim::ArchitectureInFlags(row.flags), row.expected) << row.flags;
}

TEST(MacsimRestart, WhatEachMacStarts)
{
    const struct {
        const char* model;
        bool cpu64;
        const char* efi;
        const char* version;
        Architecture requested;
        bool kernel64;
    } rows[] = {
        { "MacBookPro5,1", true, "EFI64", "10.6.8", Architecture::X86_64, true },
        { "MacBookPro5,1", true, "EFI64", "10.6.8", Architecture::Default, false },
        { "MacBookPro5,1", true, "EFI64", "10.6.8", Architecture::I386, false },
        { "MacBookPro5,1", true, "EFI64", "10.6", Architecture::X86_64, true },
        { "MacBookPro5,1", true, "EFI64", "10.5.8", Architecture::X86_64, false },
        { "MacBookPro5,1", true, "EFI64", "10.7.5", Architecture::Default, true },
        { "MacBookPro5,1", true, "EFI64", "10.7.5", Architecture::I386, false },
        { "MacBookPro5,1", true, "EFI64", "10.8.5", Architecture::I386, true },
        { "Xserve3,1", true, "EFI64", "10.6.8", Architecture::Default, true },
        { "Xserve3,1", true, "EFI64", "10.6.8", Architecture::I386, false },
        { "MacBook5,1", true, "EFI64", "10.6.8", Architecture::X86_64, false },
        { "MacBook5,1", true, "EFI64", "10.7.5", Architecture::X86_64, true },
        { "MacBookAir1,1", true, "EFI64", "10.7.5", Architecture::X86_64, false },
        { "MacPro1,1", true, "EFI32", "10.7.5", Architecture::X86_64, false },
        { "MacBookPro1,1", false, "EFI32", "10.6.8", Architecture::X86_64, false },
        { "MacBookPro5,1", true, "EFI", "10.6.8", Architecture::X86_64, false },
        { "MacBookPro5,1", true, "", "10.6.8", Architecture::X86_64, false },
        { "MacBookPro9,9", true, "EFI64", "10.6.8", Architecture::X86_64, true },
    };
    for (const auto& row : rows) {
        macsim::Profile profile;
        profile.model = row.model;
        profile.cpu64BitCapable = row.cpu64;
        profile.firmwareAbi = row.efi;
        profile.productVersion = row.version;
        EXPECT_EQ(macsim::Starts64BitKernel(profile, row.requested), row.kernel64)
            << row.model << " " << row.efi << " " << row.version << " " << static_cast<int>(row.requested);
    }
}

// Every committed profile runs the kernel its own configuration starts, but those that show
// a start with 6 and 4 held down, which overrides the configuration for that start.
TEST(MacsimRestart, EveryProfileAgreesWithItsConfiguration)
{
    setenv("MACSIM_PROFILES", ProfileFolder().c_str(), 1);
    for (const std::string& name : macsim::ProfileNames()) {
        SCOPED_TRACE(name);
        SimulatedMac mac(name);
        const macsim::Machine machine(mac.root());
        EXPECT_FALSE(macsim::RestartPending(machine));
        const bool keysHeld = name.rfind("lang-", 0) == 0;
        EXPECT_EQ(macsim::Starts64BitKernel(machine.profile(), macsim::RequestedArchitecture(machine)),
            machine.profile().kernel64 != keysHeld);
    }
    unsetenv("MACSIM_PROFILES");
}

TEST(MacsimRestart, ASwitchShowsAfterTheRestart)
{
    SimulatedMac mac("MacBookPro5,1");
    EXPECT_EQ(SimulatedMac::Shell("macsim --restart-if-switched"), "") << "nothing switched yet";
    EXPECT_EQ(RunningKernel(), "32");

    Configure("x86_64");
    EXPECT_EQ(RunningKernel(), "32") << "until the restart";
    EXPECT_TRUE(macsim::RestartPending(macsim::Machine(mac.root())));
    EXPECT_EQ(SimulatedMac::Shell("macsim --restart-if-switched"),
        "The simulated Mac restarted: the 64-bit kernel runs.\n");
    EXPECT_EQ(RunningKernel(), "64");
    EXPECT_NE(
        SimulatedMac::Shell("system_profiler SPSoftwareDataType").find("64-bit Kernel and Extensions: Yes"),
        std::string::npos);
    EXPECT_EQ(SimulatedMac::Shell("macsim --restart-if-switched"), "") << "once is enough";

    Configure("i386");
    EXPECT_EQ(SimulatedMac::Shell("macsim --restart-if-switched"),
        "The simulated Mac restarted: the 32-bit kernel runs.\n");
    EXPECT_EQ(RunningKernel(), "32");
    EXPECT_NE(
        SimulatedMac::Shell("system_profiler SPSoftwareDataType").find("64-bit Kernel and Extensions: No"),
        std::string::npos);
}

TEST(MacsimRestart, AMacThatCannotRunItKeepsThe32BitKernel)
{
    for (const char* profile : { "MacPro1,1", "MacBookAir1,1", "MacBookPro5,1-10.5.8", "MacBookPro1,1" }) {
        SCOPED_TRACE(profile);
        SimulatedMac mac(profile);
        Configure("x86_64");
        EXPECT_EQ(SimulatedMac::Shell("macsim --restart"),
            "The simulated Mac restarted: the 32-bit kernel runs.\n");
        EXPECT_EQ(RunningKernel(), "32");
    }
}

TEST(MacsimRestart, KernelArchitectureCountsWhereKernelFlagsSayNothing)
{
    SimulatedMac mac("boot-kernel-architecture");
    EXPECT_EQ(RunningKernel(), "64");
    EXPECT_EQ(
        SimulatedMac::Shell("macsim --restart"), "The simulated Mac restarted: the 64-bit kernel runs.\n");
    Configure("i386");
    EXPECT_EQ(SimulatedMac::Shell("macsim --restart-if-switched"),
        "The simulated Mac restarted: the 32-bit kernel runs.\n");
}

TEST(MacsimRestart, AResetForgetsTheRestarts)
{
    SimulatedMac mac("MacBookPro5,1");
    Configure("x86_64");
    SimulatedMac::Shell("macsim --restart");
    ASSERT_EQ(RunningKernel(), "64");
    macsim::Machine::Initialise(mac.root(), macsim::FindProfile(ProfileFolder() + "/MacBookPro5,1.plist"));
    EXPECT_EQ(RunningKernel(), "32");
    EXPECT_FALSE(macsim::RestartPending(macsim::Machine(mac.root())));
}

TEST(MacsimRestart, WithoutAMachineItSaysWhy)
{
    const std::string answer
        = SimulatedMac::Shell("MACSIM_ROOT= " + MacsimBinFolder() + "/macsim --restart; echo \"status $?\"");
    EXPECT_NE(answer.find("macsim: MACSIM_ROOT is not set"), std::string::npos) << answer;
    EXPECT_NE(answer.find("status 1"), std::string::npos) << answer;
}

} // namespace
} // namespace olv::test
