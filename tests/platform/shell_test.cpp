#include "platform/shell.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace olv::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(RunShell, ReturnsTheWholeOutputOfAPipeline)
{
    EXPECT_EQ(RunShell("printf 'a\\nb\\n' | grep b"), "b\n");
    EXPECT_EQ(RunShell("echo out; echo err >&2; exit 3"), "out\nerr\n");
    EXPECT_EQ(RunShell("true"), "");
}

TEST(ShellQuote, AnyTextStaysOneWordAndRunsNothing)
{
    for (const char* text :
        { "plain", "with blank", "it's", "$(touch /tmp/x)", "a;b", "-n", "", "\"q\"\n" }) {
        EXPECT_EQ(RunShell("printf '%s' " + ShellQuote(text)), text) << text;
    }
}

// Collects what the shell reports as unfinished while it lives.
class UnfinishedLog {
public:
    UnfinishedLog()
    {
        SetUnfinishedCommandHandler(
            [this](const std::string& line, ShellEnd end) { entries.emplace_back(line, end); });
    }
    ~UnfinishedLog() { SetUnfinishedCommandHandler(nullptr); }
    std::vector<std::pair<std::string, ShellEnd>> entries;
};

// A file that the command writes the process id of what it leaves running into.
std::string PidFile()
{
    return ::testing::TempDir() + "olv-shell-pid-" + std::to_string(getpid());
}

bool Alive(pid_t pid)
{
    // A killed process that nobody has reaped yet is gone as far as this test is concerned.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip, state;
    if (stat >> skip >> skip >> state)
        return state != "Z";
    return kill(pid, 0) == 0;
}

pid_t PidIn(const std::string& pidFile)
{
    std::ifstream in(pidFile);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// Whether `pid` is still there after a moment for a signal to land.
bool StillRunning(pid_t pid)
{
    for (int i = 0; i < 100 && Alive(pid); ++i)
        std::this_thread::sleep_for(20ms);
    return Alive(pid);
}

TEST(RunShellWithin, AToolThatDoesNotEndIsKilledWithEverythingItStartedAndGivesNothing)
{
    const std::string pidFile = PidFile();
    struct Case {
        const char* what;
        std::string line;
    } cases[] = {
        { "sleeps for ever", "echo partial; sleep 1000 & echo $! >" + pidFile + "; wait" },
        { "leaves a child holding its output open", "sleep 1000 & echo $! >" + pidFile + "; echo gone" },
        { "closes its output and goes on",
            "sleep 1000 >/dev/null 2>&1 & echo $! >" + pidFile + "; exec >&- 2>&-; wait" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnfinishedLog log;
        std::remove(pidFile.c_str());
        const Clock::time_point start = Clock::now();
        ShellResult result = RunShellWithin(c.line, { 300ms, kCommandOutputLimit });
        const auto took = Clock::now() - start;
        EXPECT_EQ(result.end, ShellEnd::TimedOut);
        EXPECT_EQ(result.output, "") << "counts as a command that failed";
        EXPECT_GE(took, 300ms);
        EXPECT_LT(took, 3s) << "ends at the bound, not when the tool does";
        const pid_t left = PidIn(pidFile);
        ASSERT_GT(left, 0) << "the command started what it leaves running";
        EXPECT_FALSE(StillRunning(left)) << "the whole process group is killed";
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0], std::make_pair(c.line, ShellEnd::TimedOut));
    }
    std::remove(pidFile.c_str());
}

TEST(RunShellWithin, OutputIsCutAtItsLimit)
{
    UnfinishedLog log;
    struct Case {
        std::string line;
        ShellEnd end;
        size_t size;
    } cases[] = {
        { "head -c 16777216 /dev/zero", ShellEnd::Finished, kCommandOutputLimit },
        { "head -c 16777217 /dev/zero", ShellEnd::TooMuchOutput, 0 },
        { "yes", ShellEnd::TooMuchOutput, 0 },
        { "yes | head -c 1000", ShellEnd::Finished, 1000 },
    };
    for (const Case& c : cases) {
        ShellResult result = RunShellWithin(c.line, { 20s, kCommandOutputLimit });
        EXPECT_EQ(result.end, c.end) << c.line;
        EXPECT_EQ(result.output.size(), c.size) << c.line;
    }
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1], std::make_pair(std::string("yes"), ShellEnd::TooMuchOutput));

    // The default bounds apply to RunShell as well.
    EXPECT_EQ(RunShell("yes"), "");
    EXPECT_EQ(log.entries.size(), 3u);
}

TEST(RunShellWithin, AStopEndsTheCommandAtOnceAndIsNotReported)
{
    UnfinishedLog log;
    ShellStop stop;
    EXPECT_FALSE(stop.Requested());
    EXPECT_EQ(RunShellWithin("echo fine", { 5s, 1024 }, &stop).end, ShellEnd::Finished);

    const Clock::time_point start = Clock::now();
    std::thread other([&] {
        std::this_thread::sleep_for(200ms);
        stop.Request();
    });
    ShellResult result = RunShellWithin("echo partial; sleep 1000", { 60s, 1024 }, &stop);
    other.join();
    EXPECT_EQ(result.end, ShellEnd::Stopped);
    EXPECT_EQ(result.output, "");
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_TRUE(stop.Requested());

    // Requested for good: the next command does not even get going.
    stop.Request();
    EXPECT_EQ(RunShellWithin("sleep 1000", { 60s, 1024 }, &stop).end, ShellEnd::Stopped);
    EXPECT_TRUE(log.entries.empty());
}

TEST(RunShellWithin, ACommandThatEndsInTimeIsUntouched)
{
    UnfinishedLog log;
    ShellResult result = RunShellWithin("sleep 0.2; printf done; exit 4", { 5s, 16 });
    EXPECT_EQ(result.end, ShellEnd::Finished);
    EXPECT_EQ(result.output, "done");
    EXPECT_TRUE(log.entries.empty());
}

TEST(CommandTimeLimit, IsTheBuildSetting)
{
    // Ten seconds unless the build says otherwise; never nothing.
    EXPECT_GE(CommandTimeLimit(), 1s);
    EXPECT_EQ(ShellBounds().time, CommandTimeLimit());
    EXPECT_EQ(ShellBounds().output, size_t(16) << 20);
}

} // namespace
} // namespace olv::platform
