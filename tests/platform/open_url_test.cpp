// OpenUrl hands the URL over and returns at once, however long the launcher runs, and tells why
// when the launcher cannot start or fails.
#include "platform/open_url.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace olv::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A stand-in for the launcher first on PATH: it notes that it started, waits until the test lets
// it go (or ten seconds pass), then writes down its argument.
class SlowLauncher {
public:
    SlowLauncher()
    {
        for (const char* tool : { "xdg-open", "open" }) {
            std::ofstream(folder_ / tool)
                << "#!/bin/sh\n"
                   "cd '"
                << folder_.string()
                << "'\n"
                   ": > started\n"
                   "i=0; while [ ! -e release ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
                   "printf '%s' \"$1\" > opened\n";
            fs::permissions(folder_ / tool, fs::perms::owner_all);
        }
    }
    ~SlowLauncher()
    {
        Release();
        WaitForUrlHandOvers(15s);
    }

    bool Started() const
    {
        for (int i = 0; i < 100 && !fs::exists(folder_ / "started"); ++i)
            std::this_thread::sleep_for(50ms);
        return fs::exists(folder_ / "started");
    }
    void Release() const { std::ofstream(folder_ / "release") << ""; }
    bool Finished() const { return fs::exists(folder_ / "opened"); }
    std::string Opened() const
    {
        std::ifstream in(folder_ / "opened", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    test::TempFolder temp_;
    const fs::path& folder_ = temp_.path();
    test::FirstOnPath launchers_ { folder_.string() };
};

TEST(OpenUrl, ReturnsWhileTheLauncherStillRunsAndLeavesNoZombie)
{
    SlowLauncher launcher;
    const std::string url = "mailto:a@example.org?subject=Hi%20there&body=x";
    OpenUrl(url);
    ASSERT_TRUE(launcher.Started());
    EXPECT_FALSE(launcher.Finished()) << "OpenUrl waited for the launcher";
    EXPECT_FALSE(WaitForUrlHandOvers(0ms));

    launcher.Release();
    ASSERT_TRUE(WaitForUrlHandOvers(15s));
    EXPECT_EQ(launcher.Opened(), url);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "the launcher was reaped";
    EXPECT_EQ(errno, ECHILD);
}

TEST(OpenUrl, ALauncherThatCannotBeStartedIsNoError)
{
    {
        test::ScopedVariable path("PATH", "/nonexistent");
        OpenUrl("https://example.org/");
    }
    EXPECT_TRUE(WaitForUrlHandOvers(0ms));
}

TEST(OpenUrl, ALauncherThatCannotStartOrFailsIsTold)
{
    std::mutex mutex;
    std::vector<std::string> reasons;
    auto told = [&](const std::string& reason) {
        std::lock_guard<std::mutex> lock(mutex);
        reasons.push_back(reason);
    };
#ifdef __APPLE__
    const std::string tool = "open";
#else
    const std::string tool = "xdg-open";
#endif
    test::TempFolder folder;
    {
        test::ScopedVariable path("PATH", folder.path().string());
        OpenUrl("https://example.org/a", told);
    }
    for (const auto& [script, ok] :
        { std::pair<const char*, bool> { "exit 3", false }, { "exit 0", true } }) {
        std::ofstream(folder.path() / tool) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(folder.path() / tool, fs::perms::owner_all);
        test::ScopedVariable path("PATH", folder.path().string());
        OpenUrl(ok ? "https://example.org/c" : "https://example.org/b", told);
        ASSERT_TRUE(WaitForUrlHandOvers(15s));
    }
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(reasons,
        (std::vector<std::string> {
            tool + " could not be started: No such file or directory", tool + " ended with status 3" }));
}

} // namespace
} // namespace olv::platform
