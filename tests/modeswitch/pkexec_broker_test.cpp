// The pkexec broker against a stand-in pkexec first on PATH that answers as the test says.
#include "modeswitch/authorization_shell.h"
#include "tests/support/environment.h"
#include "tests/support/privileged_runs.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace olv {
namespace {

namespace fs = std::filesystem;

constexpr char kStandInPkexec[] = R"(#!/bin/sh
case "$OLV_TEST_PKEXEC" in
allow) printf 'agent chatter\n'; exec "$@" ;;
cancel) echo "Error executing command as another user: Request dismissed" >&2; exit 126 ;;
deny) echo "Error executing command as another user: Not authorized" >&2; exit 127 ;;
cannot-run) echo "Cannot run program $1: No such file or directory" >&2; exit 127 ;;
crash) kill -9 $$ ;;
esac
exit 1
)";

class PkexecBrokerTest : public ::testing::Test {
protected:
    PkexecBrokerTest()
    {
        const fs::path pkexec = folder_.path() / "pkexec";
        test::WriteFile(pkexec, kStandInPkexec);
        fs::permissions(pkexec, static_cast<fs::perms>(0755));
        shell.Completed = [this] { completed = true; };
    }

    void Answer(const char* answer)
    {
        answer_ = std::make_unique<test::ScopedVariable>("OLV_TEST_PKEXEC", answer);
    }

    test::TempFolder folder_;
    std::unique_ptr<test::ScopedVariable> answer_;
    AuthorizationShell shell { platform::MakeSystemPrivilegeBroker((folder_.path() / "pkexec").string()) };
    bool completed = false;
};

TEST_F(PkexecBrokerTest, AnAllowedToolGetsItsArgumentsWholeAndOnlyItsOutputIsRead)
{
    Answer("allow");
    const std::vector<std::string> arguments
        = { "-c", "printf '[%s]' \"$@\"", "sh", "with blank", "$(echo run)", "it's;\"q\"", "" };
    ASSERT_TRUE(shell.AuthorizeAndExecute("/bin/sh", arguments));
    EXPECT_TRUE(shell.Live());
    ASSERT_TRUE(test::PollUntil(shell, [this] { return completed; }));
    EXPECT_EQ(shell.ReadAll(), "[with blank][$(echo run)][it's;\"q\"][]");
}

TEST_F(PkexecBrokerTest, TheToolsInputIsTheStream)
{
    Answer("allow");
    ASSERT_TRUE(shell.AuthorizeAndExecute("/bin/sh", { "-c", "read line; echo \"got $line\"" }));
    shell.WriteLine("it");
    ASSERT_TRUE(test::PollUntil(shell, [this] { return completed; }));
    EXPECT_EQ(shell.ReadAll(), "got it\n");
}

struct Refusal {
    const char* name;
    const char* answer;
    const char* tool;
    int32_t errorNumber;
    const char* message; // what pkexec says, passed on to the program's standard error
};
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class PkexecRefusal : public PkexecBrokerTest, public ::testing::WithParamInterface<Refusal> { };

TEST_P(PkexecRefusal, ReturnsFalseWithTheStatus)
{
    Answer(GetParam().answer);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(shell.AuthorizeAndExecute(GetParam().tool, { "-c", "echo ran" }));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().message);
    EXPECT_EQ(shell.ErrorNumber(), GetParam().errorNumber);
    EXPECT_FALSE(shell.Live());
    shell.Poll();
    EXPECT_EQ(shell.ReadAll(), "");
}

INSTANTIATE_TEST_SUITE_P(Answers, PkexecRefusal,
    ::testing::Values(Refusal { "Dismissed", "cancel", "/bin/sh", 0,
                          "Error executing command as another user: Request dismissed\n" },
        Refusal { "NotAuthorized", "deny", "/bin/sh", platform::kAuthorizationDenied,
            "Error executing command as another user: Not authorized\n" },
        Refusal { "ProgramCannotRun", "cannot-run", "/bin/sh", platform::kAuthorizationToolExecuteFailure,
            "Cannot run program /usr/bin/env: No such file or directory\n" },
        Refusal { "PkexecDies", "crash", "/bin/sh", platform::kAuthorizationInternal, "" },
        Refusal {
            "ToolMissing", "allow", "/nonexistent/tool", platform::kAuthorizationToolExecuteFailure, "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PkexecBrokerTest, NoPkexecIsAnInternalFailureThatSaysWhy)
{
    AuthorizationShell missing { platform::MakeSystemPrivilegeBroker((folder_.path() / "none").string()) };
    EXPECT_FALSE(missing.AuthorizeAndExecute("/bin/sh", { "-c", "echo ran" }));
    EXPECT_EQ(missing.ErrorNumber(), platform::kAuthorizationInternal);
    EXPECT_EQ(missing.RefusalReason(), (folder_.path() / "none").string() + ": No such file or directory");
}

} // namespace
} // namespace olv
