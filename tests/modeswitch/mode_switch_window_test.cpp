// The switch end to end: the program's main window, the real shell, and a simulated Mac whose
// pkexec runs the script as root. A new main window plays the program's next start.
#include "app/notice_hooks.h"
#include "modeswitch/mode_script.h"
#include "olvander/plist/plist.h"
#include "platform/privileged_fake.h"
#include "platform/shell.h"
#include "platform/system_host.h"
#include "probe/record.h"
#include "tests/support/environment.h"
#include "tests/support/event_loop_watch.h"
#include "tests/support/main_window.h"
#include "tests/support/message_boxes.h"
#include "tests/support/misbehaving_tools.h"
#include "tests/support/privileged_runs.h"
#include "tests/support/process.h"
#include "tests/support/screenshot.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/temp_folder.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"
#include "ui/notices/window_restart_required_warning.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/pictures.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using olv::platform::RunShell;

// The read-back command for the boot preferences, run here through the real shell against the
// simulated machine.
constexpr char kReadBoot[] = "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot";

using olv::test::ScopedVariable;

// Each test runs against a simulated Mac under machine_, with HOME set to a folder whose name
// needs quoting, the simulated tools first on PATH, and message box texts captured instead of
// shown.
class ModeSwitchWindowTest : public ::testing::Test {
protected:
    ModeSwitchWindowTest()
    {
        // Starts every test from a fresh record, with the website warning turned off so that only
        // the switch's messages are counted.
        GlobalProperties::ResetRecord();
        GlobalProperties::DontShowWarningToReadWebsite = true;
        olv::InstallNotices(olv::Hooks(), system_);
    }
    // A restart notice left open would make the next test's OpenInstance checks see it.
    ~ModeSwitchWindowTest() override { CloseNotice(); }

    // The program's main window as it opens at start-up.
    std::unique_ptr<Window_Main> Start()
    {
        auto window = std::make_unique<Window_Main>(system_);
        window->show();
        // OpenAndInspect must succeed for the window to count as opened the way it is at start-up.
        EXPECT_TRUE(olv::test::OpenAndInspect(*window));
        return window;
    }
    static QString PictureNamed(const char* fileName) { return olv::pictures::ByFileName(fileName)->name; }
    // Until the request is over: refused, or run and read back.
    static bool WaitUntilSwitched(Window_Main& window)
    {
        // Gives up after 60 seconds and returns false, which the tests ASSERT on.
        return QTest::qWaitFor([&] { return !window.IsSwitching(); }, 60000);
    }
    // Both boot settings, as the probes read them.
    static std::string Settings() { return RunShell(kReadBoot) + RunShell("nvram -p"); }
    // 32 or 64 when both settings ask for that kernel; 0 for a half switch.
    static int ConfiguredMode()
    {
        // For example, x86_64 in the boot preferences but not in nvram gives 0, a half switch;
        // neither side gives 32.
        const bool preferences = RunShell(kReadBoot).find("arch=x86_64") != std::string::npos;
        const bool firmware = RunShell("nvram -p").find("arch=x86_64") != std::string::npos;
        return preferences == firmware ? (preferences ? 64 : 32) : 0;
    }
    // What is in the simulated Mac's folders that the switch writes, besides the two settings.
    std::vector<std::string> Debris() const
    {
        std::vector<std::string> names;
        // Lists the preferences folder and the machine root; every name outside the five expected
        // entries counts as left behind.
        for (const fs::path& folder : { machine_ / "Library/Preferences/SystemConfiguration", machine_ })
            for (const std::string& name : olv::test::ListFolder(folder))
                if (name != "com.apple.Boot.plist" && name != "Library" && name != "nvram.plist"
                    && name != "profile.plist" && name != "last-start.plist")
                    names.push_back(name);
        return names;
    }
    // The window answers: a repaint and the events waiting are done within a second.
    static bool Answers(Window_Main& window)
    {
        // Times a repaint plus one round of pending events; a second or more counts as a frozen
        // window.
        QElapsedTimer clock;
        clock.start();
        window.repaint();
        QCoreApplication::processEvents();
        return clock.elapsed() < 1000;
    }
    static void CloseNotice()
    {
        // Closes the notice if one is open, then runs deferred deletes so that it is gone before
        // the next check.
        if (Window_RestartRequiredWarning* notice = Window_RestartRequiredWarning::OpenInstance())
            notice->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Authorization(const char* answer)
    {
        // The simulated machine reads its Authorization answer from profile.plist. An ASSERT here
        // leaves only this helper, not the calling test.
        olv::plist profile(machine_ / "profile.plist");
        ASSERT_FALSE(profile.error()) << profile.errorMessage();
        profile.root().SetString("Authorization", answer);
        profile.Save();
    }
    fs::path Script() const { return home_.path() / ".tempscript.sh"; }

    // The quotes and $(...) in the name check that the home path reaches every shell quoted.
    olv::test::TempFolder home_ { "home folder with 'quotes' and $(blanks)" };
    olv::test::TempFolder state_;
    // Root of the simulated Mac, passed to its tools through MACSIM_ROOT below.
    fs::path machine_ = state_.path() / "machine";
    // Each ScopedVariable puts back the earlier value when the fixture is destroyed, in reverse
    // order of declaration.
    ScopedVariable homeVariable_ { "HOME", home_.path().string() };
    olv::test::FirstOnPath path_ { olv::test::MacsimBinFolder() };
    ScopedVariable root_ { "MACSIM_ROOT", machine_.string() };
    ScopedVariable profile_ { "MACSIM_PROFILE", "MacBookPro5,1" };
    // The fixture's pkexec is the simulated one; HeldDialog and some tests replace it for their
    // own scope.
    ScopedVariable pkexec_ { "MACSIM_PKEXEC", olv::test::MacsimBinFolder() + "/pkexec" };
    // Declared after the variables, so it is built with HOME, PATH and the simulator settings
    // already in place.
    olv::platform::HostSystem system_;
    olv::test::MessageBoxes messages_;
    // Stays valid for the fixture's lifetime, since messages_ is declared before it and destroyed
    // after it.
    const QStringList& messages = messages_.Texts();
};

TEST_F(ModeSwitchWindowTest, SwitchingTo64AndBackAsAcrossRestarts)
{
    std::unique_ptr<Window_Main> window = Start();
    // The simulated machine starts configured for 32-bit.
    ASSERT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 32bit.png"));
    ASSERT_TRUE(window->RB_Choose[0]->isChecked());
    // Nothing is followed before a request is made.
    EXPECT_FALSE(window->Switch().Following());

    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    EXPECT_TRUE(window->Switch().Following()) << "the run is followed";
    // The group box stays disabled while a request is followed, so a second choice cannot be made.
    EXPECT_FALSE(window->GB_Select_Startup_Mode->isEnabled()) << "one request at a time";
    ASSERT_TRUE(WaitUntilSwitched(*window));
    EXPECT_FALSE(window->Switch().Following()) << "the run's end ends the following";
    EXPECT_TRUE(window->GB_Select_Startup_Mode->isEnabled());
    EXPECT_EQ(window->Record().ActiveRadioButton, 1);
    // The notice is opened only after the settings have been read back as switched.
    Window_RestartRequiredWarning* notice = Window_RestartRequiredWarning::OpenInstance();
    ASSERT_NE(notice, nullptr) << "the restart notice follows the settings read back";
    EXPECT_TRUE(notice->isVisible());
    olv::test::SaveScreenshot(*notice, "ModeSwitch_RestartRequired");

    EXPECT_FALSE(fs::exists(fs::symlink_status(Script()))) << "no script is left behind";
    // Both settings as written by root's script in the simulated machine.
    EXPECT_NE(RunShell(kReadBoot).find("\"Kernel Flags\" = \"arch=x86_64\";"), std::string::npos);
    EXPECT_NE(RunShell("nvram -p").find("boot-args\tarch=x86_64\n"), std::string::npos);
    // The picture tells what was configured when the window opened, until the next start.
    EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 32bit.png"));
    // Acknowledges and closes the notice, then destroys the window to stand for quitting the
    // program.
    QTest::mouseClick(notice->PB_Ok, Qt::LeftButton);
    CloseNotice();
    window.reset();

    window = Start();
    // A new window plays the next start: the picture and the selection now follow the 64-bit
    // settings.
    EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 64bit.png"));
    EXPECT_TRUE(window->RB_Choose[1]->isChecked());
    EXPECT_EQ(window->Record().ActiveRadioButton, 1);
    olv::test::SaveScreenshot(*window, "ModeSwitch_MainWindowAfterSwitch");

    // The way back to 32; the notice is closed without being checked.
    QTest::mouseClick(window->RB_Choose[0], Qt::LeftButton);
    ASSERT_TRUE(WaitUntilSwitched(*window));
    CloseNotice();
    window.reset();

    window = Start();
    EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 32bit.png"));
    EXPECT_TRUE(window->RB_Choose[0]->isChecked());
    EXPECT_NE(RunShell("nvram -p").find("boot-args\tarch=i386\n"), std::string::npos);
    // No message at all was shown across both switches.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // Neither switch left temporary files in the simulated machine's folders.
    EXPECT_TRUE(Debris().empty());
}

TEST_F(ModeSwitchWindowTest, CancelDenyAndFailLeaveTheConfigurationUnchanged)
{
    // Each row gives the simulated Authorization answer, the error number authSh must report, and
    // the message expected, if any.
    const struct {
        const char* answer;
        int32_t errorNumber;
        const char* message; // "" for none
    } rows[] = {
        { "cancel", 0, "" },
        { "deny", olv::platform::kAuthorizationDenied, "" },
        { "fail", olv::platform::kAuthorizationToolExecuteFailure,
            "Sorry but an error occurred. Error code is -60031 (Cannot run program /usr/bin/env: No such "
            "file "
            "or directory)" },
    };
    // Every row starts its own window, so each refusal begins from a fresh 32-bit selection.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        std::unique_ptr<Window_Main> window = Start();
        // Set after Start, so only the request below meets this answer.
        Authorization(row.answer);
        // The settings text before the click; a refusal must leave it unchanged, byte for byte.
        const std::string before = Settings();
        // Messages accumulate across rows, so each row counts only the ones it adds.
        const int shown = messages.size();

        QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
        ASSERT_TRUE(WaitUntilSwitched(*window));
        // Both radio buttons are checked, because a refusal must move the selection back and not
        // just leave it alone.
        EXPECT_TRUE(window->RB_Choose[0]->isChecked()) << "the selection jumps back";
        EXPECT_FALSE(window->RB_Choose[1]->isChecked());
        EXPECT_EQ(window->Record().ActiveRadioButton, 0);
        EXPECT_TRUE(window->Record().ShowWarningRestartRequired);
        EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);
        EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
        EXPECT_EQ(Settings(), before);
        EXPECT_EQ(window->Switch().authSh().ErrorNumber(), row.errorNumber);
        // An empty message means the row expects no new box.
        if (*row.message) {
            ASSERT_EQ(messages.size(), shown + 1);
            EXPECT_EQ(messages.back().toStdString(), row.message);
        } else {
            EXPECT_EQ(messages.size(), shown);
        }
        window.reset();
        // A restart shows that the configuration really stayed 32-bit.
        window = Start();
        EXPECT_EQ(window->Canvas_KernelBootMode->PictureName(), PictureNamed("Kernel Boot Mode 32bit.png"));
    }
}

// A pkexec that holds its dialog up until the test answers, so that the window can be looked at
// and another process of the same user can act meanwhile; then `then` runs (by default the
// simulated Mac's pkexec, with the program's arguments). It is the one the system seam names.
class HeldDialog {
public:
    // Writes a pkexec script that stores the real simulated pkexec in $real, runs `before`,
    // creates the asking file, sleeps in a loop until the answered file exists, then runs `then`.
    // The run marker is appended to the sleep argument, so the held process carries it on its
    // command line.
    explicit HeldDialog(const std::string& before = "", const std::string& then = "exec \"$real\" \"$@\"")
    {
        const fs::path pkexec = folder_.path() / "pkexec";
        olv::test::WriteFile(pkexec,
            "#!/bin/sh\nreal=" + olv::platform::ShellQuote(olv::test::MacsimBinFolder() + "/pkexec") + "\n"
                + before + "\n: >" + olv::platform::ShellQuote(Asking().string()) + "\nwhile [ ! -e "
                + olv::platform::ShellQuote(Answered().string()) + " ]; do sleep 0.0" + olv::test::RunMarker()
                + "; done\n" + then + "\n");
        // The script must be executable to be run as pkexec.
        fs::permissions(pkexec, static_cast<fs::perms>(0755));
        // Set only after the script exists, and restored when the HeldDialog is destroyed.
        variable_ = std::make_unique<ScopedVariable>("MACSIM_PKEXEC", pkexec.string());
    }
    fs::path Asking() const { return folder_.path() / "asking"; }
    fs::path Answered() const { return folder_.path() / "answered"; }
    bool WaitUntilAsking() const
    {
        // True once the script has reached its loop, within 30 seconds.
        return QTest::qWaitFor([&] { return fs::exists(Asking()); }, 30000);
    }
    // Creating the answered file ends the loop, and `then` runs.
    void Answer() const { olv::test::WriteFile(Answered(), ""); }

private:
    olv::test::TempFolder folder_;
    std::unique_ptr<ScopedVariable> variable_;
};

TEST_F(ModeSwitchWindowTest, WhileTheDialogIsUpTheWindowAnswersAndWhatIsAtTheScriptsPathNeverRuns)
{
    olv::test::TempFolder attacker;
    // What root would run instead: the boot configuration the attacker wants, and a trace.
    const fs::path ran = attacker.path() / "payload-ran";
    const fs::path payload = attacker.path() / "payload.sh";
    olv::test::WriteFile(payload,
        "#!/bin/sh\n/usr/bin/defaults write /Library/Preferences/SystemConfiguration/com.apple.Boot "
        "\"Kernel Flags\" \"pwned\"\n/usr/sbin/nvram boot-args=\"pwned\"\ntouch "
            + olv::platform::ShellQuote(ran.string()) + "\nexit 0\n");

    // Each row places something at the script path while the dialog is held.
    const struct {
        const char* name;
        std::function<void(const fs::path& script)> plant;
    } attacks[] = {
        { "a file renamed into place",
            [&](const fs::path& script) {
                // Copied to a new name and then renamed, so the file appears at the path in one
                // step.
                fs::copy_file(payload, attacker.path() / "new", fs::copy_options::overwrite_existing);
                fs::rename(attacker.path() / "new", script);
            } },
        { "a link to another file", [&](const fs::path& script) { fs::create_symlink(payload, script); } },
        { "a FIFO raced in", [&](const fs::path& script) { mkfifo(script.c_str(), 0600); } },
        { "a hard link to a secret",
            [&](const fs::path& script) {
                // Linking may fail; the error is ignored, and the row then tests an empty path.
                std::error_code ec;
                fs::create_hard_link("/etc/shadow", script, ec);
            } },
    };
    // The configured mode carries over from row to row, so each row asks for the opposite mode:
    // 64, 32, 64, 32.
    int mode = 32;
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.name);
        HeldDialog dialog;
        std::unique_ptr<Window_Main> window = Start();
        const std::set<std::string> foldersBefore = olv::test::NewLauncherFolders();
        // With mode 32 the row wants 64 and clicks button 1; with mode 64 it wants 32 and clicks
        // button 0.
        const int wanted = mode == 32 ? 64 : 32;

        QTest::mouseClick(window->RB_Choose[wanted == 64 ? 1 : 0], Qt::LeftButton);
        ASSERT_TRUE(dialog.WaitUntilAsking());
        // Before the dialog is answered, no file of the program stands at the path for anyone to
        // replace.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Script()))) << "nothing of ours stands at the path";
        attack.plant(Script());
        // Twenty checks about ten milliseconds apart: the window keeps answering while the run
        // waits.
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(Answers(*window)) << "the window froze while the dialog is up";
            QTest::qWait(10);
        }
        EXPECT_TRUE(window->IsSwitching());
        if (std::string(attack.name) == "a FIFO raced in")
            olv::test::SaveScreenshot(*window, "ModeSwitch_MainWindowWhileTheDialogIsUp");
        dialog.Answer();
        ASSERT_TRUE(WaitUntilSwitched(*window));

        // The planted file never ran, and the settings match the wanted mode, not the payload's.
        EXPECT_FALSE(fs::exists(ran)) << "the payload ran";
        EXPECT_EQ(ConfiguredMode(), wanted);
        EXPECT_EQ(window->Record().ActiveRadioButton, wanted == 64 ? 1 : 0);
        EXPECT_NE(Window_RestartRequiredWarning::OpenInstance(), nullptr);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        // Waits up to ten seconds for the request's launcher folders to be removed.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return olv::test::NewLauncherFolders(foldersBefore).empty(); }, 10000))
            << "a root-only folder is left behind";
        // Removes what the row planted, so the next row finds the path empty; a missing path is
        // ignored.
        std::error_code ec;
        fs::remove(Script(), ec);
        mode = wanted;
        window.reset();
        // The window goes before CloseNotice, which then also deletes the notice.
        CloseNotice();
    }
}

TEST_F(ModeSwitchWindowTest, AnswersThatOnlyTheLauncherCanGiveAreTheOnlyOnesBelieved)
{
    // A home whose name holds the old answer lines, and a pkexec that prints answers of its own
    // (with every token it could know) and ends without running anything.
    olv::test::TempFolder home { "line\nolvander: tool started\nx started\n0 ended 0" };
    ScopedVariable homeVariable { "HOME", home.path().string() };
    // This pkexec prints answer-like lines with empty and made-up tokens, then exits 0 without
    // running the real pkexec.
    HeldDialog dialog(
        "", "printf 'olvander: tool started\\nx started\\n started\\n0 ended 0\\n ended 0\\n'; exit 0");
    std::unique_ptr<Window_Main> window = Start();
    const std::string before = Settings();

    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    ASSERT_TRUE(dialog.WaitUntilAsking());
    dialog.Answer();
    ASSERT_TRUE(WaitUntilSwitched(*window));

    // None of the printed lines counts, so the request ends as not started, with the -60008
    // message and the settings untouched.
    EXPECT_TRUE(window->RB_Choose[0]->isChecked());
    EXPECT_EQ(window->Record().ActiveRadioButton, 0);
    EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr)
        << "a switch reported that never happened";
    EXPECT_EQ(Settings(), before);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Sorry but an error occurred. Error code is -60008"))
        << messages[0].toStdString();
}

TEST_F(ModeSwitchWindowTest, APkexecThatMisbehavesIsEndedAndTheWindowGoesOn)
{
    const std::string marker = olv::test::RunMarker();
    // Each row describes how the pkexec misbehaves, the mode the settings show afterwards, and
    // whether a message is expected.
    const struct {
        const char* name;
        std::string before;
        std::string then;
        int mode; // what the settings say afterwards
        bool message;
    } rows[] = {
        { "closes its output but keeps running", "", "exec >&- <&-; exec sleep 1" + marker, 32, true },
        { "leaves a child writing", "",
            "(sleep 1; while :; do echo junk; sleep 0.0" + marker + "; done) & exec \"$real\" \"$@\"", 64,
            false },
        { "chatters before the dialog", "(i=0; while [ $i -lt 2000 ]; do echo chatter; i=$((i+1)); done) &",
            "exec \"$real\" \"$@\"", 64, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts both settings back to 32 so that every row starts from the same place.
        RunShell("nvram boot-args=arch=i386; defaults write "
                 "/Library/Preferences/SystemConfiguration/com.apple.Boot 'Kernel Flags' ''");
        HeldDialog dialog(row.before, row.then);
        std::unique_ptr<Window_Main> window = Start();
        const int shown = messages.size();

        QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
        ASSERT_TRUE(dialog.WaitUntilAsking());
        dialog.Answer();
        QElapsedTimer clock;
        clock.start();
        // Checks the window every 20 ms for up to a minute while the request ends.
        while (window->IsSwitching() && clock.elapsed() < 60000) {
            ASSERT_TRUE(Answers(*window)) << "the window froze";
            QTest::qWait(20);
        }
        ASSERT_FALSE(window->IsSwitching());
        EXPECT_EQ(ConfiguredMode(), row.mode);
        EXPECT_EQ(messages.size(), shown + (row.message ? 1 : 0));
        EXPECT_EQ(window->Record().ActiveRadioButton, row.mode == 64 ? 1 : 0);
        // Within ten seconds, no process carrying the marker may remain, which covers the held
        // pkexec and any child it left.
        EXPECT_TRUE(QTest::qWaitFor([&] { return olv::test::ProcessesWith(marker) == 0; }, 10000))
            << "the misbehaving pkexec or its child is left running";
        window.reset();
        CloseNotice();
    }
}

TEST_F(ModeSwitchWindowTest, QuittingWhileTheDialogIsUpEndsTheRequestAndLeavesNothing)
{
    const std::string marker = olv::test::RunMarker();
    // The held pkexec ignores TERM, so ending the request cannot rely on that signal alone.
    HeldDialog dialog("trap '' TERM");
    std::unique_ptr<Window_Main> window = Start();
    const std::string before = Settings();
    const std::set<std::string> foldersBefore = olv::test::NewLauncherFolders();

    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    ASSERT_TRUE(dialog.WaitUntilAsking());
    QElapsedTimer clock;
    clock.start();
    // Destroying the window has to end the request within ten seconds.
    window.reset(); // as the program's end does
    EXPECT_LT(clock.elapsed(), 10000);
    // The wait uses whatever is left of the ten seconds, at least 1 ms.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return olv::test::ProcessesWith(marker) == 0; }, std::max<int>(1, 10000 - clock.elapsed())))
        << "the dialog's pkexec outlived the window";
    // Answering now would let a surviving pkexec go on; after half a second the settings and the
    // script path must still be unchanged.
    dialog.Answer();
    QTest::qWait(500);
    EXPECT_EQ(Settings(), before);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
    // A test run beside this one may have a folder of its own for a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return olv::test::NewLauncherFolders(foldersBefore).empty(); }, 10000));
}

TEST_F(ModeSwitchWindowTest, AReadingBackThatHangsNeitherFreezesTheWindowNorPassesForASwitch)
{
    // The user's `defaults` hangs once the window has opened: root's script writes the settings
    // with its own, and the reading back waits for the command's time limit.
    const std::string marker = olv::test::RunMarker();
    // While this file exists, the user's defaults hangs; root's script uses its own and is
    // unaffected.
    const fs::path hang = home_.path() / "hang";
    // The wrapper sleeps with the marker while hang exists, and otherwise passes every argument to
    // the simulated defaults.
    olv::test::MisbehavingTools tools({ { "defaults",
        "[ -e " + olv::platform::ShellQuote(hang.string()) + " ] && exec sleep 1" + marker + "\nexec "
            + olv::platform::ShellQuote(olv::test::MacsimBinFolder() + "/defaults") + " \"$@\"\n" } });
    std::unique_ptr<Window_Main> window = Start();
    // Created after Start, so the probes at start-up read the settings normally.
    olv::test::WriteFile(hang, "");

    // Records the longest gap between event loop turns during the request.
    olv::test::EventLoopWatch loop;
    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    ASSERT_TRUE(WaitUntilSwitched(*window));
    // The hanging read-back never held the event loop for a second or more.
    EXPECT_LT(loop.LongestGap().count(), 1000) << "the window froze (ms)";
    EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("the boot settings could not be written: "))
        << messages[0].toStdString();
    EXPECT_TRUE(window->RB_Choose[0]->isChecked());
    EXPECT_EQ(window->Record().ActiveRadioButton, 0);
    // The read-back's sleeping defaults is ended within five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return olv::test::ProcessesWith(marker) == 0; }, 5000));

    // Back to 32: a reading that never came looks like the default 32, and is no proof either.
    window.reset();
    fs::remove(hang);
    window = Start();
    ASSERT_TRUE(window->RB_Choose[1]->isChecked()) << "root's script did write 64";
    olv::test::WriteFile(hang, "");
    const int shown = messages.size();
    QTest::mouseClick(window->RB_Choose[0], Qt::LeftButton);
    ASSERT_TRUE(WaitUntilSwitched(*window));
    EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);
    ASSERT_EQ(messages.size(), shown + 1);
    // A read-back that never came would look like the default 32, so it is reported as unreadable
    // and not taken as a switch.
    EXPECT_EQ(
        messages.last().toStdString(), "the boot settings could not be written: they could not be read back");
    // The selection goes back to 64, the configured mode.
    EXPECT_TRUE(window->RB_Choose[1]->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return olv::test::ProcessesWith(marker) == 0; }, 5000));
}

TEST_F(ModeSwitchWindowTest, AMissingPkexecIsToldWithItsStatusAndReason)
{
    // MACSIM_PKEXEC names a file that does not exist, for this test only.
    ScopedVariable pkexec { "MACSIM_PKEXEC", (home_.path() / "no-pkexec-here").string() };
    std::unique_ptr<Window_Main> window = Start();
    const std::string before = Settings();

    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    ASSERT_TRUE(WaitUntilSwitched(*window));
    EXPECT_TRUE(window->RB_Choose[0]->isChecked());
    EXPECT_EQ(Settings(), before);
    ASSERT_EQ(messages.size(), 1);
    // The message carries the -60008 status and, in parentheses, the missing path with the
    // system's reason.
    EXPECT_EQ(messages[0].toStdString(),
        "Sorry but an error occurred. Error code is -60008 (" + (home_.path() / "no-pkexec-here").string()
            + ": No such file or directory)");
    olv::test::SaveScreenshot(*window, "ModeSwitch_MainWindowAfterAMissingPkexec");
}

TEST_F(ModeSwitchWindowTest, APkexecFirstOnPathIsNeverRun)
{
    olv::test::TempFolder fake;
    const fs::path ran = fake.path() / "fake-ran";
    // A pkexec first on PATH that would leave a file behind and exit 126 if it were run.
    olv::test::WriteFile(fake.path() / "pkexec",
        "#!/bin/sh\ntouch " + olv::platform::ShellQuote(ran.string()) + "\nexit 126\n");
    fs::permissions(fake.path() / "pkexec", static_cast<fs::perms>(0755));
    olv::test::FirstOnPath path { fake.path().string() };
    std::unique_ptr<Window_Main> window = Start();

    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    ASSERT_TRUE(WaitUntilSwitched(*window));
    // The switch runs the pkexec named by MACSIM_PKEXEC, not the one found on PATH, and it
    // completes at 64.
    EXPECT_FALSE(fs::exists(ran));
    EXPECT_EQ(ConfiguredMode(), 64);
    EXPECT_NE(Window_RestartRequiredWarning::OpenInstance(), nullptr);
}

TEST_F(ModeSwitchWindowTest, ARelativeHomeIsTheFolderOfThatNameWhereTheProgramStarted)
{
    olv::test::TempFolder start;
    fs::create_directory(start.path() / "home");
    const fs::path before = fs::current_path();
    // HOME is set to the relative "home", which has to be resolved against this folder.
    fs::current_path(start.path());
    {
        ScopedVariable home { "HOME", "home" };
        std::unique_ptr<Window_Main> window = Start();
        QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
        EXPECT_TRUE(WaitUntilSwitched(*window));
        EXPECT_EQ(ConfiguredMode(), 64);
        EXPECT_NE(Window_RestartRequiredWarning::OpenInstance(), nullptr);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
    fs::current_path(before);
}

TEST_F(ModeSwitchWindowTest, UnderTheCallersFileSizeLimitTheSwitchIsWholeOrNotAtAll)
{
    // Each limit is applied through prlimit to the real pkexec and everything it starts.
    for (const char* limit : { "600", "250" }) {
        SCOPED_TRACE(limit);
        RunShell("nvram boot-args=arch=i386; defaults write "
                 "/Library/Preferences/SystemConfiguration/com.apple.Boot 'Kernel Flags' ''");
        // prlimit --fsize limits the size of files written by the simulated pkexec and its
        // children.
        HeldDialog dialog("", std::string("exec prlimit --fsize=") + limit + " \"$real\" \"$@\"");
        std::unique_ptr<Window_Main> window = Start();
        const int shown = messages.size();

        QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
        ASSERT_TRUE(dialog.WaitUntilAsking());
        dialog.Answer();
        ASSERT_TRUE(WaitUntilSwitched(*window));

        const int mode = ConfiguredMode();
        // Either way, the settings must never be left half switched.
        EXPECT_NE(mode, 0) << "a half switch";
        // At 64 the whole switch went through: the notice opens and no message is shown.
        if (mode == 64) {
            EXPECT_NE(Window_RestartRequiredWarning::OpenInstance(), nullptr);
            EXPECT_EQ(messages.size(), shown);
        } else {
            // Where root may not lift the limit, nothing is started, and the window says why.
            EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);
            ASSERT_EQ(messages.size(), shown + 1);
            EXPECT_NE(messages.back().indexOf("ulimit -f"), -1) << messages.back().toStdString();
            EXPECT_EQ(window->Record().ActiveRadioButton, 0);
        }
        // Temporary files must not remain in the system folders under either limit.
        EXPECT_EQ(Debris(), std::vector<std::string> {}) << "temporary files left in the system's folders";
        window.reset();
        CloseNotice();
    }
}

TEST_F(ModeSwitchWindowTest, PollingFollowsEachStartedRunAndTheResetAsksForNothingMore)
{
    // This system, but with a privilege broker that answers as the test says.
    class AskingTheTest final : public olv::platform::SystemDecorator {
    public:
        using SystemDecorator::SystemDecorator;
        std::unique_ptr<olv::platform::PrivilegeBroker> NewPrivilegeBroker() override
        {
            return std::make_unique<olv::platform::FakePrivilegeBroker>(authority);
        }
        std::shared_ptr<olv::platform::FakeAuthority> authority
            = std::make_shared<olv::platform::FakeAuthority>();
    } system(system_);
    // A copy of the shared pointer, kept so that the test can change answers between clicks.
    const std::shared_ptr<olv::platform::FakeAuthority> authority = system.authority;
    auto window = std::make_unique<Window_Main>(system);
    window->show();
    ASSERT_TRUE(olv::test::OpenAndInspect(*window));
    ASSERT_TRUE(window->RB_Choose[0]->isChecked());

    // Refused: back on 32-bit, and nothing is left to follow.
    authority->answer = olv::platform::FakeAuthority::Answer::Cancel;
    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    ASSERT_TRUE(WaitUntilSwitched(*window));
    EXPECT_TRUE(window->RB_Choose[0]->isChecked());
    // The cancelled request counts as one run. Putting the selection back to 32 makes no further
    // request.
    EXPECT_EQ(authority->runs.size(), 1u) << "the reset's own selection asks for nothing";
    EXPECT_FALSE(window->Switch().Following());

    // Started: the script's output is collected and left unread; the run's end ends the following.
    // This broker runs with the test's rights: the script's settings are written as the user.
    RunShell("nvram boot-args=arch=x86_64; defaults write "
             "/Library/Preferences/SystemConfiguration/com.apple.Boot 'Kernel Flags' arch=x86_64");
    authority->answer = olv::platform::FakeAuthority::Answer::Allow;
    // Prints a line of its own and then the file handed over, so the output shows it was collected
    // and left unread.
    authority->runInstead = { "/bin/sh", "-c", "echo collected; cat \"$1\"", "sh" };
    QTest::mouseClick(window->RB_Choose[1], Qt::LeftButton);
    ASSERT_TRUE(WaitUntilSwitched(*window));
    ASSERT_EQ(authority->runs.size(), 2u);
    EXPECT_EQ(authority->runs[1].tool, "/bin/sh");
    EXPECT_EQ(authority->runs[1].arguments, std::vector<std::string> { Script().string() });
    EXPECT_FALSE(window->Switch().Following());
    // The output holds the extra line followed by the 64-bit script text exactly.
    EXPECT_EQ(window->Switch().authSh().ReadAll(), "collected\n" + olv::ModeScriptText(1));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Script())));
    CloseNotice();

    // Refused the other way: ResetRadioButton(0) puts the selection back on 64-bit.
    authority->answer = olv::platform::FakeAuthority::Answer::Deny;
    QTest::mouseClick(window->RB_Choose[0], Qt::LeftButton);
    ASSERT_TRUE(WaitUntilSwitched(*window));
    EXPECT_TRUE(window->RB_Choose[1]->isChecked());
    // Three runs in all: one per request, with none added by any reset.
    EXPECT_EQ(authority->runs.size(), 3u);
    EXPECT_EQ(window->Record().ActiveRadioButton, 1);
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
