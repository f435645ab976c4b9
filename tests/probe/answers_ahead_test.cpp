// The probes' questions asked ahead of them (as the window does away from its thread), and the
// probes then run on the answers: the same findings as asking at once, each command run once;
// the answers read where they were asked, apart from showing what was read.
#include "probe/answers_ahead.h"
#include "tests/support/probe_fakes.h"

#include "base/error_handling.h"
#include "base/exceptions.h"

#include <gtest/gtest.h>

namespace olv::test {
namespace {

// The six command lines in the order the probe steps run them; comparing the ahead system's log
// with this list checks that every command was asked, in step order, and none twice.
const std::vector<std::string> kAllCommands
    = { "sysctl hw.cpu64bit_capable", "ioreg -l -p IODeviceTree | grep firmware-abi",
          "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot", "nvram -p",
          "system_profiler SPSoftwareDataType", "sysctl hw.model" };

// No entry for the boot-preferences command, so it answers nothing and the boot mode rests on the
// nvram line alone; the other outputs give a 64-bit processor, 64-bit firmware, a 64-bit kernel
// and a model whose verdict is "default".
const std::map<std::string, std::string> kXserve = {
    { "sysctl hw.cpu64bit_capable", "hw.cpu64bit_capable: 1\n" },
    { "ioreg -l -p IODeviceTree | grep firmware-abi", "\"firmware-abi\" = <\"EFI64\">\n" },
    { "nvram -p", "boot-args\tarch=x86_64\n" },
    { "system_profiler SPSoftwareDataType", "64-bit Kernel and Extensions: Yes\n" },
    { "sysctl hw.model", "hw.model: Xserve3,1\n" },
};

// Asks every step ahead on `ahead`, then runs it on the answers in `f`'s context.
void AskAheadThenRun(ProbeFixture& f, platform::FakeSystem& ahead)
{
    // Each step gets its own answers, asked on `ahead` only, so `f`'s own system sees none of
    // these commands; a fresh context per step runs one probe at a time, as at once.
    for (const ProbeStep& step : ProbeSteps()) {
        // The answers are held const behind a shared pointer, so running the probe on them can
        // read them but not change what was asked.
        auto answers = std::make_shared<const AnswersAhead>(AskAhead(step, ahead));
        ProbeContext context = f.Context();
        RunOnAnswers(step, context, answers);
    }
}

TEST(AnswersAhead, TheSameFindingsAsAskingAtOnceAndEachCommandRunOnce)
{
    // The reference run: every probe asks `direct`'s own system at once, and its pictures and
    // enable calls are what the ahead run must reproduce.
    ProbeFixture direct;
    direct.system.outputs = kXserve;
    ProbeContext context = direct.Context();
    RunAllProbes(context);

    ProbeFixture f;
    platform::FakeSystem ahead;
    ahead.outputs = kXserve;
    // The only Gestalt answer the ahead system has; the check below expects "sysv" to be asked
    // once, and only there.
    ahead.versions["sysv"] = 0x1068;
    AskAheadThenRun(f, ahead);

    EXPECT_EQ(ahead.Commands(), kAllCommands);
    // Five runners for six commands: the boot-mode probe runs its two commands on one runner, and
    // the version probe asks Gestalt and needs none.
    EXPECT_EQ(ahead.RunnersMade(), 5) << "one runner a probe, as when asking at once";
    EXPECT_EQ(ahead.GestaltSelectors(), std::vector<std::string> { "sysv" });
    // `f.system` is the context's own system; empty logs show that every question was answered
    // from what was asked ahead.
    EXPECT_TRUE(f.system.Commands().empty()) << "nothing asked twice";
    EXPECT_TRUE(f.system.GestaltSelectors().empty());
    EXPECT_EQ(f.view.pictures, direct.view.pictures);
    EXPECT_EQ(f.view.enabledCalls, direct.view.enabledCalls);
    EXPECT_EQ(f.view.selectedButtons, std::vector<int> { 1 });
    EXPECT_EQ(f.view.caption, "Your Current Configuration (Xserve3,1):");
    EXPECT_EQ(f.record.EFI, 64);
    EXPECT_EQ(f.record.ModelSupported, "default");
    // Both modes come out 64: the boot mode from the nvram line's arch=x86_64, the kernel mode
    // from the profiler's "Yes" line.
    EXPECT_EQ(GlobalProperties::KernelBootMode, 64);
    EXPECT_EQ(GlobalProperties::KernelMode, 64);
}

// The run split in two: ReadOnAnswers builds a reading from the answers without touching `f`, and
// ShowReading later applies each reading without asking anything.
TEST(AnswersAhead, ReadingChangesNothingShownAndShowingAsksNothing)
{
    ProbeFixture f;
    platform::FakeSystem ahead;
    ahead.outputs = kXserve;
    ahead.versions["sysv"] = 0x1068;
    std::vector<ReadingAhead> readings;
    for (const ProbeStep& step : ProbeSteps())
        readings.push_back(
            ReadOnAnswers(step, ahead, std::make_shared<const AnswersAhead>(AskAhead(step, ahead))));
    EXPECT_EQ(ahead.Commands(), kAllCommands);
    EXPECT_TRUE(f.view.pictures.empty());
    EXPECT_TRUE(f.view.selectedButtons.empty());
    // Still the reset defaults (EFI -1, both modes 32, no model), so no reading wrote to the
    // record or the globals.
    EXPECT_EQ(f.record.EFI, -1);
    EXPECT_EQ(GlobalProperties::KernelBootMode, 32);
    EXPECT_EQ(GlobalProperties::KernelMode, 32);
    EXPECT_EQ(GlobalProperties::MacModel, "");

    // Readings are shown in the order they were read, index `i` matching the same step in
    // ProbeSteps().
    for (size_t i = 0; i < readings.size(); ++i) {
        ProbeContext context = f.Context();
        ShowReading(ProbeSteps()[i], context, readings[i]);
    }
    EXPECT_TRUE(f.system.Commands().empty());
    EXPECT_TRUE(f.system.GestaltSelectors().empty());
    EXPECT_EQ(f.record.EFI, 64);
    EXPECT_EQ(f.view.selectedButtons, std::vector<int> { 1 });
    EXPECT_EQ(f.view.pictures[StatusCanvas::KernelMode], "kernel 64bit.png");
    EXPECT_EQ(GlobalProperties::MacModel, "Xserve3,1");
}

// Collects each reported exception's message for as long as the object lives, and removes the
// handler when destroyed, so it never reaches later tests.
class Reported {
public:
    Reported()
    {
        InstallExceptionHandler([this](const std::exception_ptr& error, const std::string& label) {
            // "?" is recorded when ErrorMessageFor gives no message, so every report still counts
            // once.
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
    platform::FakeSystem ahead;
    ahead.outputs = kXserve;
    // The nvram command throws while asked ahead; the failure is raised only when the boot-mode
    // probe runs on its answers, under that probe's label.
    ahead.throwOn = "nvram -p";
    AskAheadThenRun(f, ahead);
    EXPECT_EQ(reported.messages,
        std::vector<std::string> { "ShellNotRunningException in Window_Main.Determine_KernelBootMode" });
    EXPECT_TRUE(f.view.selectedButtons.empty()) << "the probe stopped where the command failed";
    EXPECT_EQ(f.record.ModelSupported, "default") << "the next probes ran";
}

TEST(AnswersAhead, NoRunnerFailsEachProbeThatRunsCommands)
{
    Reported reported;
    ProbeFixture f;
    platform::FakeSystem noShell;
    noShell.noShell = true;
    for (const ProbeStep& step : ProbeSteps()) {
        auto answers = std::make_shared<const AnswersAhead>(AskAhead(step, noShell));
        ProbeContext context = f.Context();
        RunOnAnswers(step, context, answers);
    }
    // Five reports, one per probe that runs commands; the processor probe reports first because it
    // comes first in step order.
    EXPECT_EQ(reported.messages.size(), 5u);
    EXPECT_EQ(reported.messages.front(), "ShellNotAvailableException in Window_Main.Determine_Processor");
    EXPECT_TRUE(f.record.ShowWarningRestartRequired) << "Gestalt unanswered: the switch stays allowed";
    EXPECT_TRUE(f.system.Commands().empty());
}

TEST(AnswersAhead, AQuestionNotAskedAheadGoesToTheContextsOwnRunner)
{
    ProbeFixture f;
    f.system.outputs["sysctl hw.model"] = "hw.model: MacBook5,1\n";
    // The last step, the model probe, with its command list emptied, so AskAhead asks nothing and
    // its answers lack "sysctl hw.model".
    ProbeStep step = ProbeSteps().back();
    step.commands.clear();
    platform::FakeSystem ahead;
    auto answers = std::make_shared<const AnswersAhead>(AskAhead(step, ahead));
    ProbeContext context = f.Context();
    RunOnAnswers(step, context, answers);
    // The unanswered command falls through to the context's own system, which runs it once; the
    // verdict then comes from `f`'s output.
    EXPECT_EQ(f.system.Commands(), std::vector<std::string> { "sysctl hw.model" });
    EXPECT_EQ(f.record.ModelSupported, "capable but not supported");
}

} // namespace
} // namespace olv::test
