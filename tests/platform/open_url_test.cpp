// OpenUrl hands the URL over and returns at once, however long the launcher runs.
#include "platform/open_url.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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
        std::string pattern = (fs::temp_directory_path() / "olv-open-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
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
        const char* path = getenv("PATH");
        oldPath_ = path ? path : "/usr/bin:/bin";
        setenv("PATH", (folder_.string() + ":" + oldPath_).c_str(), 1);
    }
    ~SlowLauncher()
    {
        Release();
        WaitForUrlHandOvers(15s);
        setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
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
    fs::path folder_;
    std::string oldPath_;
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
    const char* path = getenv("PATH");
    const std::string oldPath = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
    OpenUrl("https://example.org/");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(WaitForUrlHandOvers(0ms));
}

} // namespace
} // namespace olv::platform
