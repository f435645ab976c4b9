// The system's own answers behind the seam: its tools through the bounded shell, Gestalt from
// sw_vers, its folders, the URL hand-over, its privilege broker and its clipboard.
#include "platform/open_url.h"
#include "platform/shell.h"
#include "platform/system_host.h"
#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/simulated_mac.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace olv::platform {
namespace {

using namespace std::chrono_literals;

TEST(HostSystem, AsksTheToolsOnPathAndGestaltOfTheMacItRunsOn)
{
    test::SimulatedMac mac("MacBookPro5,1");
    HostSystem system;
    EXPECT_EQ(system.NewCommandRunner()->Run("sysctl hw.model"), "hw.model: MacBookPro5,1\n");
    EXPECT_EQ(system.Gestalt("sysv"), 0x1068);
    EXPECT_EQ(system.Gestalt("sys2"), 6);
    EXPECT_EQ(system.Gestalt("none"), std::nullopt);
}

TEST(HostSystem, AStopEndsARunningCommandAndAnswersNothingMore)
{
    test::SimulatedMac mac("MacBookPro5,1");
    HostSystem system;
    ShellStop stop;
    std::unique_ptr<CommandRunner> runner = system.NewCommandRunner(&stop);
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(200ms);
        stop.Request();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runner->Run("echo early; sleep 30"), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    stopper.join();
    EXPECT_EQ(system.Gestalt("sysv", &stop), std::nullopt);
    EXPECT_EQ(system.Gestalt("sysv"), 0x1068) << "without the stop it answers";
}

TEST(HostSystem, TheFoldersOfTheUser)
{
    test::ScopedVariable home("HOME", "/home/someone");
    {
        test::ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
        HostSystem system;
        EXPECT_EQ(system.HomeFolder(), "/home/someone");
        EXPECT_EQ(system.PreferencesFolder(), "/home/someone/.config");
    }
    test::ScopedVariable config("XDG_CONFIG_HOME", "/elsewhere/config");
    HostSystem system;
    EXPECT_EQ(system.PreferencesFolder(), "/elsewhere/config");
    EXPECT_FALSE(system.ResourcesFolder().empty());
}

TEST(HostSystem, HandsAUrlToTheSystemsOpener)
{
    test::SimulatedMac mac("MacBookPro5,1");
    HostSystem system;
    system.OpenUrl("mailto:a@example.org?subject=Hi%20there");
    ASSERT_TRUE(WaitForUrlHandOvers(10s));
    EXPECT_EQ(test::ReadFile(mac.root() + "/opened-urls"), "mailto:a@example.org?subject=Hi%20there\n");
}

TEST(HostSystem, ItsBrokerAsksThroughPkexec)
{
    HostSystem system;
    std::unique_ptr<PrivilegeBroker> broker = system.NewPrivilegeBroker();
    ASSERT_NE(broker, nullptr);
    test::ScopedVariable path("PATH", "/nonexistent");
    EXPECT_EQ(broker->CreateAuthorization(), kAuthorizationSuccess);
    char tool[] = "/bin/true";
    char* arguments[] = { nullptr };
    FILE* pipe = nullptr;
    EXPECT_EQ(broker->ExecuteWithPrivileges(tool, arguments, nullptr, &pipe), kAuthorizationInternal)
        << "no pkexec on PATH";
    EXPECT_EQ(pipe, nullptr);
}

TEST(HostSystem, ItsClipboardIsTheProcesssWhileItLives)
{
    MemoryClipboard before;
    InstallClipboard(&before);
    {
        HostSystem plain;
        EXPECT_EQ(&plain.GetClipboard(), &before) << "without one of its own it uses the process's";
        MemoryClipboard own;
        HostSystem system(&own);
        EXPECT_EQ(&SystemClipboard(), &own);
        EXPECT_EQ(&system.GetClipboard(), &own);
    }
    EXPECT_EQ(&SystemClipboard(), &before) << "the one before comes back";
    InstallClipboard(nullptr);
}

} // namespace
} // namespace olv::platform
