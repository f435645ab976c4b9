// The probes' questions asked ahead of them (as the window does away from its thread), and the
// probes then run on the answers: the same findings as asking at once, each command run once.
#include "probe/answers_ahead.h"
#include "tests/probe/fakes.h"

#include "base/error_handling.h"
#include "base/exceptions.h"

#include <gtest/gtest.h>

namespace olv::test {
namespace {

const std::vector<std::string> kAllCommands
    = { "sysctl hw.cpu64bit_capable", "ioreg -l -p IODeviceTree | grep firmware-abi",
          "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot", "nvram -p",
          "system_profiler SPSoftwareDataType", "sysctl hw.model" };

const std::map<std::string, std::string> kXserve = {
    { "sysctl hw.cpu64bit_capable", "hw.cpu64bit_capable: 1\n" },
    { "ioreg -l -p IODeviceTree | grep firmware-abi", "\"firmware-abi\" = <\"EFI64\">\n" },
    { "nvram -p", "boot-args\tarch=x86_64\n" },
    { "system_profiler SPSoftwareDataType", "64-bit Kernel and Extensions: Yes\n" },
    { "sysctl hw.model", "hw.model: Xserve3,1\n" },
};

// Asks every step ahead on `ahead`, then runs it on the answers in `f`'s context.
void AskAheadThenRun(ProbeFixture& f, FakeMachine& ahead, const GestaltCall& gestalt)
{
    for (const ProbeStep& step : ProbeSteps()) {
        auto answers = std::make_shared<const AnswersAhead>(AskAhead(step, ahead.Factory(), gestalt));
        ProbeContext context = f.Context();
        RunOnAnswers(step, context, answers);
    }
}

TEST(AnswersAhead, TheSameFindingsAsAskingAtOnceAndEachCommandRunOnce)
{
    ProbeFixture direct;
    direct.machine.outputs = kXserve;
    ProbeContext context = direct.Context();
    RunAllProbes(context);

    ProbeFixture f;
    FakeMachine ahead;
    ahead.outputs = kXserve;
    std::vector<std::string> asked;
    AskAheadThenRun(f, ahead, [&](std::string_view selector) {
        asked.emplace_back(selector);
        return std::optional<int32_t>(0x1068);
    });

    EXPECT_EQ(ahead.commands, kAllCommands);
    EXPECT_EQ(ahead.runnersMade, 5) << "one runner a probe, as when asking at once";
    EXPECT_EQ(asked, std::vector<std::string> { "sysv" });
    EXPECT_TRUE(f.machine.commands.empty()) << "nothing asked twice";
    EXPECT_TRUE(f.gestaltSelectors.empty());
    EXPECT_EQ(f.view.pictures, direct.view.pictures);
    EXPECT_EQ(f.view.enabledCalls, direct.view.enabledCalls);
    EXPECT_EQ(f.view.selectedButtons, std::vector<int> { 1 });
    EXPECT_EQ(f.view.caption, "Your Current Configuration (Xserve3,1):");
    EXPECT_EQ(f.record.EFI, 64);
    EXPECT_EQ(f.record.ModelSupported, "default");
    EXPECT_EQ(GlobalProperties::KernelBootMode, 64);
    EXPECT_EQ(GlobalProperties::KernelMode, 64);
}

class Reported {
public:
    Reported()
    {
        InstallExceptionHandler([this](const std::exception_ptr& error, const std::string& label) {
            messages.push_back(ErrorMessageFor(error, label).value_or("?"));
            return true;
        });
    }
    ~Reported() { InstallExceptionHandler(nullptr); }
    std::vector<std::string> messages;
};

TEST(AnswersAhead, AFailureAskedAheadIsRaisedInItsProbe)
{
    Reported reported;
    ProbeFixture f;
    FakeMachine ahead;
    ahead.outputs = kXserve;
    ahead.throwOn = "nvram -p";
    AskAheadThenRun(f, ahead, {});
    EXPECT_EQ(reported.messages,
        std::vector<std::string> { "ShellNotRunningException in Window_Main.Determine_KernelBootMode" });
    EXPECT_TRUE(f.view.selectedButtons.empty()) << "the probe stopped where the command failed";
    EXPECT_EQ(f.record.ModelSupported, "default") << "the next probes ran";
}

TEST(AnswersAhead, NoRunnerFailsEachProbeThatRunsCommands)
{
    Reported reported;
    ProbeFixture f;
    for (const ProbeStep& step : ProbeSteps()) {
        auto answers = std::make_shared<const AnswersAhead>(AskAhead(
            step, [] { return std::unique_ptr<CommandRunner>(); },
            [](std::string_view) { return std::optional<int32_t>(); }));
        ProbeContext context = f.Context();
        RunOnAnswers(step, context, answers);
    }
    EXPECT_EQ(reported.messages.size(), 5u);
    EXPECT_EQ(reported.messages.front(), "ShellNotAvailableException in Window_Main.Determine_Processor");
    EXPECT_TRUE(f.record.ShowWarningRestartRequired) << "Gestalt unanswered: the switch stays allowed";
    EXPECT_TRUE(f.machine.commands.empty());
}

TEST(AnswersAhead, AQuestionNotAskedAheadGoesToTheContextsOwnRunner)
{
    ProbeFixture f;
    f.machine.outputs["sysctl hw.model"] = "hw.model: MacBook5,1\n";
    ProbeStep step = ProbeSteps().back();
    step.commands.clear();
    auto answers = std::make_shared<const AnswersAhead>(AskAhead(step, {}, {}));
    ProbeContext context = f.Context();
    RunOnAnswers(step, context, answers);
    EXPECT_EQ(f.machine.commands, std::vector<std::string> { "sysctl hw.model" });
    EXPECT_EQ(f.record.ModelSupported, "capable but not supported");
}

} // namespace
} // namespace olv::test
