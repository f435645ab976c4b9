// The switch as an ordinary user runs it, with a pkexec that is setuid root as the system's is:
// the program is ended (SIGTERM, SIGKILL, Quit) at each step of a switch, also while root's script
// has written one setting and not yet the other, and afterwards there is no script, no folder of
// root's, nothing of root's in the home folder, and the boot settings are the old ones or the new
// ones, never half of each. Quit ends the program within 10 s even when it cannot end root's pkexec.
#include "olvander/plist/plist.h"
#include "platform/shell.h"
#include "tests/support/environment.h"
#include "tests/support/misbehaving_tools.h"
#include "tests/support/privileged_runs.h"
#include "tests/support/process.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using olv::platform::RunShell;

constexpr uid_t kNobody = 65534;
constexpr char kReadBoot[] = "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot";

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto giveUp = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// 32 or 64 when both settings ask for that kernel; 0 for a half switch.
int ConfiguredMode()
{
    const bool preferences = RunShell(kReadBoot).find("arch=x86_64") != std::string::npos;
    const bool firmware = RunShell("nvram -p").find("arch=x86_64") != std::string::npos;
    return preferences == firmware ? (preferences ? 64 : 32) : 0;
}

class ModeSwitchAsAUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "a setuid pkexec and another user need root";
        fs::permissions(base_.path(), static_cast<fs::perms>(0755));
        home_ = base_.path() / ("home-" + marker_);
        fs::create_directories(home_ / ".config");
        for (const fs::path& folder : { home_, home_ / ".config" })
            ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
        fs::create_directory(base_.path() / "dialog");
        fs::create_directory(base_.path() / "bin");
        pkexec_ = base_.path() / "bin" / "pkexec";
        fs::copy_file(SETUID_PKEXEC, pkexec_);
        ASSERT_EQ(chown(pkexec_.c_str(), 0, 0), 0);
        ASSERT_EQ(chmod(pkexec_.c_str(), 04755), 0);
        // The machine as root set it up; the user's tools read it.
        ASSERT_EQ(RunShell("macsim sw_vers >/dev/null 2>&1; chmod -R a+rX "
                      + olv::platform::ShellQuote(machine_.string()) + "; echo done"),
            "done\n");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(pkexec_, static_cast<fs::perms>(0755), ec);
    }

    fs::path Asking() const { return base_.path() / "dialog" / "asking"; }
    fs::path Answered() const { return base_.path() / "dialog" / "answered"; }
    fs::path QuitFile() const { return base_.path() / "dialog" / "quit"; }
    // While held, root's `nvram` waits before it writes: the boot preferences are then written and
    // the firmware variable not yet.
    fs::path Release() const { return base_.path() / "dialog" / "release"; }
    fs::path Held() const { return base_.path() / "dialog" / "release.held"; }
    void HoldNvram(bool hold)
    {
        olv::plist profile(machine_ / "profile.plist");
        ASSERT_FALSE(profile.error()) << profile.errorMessage();
        if (profile.root().Exists("Hold"))
            profile.root().Remove("Hold");
        if (hold) {
            profile.root().AddChild("Hold");
            profile.root().child("Hold")->SetString("nvram", Release().string());
        }
        profile.Save();
        ASSERT_EQ(RunShell("chmod -R a+rX " + olv::platform::ShellQuote(machine_.string()) + "; echo done"),
            "done\n");
    }

    pid_t StartProgram()
    {
        const std::vector<std::string> environment = {
            "HOME=" + home_.string(),
            "XDG_CONFIG_HOME=" + (home_ / ".config").string(),
            "MACSIM_ROOT=" + machine_.string(),
            "MACSIM_PKEXEC=" + pkexec_.string(),
            "OLV_TEST_ASKING=" + Asking().string(),
            "OLV_TEST_ANSWERED=" + Answered().string(),
            "OLV_TEST_QUIT=" + QuitFile().string(),
            "OLV_TEST_PKEXEC=" + olv::test::MacsimBinFolder() + "/pkexec",
            "PATH=" + olv::test::MacsimBinFolder() + ":/usr/bin:/bin",
            "QT_QPA_PLATFORM=offscreen",
        };
        const std::vector<std::string> arguments
            = { "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", SWITCH_CHILD };
        std::vector<char*> argv;
        for (const std::string& word : arguments)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    const std::string marker_ = olv::test::RunMarker();
    olv::test::TempFolder base_;
    olv::test::TempFolder state_;
    fs::path machine_ = state_.path() / "machine";
    fs::path home_;
    fs::path pkexec_;
    olv::test::FirstOnPath tools_ { olv::test::MacsimBinFolder() };
    olv::test::ScopedVariable root_ { "MACSIM_ROOT", machine_.string() };
    olv::test::ScopedVariable profile_ { "MACSIM_PROFILE", "MacBookPro5,1" };
};

TEST_F(ModeSwitchAsAUser, EndedAtAnyStepTheProgramLeavesNoScriptNoRootDebrisAndNoHalfSwitch)
{
    enum class Step { DialogUp, JustAnswered, ScriptHalfWay, SwitchDone };
    constexpr int kQuit = 0; // the Quit menu item instead of a signal
    const struct {
        const char* name;
        Step step;
        int signal;
    } rows[] = {
        { "SIGTERM while the dialog is up", Step::DialogUp, SIGTERM },
        { "SIGKILL while the dialog is up", Step::DialogUp, SIGKILL },
        { "Quit while the dialog is up", Step::DialogUp, kQuit },
        { "SIGTERM as the dialog is answered", Step::JustAnswered, SIGTERM },
        { "SIGKILL as the dialog is answered", Step::JustAnswered, SIGKILL },
        { "SIGTERM with one setting written", Step::ScriptHalfWay, SIGTERM },
        { "SIGKILL with one setting written", Step::ScriptHalfWay, SIGKILL },
        { "Quit with one setting written", Step::ScriptHalfWay, kQuit },
        { "SIGTERM after the switch", Step::SwitchDone, SIGTERM },
        { "SIGKILL after the switch", Step::SwitchDone, SIGKILL },
    };
    fs::permissions(state_.path(), static_cast<fs::perms>(0755));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HoldNvram(false);
        RunShell("nvram boot-args=arch=i386; defaults write "
                 "/Library/Preferences/SystemConfiguration/com.apple.Boot 'Kernel Flags' ''; chmod -R a+rX "
            + olv::platform::ShellQuote(machine_.string()));
        std::error_code ec;
        for (const fs::path& file : { Asking(), Answered(), QuitFile(), Release(), Held() })
            fs::remove(file, ec);
        if (row.step == Step::ScriptHalfWay)
            HoldNvram(true);
        const std::set<std::string> foldersBefore = olv::test::NewLauncherFolders();

        const pid_t program = StartProgram();
        ASSERT_GT(program, 0);
        ASSERT_TRUE(WaitFor([&] { return fs::exists(Asking()); }, std::chrono::seconds(60)))
            << "the program never asked";
        if (row.step != Step::DialogUp)
            olv::test::WriteFile(Answered(), "");
        if (row.step == Step::ScriptHalfWay) {
            ASSERT_TRUE(WaitFor([&] { return fs::exists(Held()); }, std::chrono::seconds(30)));
            EXPECT_EQ(ConfiguredMode(), 0) << "the moment is not the one between the two writes";
        }
        if (row.step == Step::SwitchDone) {
            EXPECT_TRUE(WaitFor([&] { return ConfiguredMode() == 64; }, std::chrono::seconds(30)));
        }
        const Clock::time_point ending = Clock::now();
        if (row.signal == kQuit)
            olv::test::WriteFile(QuitFile(), "");
        else
            kill(program, row.signal);
        int status = 0;
        ASSERT_TRUE(
            WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; }, std::chrono::seconds(10)))
            << "the program did not end within 10 s";
        if (row.signal == kQuit) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ending);
            EXPECT_LT(took, std::chrono::seconds(10));
            std::cout << "[          ] " << row.name << ": ended after " << took.count() << " ms\n";
        }
        // The person answers a dialog that outlived the program; root's script goes on.
        olv::test::WriteFile(Answered(), "");
        olv::test::WriteFile(Release(), "");

        EXPECT_TRUE(WaitFor([&] { return olv::test::ProcessesWith(marker_) == 0; }, std::chrono::seconds(30)))
            << "a process of the switch is left running";
        EXPECT_TRUE(WaitFor(
            [&] { return olv::test::NewLauncherFolders(foldersBefore).empty(); }, std::chrono::seconds(10)))
            << "root's folder is left behind";
        EXPECT_FALSE(fs::exists(fs::symlink_status(home_ / ".tempscript.sh"))) << "the script is left behind";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home_)) {
            struct stat info { };
            ASSERT_EQ(lstat(entry.path().c_str(), &info), 0);
            EXPECT_NE(info.st_uid, 0u) << entry.path() << " is root's";
        }
        EXPECT_TRUE(WaitFor([&] { return ConfiguredMode() != 0; }, std::chrono::seconds(10)))
            << "half a switch";
        if (row.step == Step::ScriptHalfWay) {
            EXPECT_EQ(ConfiguredMode(), 64) << "root's script was cut short";
        }
    }
    HoldNvram(false);
}

} // namespace
