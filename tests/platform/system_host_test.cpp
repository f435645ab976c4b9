// The system's own answers behind the seam: its tools through the bounded shell, Gestalt from
// sw_vers, its folders, the URL hand-over, its privilege broker and its clipboard.
#include "platform/open_url.h"
#include "platform/privileged_launcher.h"
#include "platform/shell.h"
#include "platform/system_host.h"
#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <unistd.h>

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

TEST(HostSystem, ItsBrokerAsksThroughTheSystemsPkexecOrTheSimulatedMacsNeverOneOnPath)
{
    if (access("/usr/bin/pkexec", X_OK) == 0)
        GTEST_SKIP() << "this system has a pkexec, which would ask for a password";
    // A pkexec that says the dialog was dismissed, wherever it is found.
    test::TempFolder folder;
    const std::string standIn = (folder.path() / "pkexec").string();
    test::WriteFile(standIn, "#!/bin/sh\nexit 126\n");
    std::filesystem::permissions(standIn, static_cast<std::filesystem::perms>(0755));
    test::ScopedVariable path("PATH", folder.path().string() + ":/usr/bin:/bin");
    const struct {
        const char* name;
        std::optional<std::string> macsimRoot;
        int32_t status;
        const char* reason;
    } rows[] = {
        { "the system's, missing here, not the one on PATH nor MACSIM_PKEXEC outside a simulated Mac",
            std::nullopt, kAuthorizationInternal, "/usr/bin/pkexec: No such file or directory" },
        { "the simulated Mac's", folder.path().string(), kAuthorizationCanceled, "" },
    };
    test::ScopedVariable simulated("MACSIM_PKEXEC", standIn);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::ScopedVariable root("MACSIM_ROOT", row.macsimRoot);
        HostSystem system;
        std::unique_ptr<PrivilegeBroker> broker = system.NewPrivilegeBroker();
        ASSERT_NE(broker, nullptr);
        EXPECT_EQ(broker->CreateAuthorization(), kAuthorizationSuccess);
        char tool[] = "/bin/true";
        char* arguments[] = { nullptr };
        FILE* pipe = nullptr;
        EXPECT_EQ(broker->ExecuteWithPrivileges(tool, arguments, nullptr, NewRunToken(), &pipe), row.status);
        EXPECT_EQ(pipe, nullptr);
        EXPECT_EQ(broker->RefusalReason(), row.reason);
    }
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
