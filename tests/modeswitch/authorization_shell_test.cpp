#include "modeswitch/authorization_shell.h"
#include "platform/privileged_fake.h"
#include "platform/privileged_launcher.h"
#include "platform/shell.h"
#include "tests/support/misbehaving_tools.h"
#include "tests/support/privileged_runs.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace olv {
namespace {

using namespace std::chrono_literals;

using platform::FakeAuthority;
using test::PollUntil;
using test::WaitForExit;

// An AuthorizationShell on the fake broker, with its events counted in the order raised.
class AuthorizationShellTest : public ::testing::Test {
protected:
    AuthorizationShellTest()
        : shell(std::make_unique<platform::FakePrivilegeBroker>(authority))
    {
        shell.Completed = [this] {
            events += 'C';
            liveInCompleted = shell.Live();
        };
        shell.DataAvailable = [this] { events += 'D'; };
    }

    bool Start(const std::string& tool, const std::vector<std::string>& arguments = {})
    {
        return shell.AuthorizeAndExecute(tool, arguments);
    }
    pid_t LastPid() const { return authority->runs.back().pid; }
    bool RunToCompletion()
    {
        return PollUntil(shell, [this] { return events.find('C') != std::string::npos; });
    }

    std::shared_ptr<FakeAuthority> authority = std::make_shared<FakeAuthority>();
    AuthorizationShell shell;
    std::string events; // 'C' Completed, 'D' DataAvailable
    bool liveInCompleted = false;
};

TEST_F(AuthorizationShellTest, PollRaisesNothingBeforeAnyRunAndAfterARunIsDrained)
{
    shell.Poll();
    EXPECT_EQ(events, "");
    EXPECT_FALSE(shell.Live());

    ASSERT_TRUE(Start("/bin/true"));
    ASSERT_TRUE(RunToCompletion());
    events.clear();
    shell.Poll();
    shell.Poll();
    EXPECT_EQ(events, "");
}

TEST_F(AuthorizationShellTest, AToolThatWritesNothingCompletesOnceWithoutData)
{
    ASSERT_TRUE(Start("/bin/true"));
    EXPECT_TRUE(shell.Live());
    ASSERT_TRUE(RunToCompletion());
    for (int i = 0; i < 3; ++i)
        shell.Poll();
    EXPECT_EQ(events, "C");
    EXPECT_TRUE(liveInCompleted);
    EXPECT_FALSE(shell.Live());
    EXPECT_EQ(shell.ReadAll(), "");
    EXPECT_EQ(shell.ErrorNumber(), 0);
}

TEST_F(AuthorizationShellTest, OutputWrittenBeforeExitIsReadInOnePollThatCompletesThenReportsData)
{
    ASSERT_TRUE(Start("/bin/sh", { "-c", "head -c 2500 /dev/zero | tr '\\0' x" }));
    WaitForExit(LastPid());

    shell.Poll();
    EXPECT_EQ(events, "CD");
    EXPECT_TRUE(liveInCompleted);
    EXPECT_FALSE(shell.Live());
    EXPECT_EQ(shell.ReadAll(), std::string(2500, 'x'));
}

TEST_F(AuthorizationShellTest, DataAvailableRepeatsOnEveryPollUntilReadAllAlsoAfterCompletion)
{
    ASSERT_TRUE(Start("/bin/echo", { "hello" }));
    WaitForExit(LastPid());
    shell.Poll();
    shell.Poll();
    shell.Poll();
    EXPECT_EQ(events, "CDDD");

    EXPECT_EQ(shell.ReadAll(), "hello\n");
    EXPECT_EQ(shell.ReadAll(), "");
    events.clear();
    shell.Poll();
    EXPECT_EQ(events, "");
}

TEST_F(AuthorizationShellTest, ARunEndsWithItsToolAndLeavesNoProcessOfItsOwn)
{
    // The launcher's safety timer (30 s) must end with the tool, not hold the run open; a tool
    // that takes a few seconds is not cut short.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Start("/bin/sh", { "-c", "sleep 4; exit 0" }));
    const pid_t launcher = LastPid();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(shell.ToolStatus(), std::optional<int>(0));
    // Nothing is left in the run's process group once its end has been read.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (kill(-launcher, 0) == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(kill(-launcher, 0), 0);
}

TEST_F(AuthorizationShellTest, TheSafetyTimerEndsAStuckToolWithEverythingItStarted)
{
    // The script runs a settings tool that hangs, as a stuck `nvram` would, and has started a
    // helper of its own; both ignore the signals that end a program, as under the launcher.
    const std::string marker = test::RunMarker();
    test::TempFolder folder;
    const std::filesystem::path nvram = folder.path() / "nvram";
    test::WriteFile(nvram, "#!/bin/sh\nsleep 2" + marker + " &\nexec sleep 1" + marker + "\n");
    std::filesystem::permissions(nvram, std::filesystem::perms::owner_all);
    const std::string script = (folder.path() / "script").string();
    const platform::ExpectedScript expected { script,
        "#!/bin/sh\n" + platform::ShellQuote(nvram.string()) + " boot-args=arch=x86_64\nexit 0\n" };
    const std::set<std::string> foldersBefore = test::NewLauncherFolders();

    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(shell.AuthorizeAndExecute("/bin/sh", { script }, &expected));
    ASSERT_TRUE(test::PollUntil(
        shell, [&] { return shell.ToolStatus().has_value(); }, 60s));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, platform::kElevatedToolLimit);
    EXPECT_LT(took, platform::kElevatedToolLimit + 10s);
    EXPECT_EQ(shell.ToolStatus(), std::optional<int>(137)) << "the run tells that its tool was killed";
    // Not polled meanwhile: the caller, who could not signal root's processes, has ended nothing.
    const auto giveUp = std::chrono::steady_clock::now() + 3s;
    while (test::ProcessesWith(marker) > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(test::ProcessesWith(marker), 0) << "a process of the stuck tool outlived the run";
    ASSERT_TRUE(RunToCompletion());
    EXPECT_TRUE(test::NewLauncherFolders(foldersBefore).empty());
}

TEST_F(AuthorizationShellTest, TheExitStatusComesFirstAndTheOutputAfterIt)
{
    // The tool answers the line it reads; its output is held back until it has ended.
    ASSERT_TRUE(Start("/bin/sh", { "-c", "read line; echo \"got $line\"; sleep 0.2; exit 3" }));
    shell.WriteLine("ping");
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(shell.ToolStatus(), std::optional<int>(3));
    EXPECT_EQ(shell.ReadAll(), "got ping\n");
}

TEST_F(AuthorizationShellTest, NothingTheToolPrintsPassesForAnAnswer)
{
    // Lines shaped like the launcher's answers, with any token: only the real one counts.
    const std::string forged = "olvander: tool started\nx started\nx ended 0\n0 ended 0\n ended 0\n";
    ASSERT_TRUE(Start("/bin/sh", { "-c", "printf '%s' \"$1\"; exit 5", "sh", forged }));
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(shell.ToolStatus(), std::optional<int>(5));
    EXPECT_EQ(shell.ReadAll(), forged);
}

TEST_F(AuthorizationShellTest, TheDialogIsWaitedForAwayFromTheCaller)
{
    bool answered = false;
    bool started = false;
    shell.Answered = [&](bool value) {
        answered = true;
        started = value;
    };
    std::atomic<bool> release { false };
    authority->whileAsking = [&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    ASSERT_TRUE(shell.BeginAuthorizeAndExecute("/bin/echo", { "after the dialog" }));
    EXPECT_TRUE(shell.Asking());
    for (int i = 0; i < 5; ++i)
        shell.Poll();
    EXPECT_FALSE(answered) << "the dialog is still up";
    EXPECT_FALSE(shell.Live());
    release = true;
    ASSERT_TRUE(PollUntil(shell, [&] { return answered; }));
    EXPECT_TRUE(started);
    EXPECT_FALSE(shell.Asking());
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(shell.ReadAll(), "after the dialog\n");
}

struct Refusal {
    const char* name;
    FakeAuthority::Answer answer;
    int32_t createStatus;
    int32_t expectedErrorNumber;
};
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class AuthorizationShellRefusal : public AuthorizationShellTest,
                                  public ::testing::WithParamInterface<Refusal> { };

TEST_P(AuthorizationShellRefusal, ReturnsFalseWithTheStatusAndStaysIdle)
{
    authority->answer = GetParam().answer;
    authority->createStatus = GetParam().createStatus;
    EXPECT_FALSE(Start("/bin/echo", { "never" }));
    EXPECT_EQ(shell.ErrorNumber(), GetParam().expectedErrorNumber);
    EXPECT_FALSE(shell.Live());
    shell.Poll();
    EXPECT_EQ(events, "");
    EXPECT_EQ(shell.ReadAll(), "");
}

INSTANTIATE_TEST_SUITE_P(Answers, AuthorizationShellRefusal,
    ::testing::Values(Refusal { "Cancel", FakeAuthority::Answer::Cancel, 0, 0 },
        Refusal { "Deny", FakeAuthority::Answer::Deny, 0, platform::kAuthorizationDenied },
        Refusal { "FailToStart", FakeAuthority::Answer::FailToStart, 0,
            platform::kAuthorizationToolExecuteFailure },
        Refusal { "CreateFails", FakeAuthority::Answer::Allow, platform::kAuthorizationInternal,
            platform::kAuthorizationInternal }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AuthorizationShellTest, AFailedAuthorizationIsAskedForAgainAndAGrantedOneIsKept)
{
    authority->createStatus = platform::kAuthorizationDenied;
    EXPECT_FALSE(Start("/bin/true"));
    EXPECT_TRUE(authority->runs.empty());
    authority->createStatus = platform::kAuthorizationSuccess;
    ASSERT_TRUE(Start("/bin/true"));
    ASSERT_TRUE(RunToCompletion());
    ASSERT_TRUE(Start("/bin/true"));
    EXPECT_EQ(authority->authorizationsCreated, 2);
    EXPECT_EQ(authority->authorizationsFreed, 0);
}

TEST_F(AuthorizationShellTest, ARefusalLeavesALiveRunAsItWas)
{
    ASSERT_TRUE(Start("/bin/sh", { "-c", "read line; echo \"$line\"" }));
    authority->answer = FakeAuthority::Answer::Cancel;
    EXPECT_FALSE(Start("/bin/true"));
    EXPECT_TRUE(shell.Live());
    shell.WriteLine("still here");
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(shell.ReadAll(), "still here\n");
}

TEST_F(AuthorizationShellTest, ASecondRunWhileLiveClosesTheOldStreamAndKeepsTheAuthorization)
{
    ASSERT_TRUE(Start("/bin/cat"));
    const pid_t first = LastPid();
    ASSERT_TRUE(Start("/bin/echo", { "second" }));
    EXPECT_TRUE(shell.Live());
    EXPECT_EQ(authority->authorizationsCreated, 1);
    // cat ends only when its input closes: the old stream is gone.
    WaitForExit(first);
    WaitForExit(LastPid());
    shell.Poll();
    EXPECT_EQ(events, "CD");
    EXPECT_EQ(shell.ReadAll(), "second\n");
}

TEST_F(AuthorizationShellTest, AnEmptyArgumentListPassesTheToolAlone)
{
    authority->runInstead = { "/bin/sh", "-c", "printf '%s' \"$#\"", "sh" };
    ASSERT_TRUE(Start("/bin/tool-of-the-request"));
    ASSERT_EQ(authority->runs.size(), 1u);
    EXPECT_EQ(authority->runs[0].tool, "/bin/tool-of-the-request");
    EXPECT_TRUE(authority->runs[0].arguments.empty());
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(shell.ReadAll(), "0");
}

TEST_F(AuthorizationShellTest, ArgumentsArriveWholeAndUnparsed)
{
    const std::vector<std::string> arguments = { "with blank", "it's", "$(echo run)", "a;b", "", "-n" };
    authority->runInstead = { "/bin/sh", "-c", "for a; do printf '[%s]' \"$a\"; done", "sh" };
    ASSERT_TRUE(Start("/bin/sh", arguments));
    EXPECT_EQ(authority->runs[0].arguments, arguments);
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(shell.ReadAll(), "[with blank][it's][$(echo run)][a;b][][-n]");
}

TEST_F(AuthorizationShellTest, WriteWhileIdleWritesNothingAndReportsNothing)
{
    shell.Write("nobody listens");
    shell.WriteLine("nobody listens");
    EXPECT_EQ(shell.ErrorNumber(), 0);
    EXPECT_EQ(events, "");

    ASSERT_TRUE(Start("/bin/true"));
    ASSERT_TRUE(RunToCompletion());
    shell.WriteLine("after the end");
    EXPECT_EQ(shell.ErrorNumber(), 0);
}

TEST_F(AuthorizationShellTest, WritingToAToolThatHasEndedDoesNotEndTheProgram)
{
    ASSERT_TRUE(Start("/bin/true"));
    WaitForExit(LastPid());
    // Without care this raises SIGPIPE, whose default action ends the process.
    shell.WriteLine("too late");
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(events, "C");
}

TEST_F(AuthorizationShellTest, NoDataYetKeepsTheRunLive)
{
    ASSERT_TRUE(Start("/bin/sh", { "-c", "read line" }));
    for (int i = 0; i < 5; ++i)
        shell.Poll();
    EXPECT_TRUE(shell.Live());
    EXPECT_EQ(shell.ErrorNumber(), 0);
    EXPECT_EQ(events, "");
    shell.WriteLine("end");
    ASSERT_TRUE(RunToCompletion());
}

TEST_F(AuthorizationShellTest, ACompletedHandlerMayStartTheNextRun)
{
    bool startedNext = false;
    shell.Completed = [&] {
        events += 'C';
        if (!startedNext)
            startedNext = shell.AuthorizeAndExecute("/bin/echo", { "next" });
    };
    ASSERT_TRUE(Start("/bin/true"));
    ASSERT_TRUE(RunToCompletion());
    ASSERT_TRUE(startedNext);
    EXPECT_TRUE(shell.Live());
    ASSERT_TRUE(PollUntil(shell, [this] { return std::count(events.begin(), events.end(), 'C') == 2; }));
    EXPECT_EQ(shell.ReadAll(), "next\n");
}

TEST_F(AuthorizationShellTest, DestructionGivesUpTheAuthorizationAndClosesTheStream)
{
    pid_t cat = -1;
    {
        AuthorizationShell owned(std::make_unique<platform::FakePrivilegeBroker>(authority));
        ASSERT_TRUE(owned.AuthorizeAndExecute("/bin/cat", {}));
        cat = LastPid();
    }
    EXPECT_EQ(authority->authorizationsFreed, 1);
    WaitForExit(cat); // cat ends only once its input has closed
}

} // namespace
} // namespace olv
