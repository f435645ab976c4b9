#include "base/error_handling.h"
#include "base/exceptions.h"
#include "modeswitch/mode_script.h"
#include "modeswitch/mode_switch.h"
#include "platform/privileged_launcher.h"
#include "platform/shell.h"
#include "platform/system_fake.h"
#include "tests/support/environment.h"
#include "tests/support/privileged_runs.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace olv {
namespace {

namespace fs = std::filesystem;
using platform::FakeAuthority;
using test::PollUntil;
using test::ReadFile;
using test::TempFolder;

const std::string kScript32
    = "#!/bin/sh\n"
      "/usr/bin/defaults write /Library/Preferences/SystemConfiguration/com.apple.Boot \"Kernel Flags\" "
      "\"\"\n"
      "/usr/sbin/nvram boot-args=\"arch=i386\"\n"
      "exit 0\n";
const std::string kScript64
    = "#!/bin/sh\n"
      "/usr/bin/defaults write /Library/Preferences/SystemConfiguration/com.apple.Boot \"Kernel Flags\" "
      "\"arch=x86_64\"\n"
      "/usr/sbin/nvram boot-args=\"arch=x86_64\"\n"
      "exit 0\n";

class RecordingView final : public ModeSwitchView {
public:
    explicit RecordingView(FakeAuthority& authority)
        : authority_(authority)
    {
    }

    void StartPolling() override
    {
        calls.push_back("StartPolling");
        runsWhenPollingStarted = authority_.runs.size();
        if (onStartPolling)
            onStartPolling();
    }
    void StopPolling() override { calls.push_back("StopPolling"); }
    void ResetRadioButton(int index) override
    {
        calls.push_back("Reset(" + std::to_string(index) + ")");
        // Selecting the other button raises its Action event, as in the window.
        if (onReset)
            onReset(index == 0 ? 1 : 0);
    }
    void ShowRestartRequiredWarning() override { calls.push_back("RestartRequiredWarning"); }
    void ShowMessage(const std::string& text) override { calls.push_back("Message:" + text); }

    std::vector<std::string> calls;
    size_t runsWhenPollingStarted = 0;
    std::function<void(int)> onReset;
    std::function<void()> onStartPolling;

private:
    FakeAuthority& authority_;
};

class ModeSwitchTest : public ::testing::Test {
protected:
    explicit ModeSwitchTest(const std::string& homeLeaf = "home")
        : home(homeLeaf)
        , modeSwitch(view, record, authSh, system)
    {
        // The real shell, with every command line kept.
        system.shellForOthers = true;
        system.home = home.path();
        // As the probes leave a usable window on a machine configured for 32-bit.
        record.SetRadioButtons = false;
        record.ActiveRadioButton = 0;
        record.ShowWarningRestartRequired = true;
        authSh.Completed = [this] { modeSwitch.authSh_Completed(); };
        authSh.DataAvailable = [this] { modeSwitch.authSh_DataAvailable(); };
        view.onReset = [this](int index) { modeSwitch.RB_Choose_Action(index); };
        // The privileged side prints the file it was given.
        authority->runInstead = { "/bin/cat" };
        // The script as it stands when the privileged call is made.
        view.onStartPolling = [this] {
            std::error_code ec;
            scriptMode = fs::symlink_status(Script(), ec).permissions() & fs::perms::mask;
            scriptText = ReadFile(Script());
        };
    }

    fs::path Script() const { return home.path() / ".tempscript.sh"; }
    bool RunToCompletion()
    {
        return PollUntil(authSh, [this] { return !authSh.Live(); });
    }

    TempFolder home;
    platform::FakeSystem system;
    std::shared_ptr<FakeAuthority> authority = system.authority;
    AuthorizationShell authSh { system.NewPrivilegeBroker() };
    MainWindowRecord record;
    RecordingView view { *authority };
    ModeSwitch modeSwitch;
    fs::perms scriptMode = fs::perms::unknown;
    std::string scriptText;
};

TEST(ModeScript, HoldsTheFourLinesOfEachModeEachEndedByALineFeed)
{
    EXPECT_EQ(ModeScriptText(0), kScript32);
    EXPECT_EQ(ModeScriptText(1), kScript64);
    EXPECT_THROW(ModeScriptText(2), OutOfBoundsException);
    EXPECT_THROW(ModeScriptText(-1), OutOfBoundsException);
}

class ModeSwitchRoundTrip : public ModeSwitchTest, public ::testing::WithParamInterface<const char*> {
protected:
    ModeSwitchRoundTrip()
        : ModeSwitchTest(GetParam())
    {
    }
};

TEST_P(ModeSwitchRoundTrip, SwitchesTo64AndBackWithTheScriptPassedWhole)
{
    modeSwitch.RB_Choose_Action(1);

    EXPECT_EQ(scriptText, kScript64);
    EXPECT_EQ(scriptMode, static_cast<fs::perms>(0755));
    EXPECT_EQ(system.Commands(),
        std::vector<std::string> { "chmod 0755 " + platform::ShellQuote(Script().string()) });
    ASSERT_EQ(authority->runs.size(), 1u);
    EXPECT_EQ(authority->runs[0].tool, "/bin/sh");
    EXPECT_EQ(authority->runs[0].arguments, std::vector<std::string> { Script().string() });
    ASSERT_TRUE(authority->runs[0].script.has_value());
    EXPECT_EQ(authority->runs[0].script->path, Script().string());
    EXPECT_EQ(authority->runs[0].script->text, kScript64);
    EXPECT_EQ(authority->runs[0].script->owner, getuid());
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script()))) << "root runs its own copy; the file goes at once";
    EXPECT_EQ(view.calls, (std::vector<std::string> { "StartPolling", "RestartRequiredWarning" }));
    EXPECT_EQ(view.runsWhenPollingStarted, 0u) << "the timer is switched on before the privileged call";
    EXPECT_EQ(record.ActiveRadioButton, 1);
    EXPECT_FALSE(record.ShowWarningRestartRequired);

    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(authSh.ReadAll(), kScript64) << "the privileged side ran a copy of the file it was given";
    EXPECT_EQ(view.calls.back(), "StopPolling");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));

    view.calls.clear();
    modeSwitch.RB_Choose_Action(0);
    ASSERT_EQ(authority->runs.size(), 2u);
    EXPECT_EQ(view.calls, std::vector<std::string> { "StartPolling" })
        << "the restart notice shows once per run";
    EXPECT_EQ(record.ActiveRadioButton, 0);
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(authSh.ReadAll(), kScript32);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
    EXPECT_FALSE(fs::exists("pwned-by-home-folder"));
}

INSTANTIATE_TEST_SUITE_P(HomeFolders, ModeSwitchRoundTrip,
    ::testing::Values("plain", "with blank", "it's", "$(touch pwned-by-home-folder)",
        "a;touch pwned-by-home-folder;\"q\"", "-n"));

struct Refusal {
    const char* name;
    FakeAuthority::Answer answer;
    int32_t createStatus;
};
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class ModeSwitchRefusal : public ModeSwitchTest, public ::testing::WithParamInterface<Refusal> { };

TEST_P(ModeSwitchRefusal, PutsTheSelectionBackRemovesTheScriptAndShowsNothing)
{
    authority->answer = GetParam().answer;
    authority->createStatus = GetParam().createStatus;
    modeSwitch.RB_Choose_Action(1);

    EXPECT_EQ(view.calls, (std::vector<std::string> { "StartPolling", "Reset(1)" }));
    EXPECT_LE(authority->runs.size(), 1u) << "the reset's own event asks for nothing";
    EXPECT_EQ(record.ActiveRadioButton, 0);
    EXPECT_TRUE(record.ShowWarningRestartRequired);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
}

INSTANTIATE_TEST_SUITE_P(Answers, ModeSwitchRefusal,
    ::testing::Values(Refusal { "Cancel", FakeAuthority::Answer::Cancel, 0 },
        Refusal { "Deny", FakeAuthority::Answer::Deny, 0 },
        Refusal { "FailToStart", FakeAuthority::Answer::FailToStart, 0 },
        Refusal { "AuthorizationFails", FakeAuthority::Answer::Allow, platform::kAuthorizationInternal }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModeSwitchTest, TheProbesOwnSelectionAndTheConfiguredButtonAskForNothing)
{
    record.SetRadioButtons = true;
    modeSwitch.RB_Choose_Action(1); // swallowed, whatever its index
    EXPECT_FALSE(record.SetRadioButtons);
    modeSwitch.RB_Choose_Action(0); // the configured mode
    record.ActiveRadioButton = 1;
    modeSwitch.RB_Choose_Action(1);

    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(authority->runs.empty());
    EXPECT_TRUE(system.Commands().empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
}

TEST_F(ModeSwitchTest, APlantedLinkIsNeverWrittenThrough)
{
    TempFolder elsewhere;
    const fs::path target = elsewhere.path() / "precious";
    test::WriteFile(target, "keep me\n");
    const fs::perms targetPermissions = fs::status(target).permissions();
    fs::create_symlink(target, Script());

    modeSwitch.RB_Choose_Action(1);
    EXPECT_EQ(scriptText, kScript64) << "a file of our own, not the link";
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(authSh.ReadAll(), kScript64);
    EXPECT_EQ(ReadFile(target), "keep me\n");
    EXPECT_EQ(fs::status(target).permissions(), targetPermissions);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
}

// What a process of the same user does to the script while the password dialog is up.
struct Tampering {
    const char* name;
    std::function<void(const fs::path& script, const fs::path& payload)> tamper;
    bool needsRoot = false;
};
void PrintTo(const Tampering& tampering, std::ostream* out)
{
    *out << tampering.name;
}

class ModeSwitchTampering : public ModeSwitchTest, public ::testing::WithParamInterface<Tampering> { };

TEST_P(ModeSwitchTampering, RunsNothingAndEndsAsARefusal)
{
    if (GetParam().needsRoot && geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const fs::path ran = home.path() / "payload-ran";
    const fs::path payload = home.path() / "payload.sh";
    test::WriteFile(payload, "#!/bin/sh\ntouch " + platform::ShellQuote(ran.string()) + "\nexit 0\n");
    const std::set<std::string> foldersBefore = test::NewLauncherFolders();
    authority->runInstead.clear(); // /bin/sh runs what the launcher hands it
    authority->whileAsking = [&] { GetParam().tamper(Script(), payload); };

    modeSwitch.RB_Choose_Action(1);

    EXPECT_EQ(view.calls, (std::vector<std::string> { "StartPolling", "Reset(1)" }));
    EXPECT_EQ(authSh.ErrorNumber(), platform::kAuthorizationToolExecuteFailure);
    EXPECT_FALSE(authSh.Live());
    EXPECT_EQ(record.ActiveRadioButton, 0);
    EXPECT_TRUE(record.ShowWarningRestartRequired) << "no restart notice";
    EXPECT_FALSE(fs::exists(ran)) << "the payload ran";
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
    EXPECT_TRUE(test::PollUntil(authSh, [&] { return test::NewLauncherFolders(foldersBefore).empty(); }))
        << "a root-only folder was left behind";
}

INSTANTIATE_TEST_SUITE_P(Attacks, ModeSwitchTampering,
    ::testing::Values(Tampering { "RenamedOver",
                          [](const fs::path& script, const fs::path& payload) {
                              const fs::path copy = payload.string() + ".new";
                              fs::copy_file(payload, copy);
                              fs::rename(copy, script);
                          } },
        Tampering { "ALinkToAnotherFile",
            [](const fs::path& script, const fs::path& payload) {
                fs::remove(script);
                fs::create_symlink(payload, script);
            } },
        Tampering { "ALinkToAFileWithTheSameText",
            [](const fs::path& script, const fs::path& payload) {
                const fs::path same = payload.parent_path() / "same.sh";
                fs::copy_file(script, same);
                fs::remove(script);
                fs::create_symlink(same, script);
            } },
        Tampering { "TruncatedAndRewritten",
            [](const fs::path& script, const fs::path& payload) {
                test::WriteFile(script, ReadFile(payload)); // same file, new text
            } },
        Tampering { "LengthenedBehindTheFourLines",
            [](const fs::path& script, const fs::path& payload) {
                test::WriteFile(script, ReadFile(script) + ReadFile(payload));
            } },
        Tampering { "AFifo",
            [](const fs::path& script, const fs::path&) {
                fs::remove(script);
                mkfifo(script.c_str(), 0600);
            } },
        Tampering { "GivenToAnotherUser",
            [](const fs::path& script, const fs::path&) {
                EXPECT_EQ(chown(script.c_str(), 65534, 65534), 0);
            },
            true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModeSwitchTest, RootGetsAFixedEnvironment)
{
    const test::ScopedVariable variables[]
        = { { "LD_PRELOAD", "/nonexistent/preload.so" }, { "LD_LIBRARY_PATH", "/tmp" }, { "IFS", "x" },
              { "ENV", "/tmp/env.sh" }, { "BASH_ENV", "/tmp/env.sh" }, { "CDPATH", "/tmp" },
              { "PATH", "/tmp/evil:" + std::string(std::getenv("PATH")) } };
    authority->runInstead = { "/bin/sh", "-c", "env | grep -v '^PWD=\\|^SHLVL=\\|^_=' | sort", "sh" };

    modeSwitch.RB_Choose_Action(1);
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(authSh.ReadAll(), std::string("PATH=") + platform::kElevatedPath + "\n");
}

TEST_F(ModeSwitchTest, AnEntryThatCannotBeReplacedEndsInTheMessageAndTheReset)
{
    fs::create_directory(Script());
    test::WriteFile(Script() / "inside", "untouched");

    modeSwitch.RB_Choose_Action(1);
    EXPECT_EQ(view.calls,
        (std::vector<std::string> {
            "Message:Sorry but an error occurred. Error code is " + std::to_string(EEXIST), "Reset(1)" }));
    EXPECT_TRUE(authority->runs.empty());
    EXPECT_TRUE(system.Commands().empty());
    EXPECT_EQ(record.ActiveRadioButton, 0);
    EXPECT_EQ(ReadFile(Script() / "inside"), "untouched");
}

TEST_F(ModeSwitchTest, AHomeFolderThatIsNotWritableEndsInTheMessageAndTheReset)
{
    fs::permissions(home.path(), static_cast<fs::perms>(0555));
    // Permissions do not hold for root: the request is made by an ordinary user in a child.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        modeSwitch.RB_Choose_Action(1);
        std::string seen;
        for (const std::string& call : view.calls)
            seen += call + "|";
        seen += "active=" + std::to_string(record.ActiveRadioButton)
            + "|runs=" + std::to_string(authority->runs.size());
        ssize_t written = write(report[1], seen.data(), seen.size());
        _exit(written == static_cast<ssize_t>(seen.size()) ? 0 : 3);
    }
    close(report[1]);
    std::string seen;
    char chunk[256];
    for (ssize_t n; (n = read(report[0], chunk, sizeof chunk)) > 0;)
        seen.append(chunk, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(seen,
        "Message:Sorry but an error occurred. Error code is " + std::to_string(EACCES)
            + "|Reset(1)|active=0|runs=0");
}

TEST_F(ModeSwitchTest, AnExceptionIsReportedUnderTheLabelAndLeavesNoScript)
{
    std::vector<std::string> labels;
    InstallExceptionHandler([&](const std::exception_ptr&, const std::string& label) {
        labels.push_back(label);
        return true;
    });
    platform::FakeSystem noShell;
    noShell.noShell = true;
    noShell.home = home.path();
    ModeSwitch failing(view, record, authSh, noShell);
    failing.RB_Choose_Action(1);
    InstallExceptionHandler(nullptr);

    EXPECT_EQ(labels, std::vector<std::string> { "RB_Choose.Action" });
    EXPECT_TRUE(authority->runs.empty());
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(record.ActiveRadioButton, 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
}

} // namespace
} // namespace olv
