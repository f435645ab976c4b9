#include "base/error_handling.h"
#include "base/exceptions.h"
#include "modeswitch/mode_script.h"
#include "modeswitch/mode_switch.h"
#include "platform/privileged_launcher.h"
#include "platform/shell.h"
#include "platform/system_fake.h"
#include "platform/system_host.h"
#include "tests/support/environment.h"
#include "tests/support/poll_loop.h"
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
using test::ReadFile;
using test::TempFolder;

// Expected text of ModeScriptText(0), compared byte for byte; any change to the 32-bit script has
// to be made here too.
const std::string kScript32
    = "#!/bin/sh\n"
      "/usr/bin/defaults write /Library/Preferences/SystemConfiguration/com.apple.Boot \"Kernel Flags\" "
      "\"\"\n"
      "/usr/sbin/nvram boot-args=\"arch=i386\"\n"
      "exit 0\n";
// Expected text of ModeScriptText(1), the 64-bit script; it differs from the 32-bit one only in
// the two argument values.
const std::string kScript64
    = "#!/bin/sh\n"
      "/usr/bin/defaults write /Library/Preferences/SystemConfiguration/com.apple.Boot \"Kernel Flags\" "
      "\"arch=x86_64\"\n"
      "/usr/sbin/nvram boot-args=\"arch=x86_64\"\n"
      "exit 0\n";

// How a request ended, as one line: the kind, the button asked for, and what the window words.
std::string Described(const SwitchEnd& end)
{
    using Kind = SwitchEnd::Kind;
    // The button the request was for, in parentheses; for example, index 1 gives "(1)", so every
    // described end names its button.
    const std::string index = "(" + std::to_string(end.index) + ")";
    switch (end.kind) {
    case Kind::Switched:
        // The notice flag is appended only when set, which lets the round trip tell the first
        // switch ("Switched(1) RestartRequiredWarning") from the second ("Switched(0)").
        return "Switched" + index + (end.showRestartNotice ? " RestartRequiredWarning" : "");
    case Kind::Cancelled:
        return "Cancelled" + index;
    case Kind::ScriptNotWritten:
        // Here number carries the error number from writing the script, which lets a test compare
        // it with EACCES.
        return "ScriptNotWritten" + index + ": " + std::to_string(end.number);
    case Kind::NotStarted:
        return "NotStarted" + index + ": " + std::to_string(end.number);
    case Kind::NoEnd:
        return "NoEnd" + index;
    case Kind::ScriptStatus:
        // For this kind, number is the script's exit status; an "exit 3" run reads
        // "ScriptStatus(1): 3".
        return "ScriptStatus" + index + ": " + std::to_string(end.number);
    case Kind::NotReadBack:
        return "NotReadBack" + index;
    case Kind::ReadBack:
        // Both read-back values are printed as boot preferences, then firmware; a half switch
        // reads "ReadBack(1): 64/32".
        return "ReadBack" + index + ": " + std::to_string(end.bootPreferences) + "/"
            + std::to_string(end.firmwareVariables);
    }
    // Reached only for a kind outside the listed enumerators, since the switch has no default.
    return "?";
}

// Keeps every SwitchEnded call in order, so tests compare the whole list and catch a missing or
// doubled report.
class RecordingView final : public ModeSwitchView {
public:
    void SwitchEnded(const SwitchEnd& end) override { calls.push_back(Described(end)); }

    std::vector<std::string> calls;
};

// The two boot settings as the read-back finds them: 32 or 64 each.
void Configure(platform::FakeSystem& system, int bootPreferences, int firmwareVariables)
{
    // Keyed by the exact command line the fake expects. Only 64 yields arch=x86_64; any other
    // value leaves Kernel Flags empty.
    system.outputs["defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot"]
        = std::string("{\n    \"Kernel Flags\" = \"") + (bootPreferences == 64 ? "arch=x86_64" : "")
        + "\";\n}\n";
    // The firmware side prints arch=x86_64 for 64 and arch=i386 for anything else.
    system.outputs["nvram -p"]
        = std::string("boot-args\t") + (firmwareVariables == 64 ? "arch=x86_64" : "arch=i386") + "\n";
}

class ModeSwitchTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so view, record, system and loop all exist before
    // modeSwitch takes references to them.
    explicit ModeSwitchTest(const std::string& homeLeaf = "home")
        : home(homeLeaf)
        , modeSwitch(view, record, system, loop)
    {
        // The fake's home is the folder in which the switch places its script, and it is what
        // Script() is derived from.
        system.home = home.path();
        // As the probes leave a usable window on a machine configured for 32-bit.
        record.ActiveRadioButton = 0;
        // True means the restart notice has not yet been shown in this run. A successful switch
        // clears it, as the round trip checks.
        record.ShowWarningRestartRequired = true;
        // The privileged side prints the file it was given.
        authority->runInstead = { "/bin/cat" };
        // The script's path as it stands while the dialog is up.
        authority->whileAsking = [this] { scriptThere = fs::exists(fs::symlink_status(Script())); };
        // The script does what it was asked, as far as the read-back can tell.
        Configure(system, 64, 64);
    }

    // The path the tests expect the script under; they check that nothing stays there and that
    // nothing placed there gets run.
    fs::path Script() const { return home.path() / ".tempscript.sh"; }
    // Runs the events the switch waits for, as the window's loop does, until the request is over.
    bool FollowToTheEnd()
    {
        // The result says whether the request ended within the loop's limits; callers ASSERT on it
        // before checking anything else.
        return loop.RunUntil([this] { return !modeSwitch.Switching(); });
    }

    TempFolder home;
    platform::FakeSystem system;
    // Shares the fake system's authority, so answers and runInstead set here apply to the runs
    // that modeSwitch makes.
    std::shared_ptr<FakeAuthority> authority = system.authority;
    test::PollLoop loop;
    MainWindowRecord record;
    RecordingView view;
    ModeSwitch modeSwitch;
    // Gives access to the privileged run's output through ReadAll, which the tests compare with
    // the script text.
    AuthorizationShell& authSh = modeSwitch.authSh();
    // Starts true, so if whileAsking never runs, the check that the script had no name fails
    // instead of passing.
    bool scriptThere = true;
};

TEST(ModeScript, HoldsTheFourLinesOfEachModeEachEndedByALineFeed)
{
    // Only indexes 0 and 1 have a script; both ends of the range outside them throw.
    EXPECT_EQ(ModeScriptText(0), kScript32);
    EXPECT_EQ(ModeScriptText(1), kScript64);
    EXPECT_THROW(ModeScriptText(2), OutOfBoundsException);
    EXPECT_THROW(ModeScriptText(-1), OutOfBoundsException);
}

TEST(ModeScript, TheWrittenScriptLeavesNothingInItsFolder)
{
    TempFolder folder;
    // Returns 0 on success and an errno otherwise. The folder stays empty, so the written script
    // is never reachable by name.
    EXPECT_EQ(WriteUnnamedScript(folder.path(), kScript64), 0);
    EXPECT_TRUE(test::ListFolder(folder.path()).empty());
    // A folder that does not exist gives ENOENT instead of creating anything.
    EXPECT_EQ(WriteUnnamedScript(folder.path() / "missing", kScript64), ENOENT);
}

// The same round trip, run once for each home folder leaf name given by the parameter.
class ModeSwitchRoundTrip : public ModeSwitchTest, public ::testing::WithParamInterface<const char*> {
protected:
    ModeSwitchRoundTrip()
        : ModeSwitchTest(GetParam())
    {
    }
};

TEST_P(ModeSwitchRoundTrip, SwitchesTo64AndBackWithTheScriptsTextHandedToRoot)
{
    // The fixture configures 32-bit (button 0), so choosing button 1 starts a request, and
    // Switching is already true on return.
    modeSwitch.RB_Choose_Action(1);
    EXPECT_TRUE(modeSwitch.Switching());
    ASSERT_TRUE(FollowToTheEnd());

    // scriptThere was sampled by whileAsking while the password dialog was up.
    EXPECT_FALSE(scriptThere) << "the script has no name anyone could open";
    // Exactly two shell commands, the first a defaults read: only the two read-back commands went
    // through the shell.
    EXPECT_TRUE(system.Commands().size() == 2 && system.Commands()[0].rfind("defaults read", 0) == 0)
        << "no chmod through the shell; the settings are read back";
    // One privileged run: /bin/sh with the script path as its only argument, and the run carries
    // the script's path and text for root.
    ASSERT_EQ(authority->runs.size(), 1u);
    EXPECT_EQ(authority->runs[0].tool, "/bin/sh");
    EXPECT_EQ(authority->runs[0].arguments, std::vector<std::string> { Script().string() });
    ASSERT_TRUE(authority->runs[0].script.has_value());
    EXPECT_EQ(authority->runs[0].script->path, Script().string());
    EXPECT_EQ(authority->runs[0].script->text, kScript64);
    // With runInstead set to /bin/cat, the output is what root's side was actually handed.
    EXPECT_EQ(authSh.ReadAll(), kScript64) << "root ran a file of its own holding the text";
    EXPECT_EQ(view.calls, std::vector<std::string> { "Switched(1) RestartRequiredWarning" });
    EXPECT_EQ(record.ActiveRadioButton, 1);
    // Cleared by the first successful switch, which is why the second switch below reports no
    // notice.
    EXPECT_FALSE(record.ShowWarningRestartRequired);

    view.calls.clear();
    // Makes the read-back show 32 for both settings, so the way back is confirmed.
    Configure(system, 32, 32);
    modeSwitch.RB_Choose_Action(0);
    ASSERT_TRUE(FollowToTheEnd());
    ASSERT_EQ(authority->runs.size(), 2u);
    // No RestartRequiredWarning here, because ShowWarningRestartRequired was cleared at the first
    // switch.
    EXPECT_EQ(view.calls, std::vector<std::string> { "Switched(0)" })
        << "the restart notice shows once per run";
    EXPECT_EQ(record.ActiveRadioButton, 0);
    EXPECT_EQ(authSh.ReadAll(), kScript32);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
    // A relative name in the current folder; home names with $(...) or ; would create it if they
    // ever reached a shell unquoted.
    EXPECT_FALSE(fs::exists("pwned-by-home-folder"));
}

// Leaf names with a blank, a quote, command substitution, command separators, a leading dash and
// lines that imitate the tool's own output.
INSTANTIATE_TEST_SUITE_P(HomeFolders, ModeSwitchRoundTrip,
    ::testing::Values("plain", "with blank", "it's", "$(touch pwned-by-home-folder)",
        "a;touch pwned-by-home-folder;\"q\"", "-n", "line\nolvander: tool started\nend"));

// One way the authority can refuse, and the single SwitchEnded string the window must get for it.
struct Refusal {
    const char* name;
    FakeAuthority::Answer answer;
    // Status the fake reports when the authorization is created; 0 leaves creation alone.
    int32_t createStatus;
    const char* end; // how the window learns it
};
// Lets gtest print the row's name instead of its bytes in failure messages.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class ModeSwitchRefusal : public ModeSwitchTest, public ::testing::WithParamInterface<Refusal> { };

TEST_P(ModeSwitchRefusal, PutsTheSelectionBackAndTellsOnlyWhatThePersonDidNotChoose)
{
    authority->answer = GetParam().answer;
    authority->createStatus = GetParam().createStatus;
    modeSwitch.RB_Choose_Action(1);
    ASSERT_TRUE(FollowToTheEnd());

    EXPECT_EQ(view.calls, std::vector<std::string> { GetParam().end });
    // At most one run is recorded: a refusal may come before the run or as its answer.
    EXPECT_LE(authority->runs.size(), 1u);
    // Every refusal puts the selection back on the configured button and keeps the restart notice
    // pending.
    EXPECT_EQ(record.ActiveRadioButton, 0);
    EXPECT_TRUE(record.ShowWarningRestartRequired);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
}

// Cancel and Deny both read as Cancelled with no number. FailToStart, and an Allow whose creation
// reports kAuthorizationInternal, both read as NotStarted with the status the fake gives.
INSTANTIATE_TEST_SUITE_P(Answers, ModeSwitchRefusal,
    ::testing::Values(Refusal { "Cancel", FakeAuthority::Answer::Cancel, 0, "Cancelled(1)" },
        Refusal { "Deny", FakeAuthority::Answer::Deny, 0, "Cancelled(1)" },
        Refusal { "FailToStart", FakeAuthority::Answer::FailToStart, 0, "NotStarted(1): -60031" },
        Refusal { "AuthorizationFails", FakeAuthority::Answer::Allow, platform::kAuthorizationInternal,
            "NotStarted(1): -60008" }),
    [](const auto& info) { return std::string(info.param.name); });

// A run that started but did not leave both settings as asked.
struct BadOutcome {
    const char* name;
    std::vector<std::string> runInstead;
    int bootPreferences;
    int firmwareVariables;
    const char* end; // how the window learns it
};
void PrintTo(const BadOutcome& outcome, std::ostream* out)
{
    *out << outcome.name;
}

class ModeSwitchOutcome : public ModeSwitchTest, public ::testing::WithParamInterface<BadOutcome> { };

TEST_P(ModeSwitchOutcome, IsAFailureWithItsReasonAndTheSelectionGoesBack)
{
    // Replaces the default /bin/cat run, so the row decides how the run itself ends.
    authority->runInstead = GetParam().runInstead;
    // Sets what the read-back finds after the run, independent of what the run printed.
    Configure(system, GetParam().bootPreferences, GetParam().firmwareVariables);
    modeSwitch.RB_Choose_Action(1);
    ASSERT_TRUE(FollowToTheEnd());

    EXPECT_EQ(view.calls, std::vector<std::string> { GetParam().end });
    EXPECT_EQ(record.ActiveRadioButton, 0);
    EXPECT_TRUE(record.ShowWarningRestartRequired) << "no restart notice";
}

// In the ScriptFails row, "sh" fills $0 and the script path becomes $1; exit 3 becomes
// "ScriptStatus(1): 3". The cat rows succeed as runs, but the read-back shows 64/32 or 32/32,
// giving ReadBack.
INSTANTIATE_TEST_SUITE_P(Outcomes, ModeSwitchOutcome,
    ::testing::Values(
        BadOutcome { "ScriptFails", { "/bin/sh", "-c", "exit 3", "sh" }, 64, 64, "ScriptStatus(1): 3" },
        BadOutcome { "OnlyTheBootPreferencesWritten", { "/bin/cat" }, 64, 32, "ReadBack(1): 64/32" },
        BadOutcome { "NothingWritten", { "/bin/cat" }, 32, 32, "ReadBack(1): 32/32" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModeSwitchTest, TheConfiguredButtonAndARequestUnderWayAskForNothing)
{
    // Choosing the configured button returns false and reports nothing to the view.
    EXPECT_FALSE(modeSwitch.RB_Choose_Action(0)); // the configured mode
    EXPECT_TRUE(view.calls.empty());

    // While a request is under way, each further choice returns true but starts no second run, so
    // only one run is recorded at the end.
    EXPECT_TRUE(modeSwitch.RB_Choose_Action(1));
    EXPECT_TRUE(modeSwitch.RB_Choose_Action(0));
    EXPECT_TRUE(modeSwitch.RB_Choose_Action(1));
    ASSERT_TRUE(FollowToTheEnd());
    EXPECT_EQ(authority->runs.size(), 1u);
}

// A symlink already standing at the script path must not be followed: the target's contents and
// permissions stay the same and the switch still succeeds.
TEST_F(ModeSwitchTest, WhatStandsAtTheScriptsPathIsNeitherWrittenNorRun)
{
    TempFolder elsewhere;
    const fs::path target = elsewhere.path() / "precious";
    test::WriteFile(target, "keep me\n");
    const fs::perms targetPermissions = fs::status(target).permissions();
    fs::create_symlink(target, Script());

    modeSwitch.RB_Choose_Action(1);
    ASSERT_TRUE(FollowToTheEnd());
    EXPECT_EQ(authSh.ReadAll(), kScript64);
    EXPECT_EQ(ReadFile(target), "keep me\n");
    EXPECT_EQ(fs::status(target).permissions(), targetPermissions);
    EXPECT_EQ(record.ActiveRadioButton, 1);
}

// What a process of the same user does at the script's path while the password dialog is up.
struct Tampering {
    const char* name;
    std::function<void(const fs::path& script, const fs::path& payload)> tamper;
};
void PrintTo(const Tampering& tampering, std::ostream* out)
{
    *out << tampering.name;
}

class ModeSwitchTampering : public ModeSwitchTest, public ::testing::WithParamInterface<Tampering> { };

TEST_P(ModeSwitchTampering, RunsOnlyTheProgramsOwnText)
{
    // The payload leaves this file behind if it ever runs.
    const fs::path ran = home.path() / "payload-ran";
    const fs::path payload = home.path() / "payload.sh";
    test::WriteFile(payload, "#!/bin/sh\ntouch " + platform::ShellQuote(ran.string()) + "\nexit 0\n");
    // A snapshot of the launcher folders that already exist, so only folders made by this request
    // are counted later.
    const std::set<std::string> foldersBefore = test::NewLauncherFolders();
    // /bin/sh runs what the launcher hands it; here it only shows what it runs.
    authority->runInstead = { "/bin/sh", "-c", "cat \"$1\"", "sh" };
    // The row's tampering happens while the dialog is up, between the script being written and
    // root running it.
    authority->whileAsking = [&] { GetParam().tamper(Script(), payload); };

    modeSwitch.RB_Choose_Action(1);
    ASSERT_TRUE(FollowToTheEnd());

    // The output equals the program's own 64-bit text, not the planted file, which shows root read
    // its own copy.
    EXPECT_EQ(authSh.ReadAll(), kScript64);
    EXPECT_FALSE(fs::exists(ran)) << "the payload ran";
    EXPECT_EQ(record.ActiveRadioButton, 1);
    // Waits until no launcher folder made during this test remains.
    EXPECT_TRUE(test::PollUntil(authSh, [&] { return test::NewLauncherFolders(foldersBefore).empty(); }))
        << "a root-only folder was left behind";
}

// Four things at the script path: a copy of the payload, a symlink to it, a FIFO, and a hard link
// to /etc/shadow.
INSTANTIATE_TEST_SUITE_P(Attacks, ModeSwitchTampering,
    ::testing::Values(
        Tampering { "AFileOfTheUsers",
            [](const fs::path& script, const fs::path& payload) { fs::copy_file(payload, script); } },
        Tampering { "ALinkToAnotherFile",
            [](const fs::path& script, const fs::path& payload) { fs::create_symlink(payload, script); } },
        Tampering { "AFifo", [](const fs::path& script, const fs::path&) { mkfifo(script.c_str(), 0600); } },
        Tampering { "AHardLinkToASecret",
            [](const fs::path& script, const fs::path&) {
                // Creating the hard link may fail; the error is swallowed, and the row then checks
                // only an empty path.
                std::error_code ec;
                fs::create_hard_link("/etc/shadow", script, ec);
            } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModeSwitchTest, RootGetsAFixedEnvironment)
{
    // Each ScopedVariable is set for this test's scope. PATH gets a writable folder added in front
    // of the existing entries.
    const test::ScopedVariable variables[]
        = { { "LD_PRELOAD", "/nonexistent/preload.so" }, { "LD_LIBRARY_PATH", "/tmp" }, { "IFS", "x" },
              { "ENV", "/tmp/env.sh" }, { "BASH_ENV", "/tmp/env.sh" }, { "CDPATH", "/tmp" },
              { "PATH", "/tmp/evil:" + std::string(std::getenv("PATH")) } };
    // Prints root's environment sorted, leaving out the three variables the shell sets itself.
    authority->runInstead = { "/bin/sh", "-c", "env | grep -v '^PWD=\\|^SHLVL=\\|^_=' | sort", "sh" };

    modeSwitch.RB_Choose_Action(1);
    ASSERT_TRUE(FollowToTheEnd());
    // Only PATH remains, with kElevatedPath; none of the variables set above reached root.
    EXPECT_EQ(authSh.ReadAll(), std::string("PATH=") + platform::kElevatedPath + "\n");
}

TEST_F(ModeSwitchTest, AHomeFolderThatIsNotWritableEndsInTheMessageAndTheReset)
{
    // The home folder becomes read-and-search only, so the script cannot be created in it.
    fs::permissions(home.path(), static_cast<fs::perms>(0555));
    // Permissions do not hold for root: the request is made by an ordinary user in a child.
    int report[2];
    // The child reports its results through this pipe, because its memory is gone when it exits.
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        // As root, the permission check would not apply, so the child drops to a non-root group
        // and user; if that fails it exits with status 2.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        // No loop is run: the failure to write the script must be reported before anything is
        // started.
        modeSwitch.RB_Choose_Action(1);
        std::string seen;
        for (const std::string& call : view.calls)
            seen += call + "|";
        // One line holding the view calls, the selection and the number of runs, for a single
        // comparison in the parent.
        seen += "active=" + std::to_string(record.ActiveRadioButton)
            + "|runs=" + std::to_string(authority->runs.size());
        ssize_t written = write(report[1], seen.data(), seen.size());
        // Exits 0 only if the whole report was written, and _exit skips the test runner's own
        // cleanup in the copy.
        _exit(written == static_cast<ssize_t>(seen.size()) ? 0 : 3);
    }
    close(report[1]);
    std::string seen;
    char chunk[256];
    // Reads until end of file, which arrives when the child exits, because the parent has already
    // closed its write end.
    for (ssize_t n; (n = read(report[0], chunk, sizeof chunk)) > 0;)
        seen.append(chunk, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The write failure carries EACCES, the selection goes back to 0, and no privileged run was
    // made.
    EXPECT_EQ(seen, "ScriptNotWritten(1): " + std::to_string(EACCES) + "|active=0|runs=0");
}

TEST_F(ModeSwitchTest, AnExceptionIsReportedUnderTheLabel)
{
    std::vector<std::string> labels;
    // Records every label passed to the handler instead of letting the exception end the test.
    InstallExceptionHandler([&](const std::exception_ptr&, const std::string& label) {
        labels.push_back(label);
        return true;
    });
    // Index 2 makes ModeScriptText throw OutOfBoundsException, and the handler receives it under
    // the action's label.
    modeSwitch.RB_Choose_Action(2); // no such button: no script for it
    // Removes the handler so that later tests are not affected by it.
    InstallExceptionHandler(nullptr);

    EXPECT_EQ(labels, std::vector<std::string> { "RB_Choose.Action" });
    EXPECT_TRUE(authority->runs.empty());
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(record.ActiveRadioButton, 0);
}

TEST(HomeFolder, ARelativeHomeIsTakenFromTheFolderTheProgramStartedIn)
{
    test::ScopedVariable home("HOME", "relative/home");
    platform::HostSystem system;
    // A relative HOME is resolved against the current folder, so for example relative/home becomes
    // <cwd>/relative/home.
    EXPECT_EQ(system.HomeFolder(), fs::current_path() / "relative/home");
}

} // namespace
} // namespace olv
