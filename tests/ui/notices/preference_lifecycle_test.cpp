// The preference from one start of the program to the next: read by App.Event_Open, shown and
// changed in the read-website sheet, written when the sheet closes and when the program quits.
#include "app/app.h"
#include "app/lifecycle.h"
#include "app/notice_hooks.h"
#include "base/error_handling.h"
#include "olvander/plist/preferences.h"
#include "platform/file_codes.h"
#include "probe/record.h"
#include "temporary_home.h"
#include "tests/support/main_window.h"
#include "tests/support/quit_requests.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"
#include "ui/notices/window_read_website.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;
using olv::test::PreferenceFileWith;

struct Report {
    std::string label;
    std::string message;
};

class PreferenceLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = olv::Hooks();
        home.Lend(system);
        olv::InstallNotices(olv::Hooks(), system);
        olv::Hooks().showFeedback = nullptr;
        olv::InstallExceptionHandler([this](const std::exception_ptr& error, const std::string& label) {
            reports.push_back({ label, olv::ErrorMessageFor(error, label).value_or("") });
            return true;
        });
    }
    void TearDown() override
    {
        olv::InstallExceptionHandler(nullptr);
        olv::Hooks() = saved_;
    }

    // One run of the program up to the point where the user sees the main window.
    struct Run {
        std::unique_ptr<olv::App> app;
        std::unique_ptr<Window_Main> main;
    };
    Run Start()
    {
        Run run { std::make_unique<olv::App>(system), nullptr };
        GlobalProperties::ResetRecord();
        run.app->Event_Open();
        run.main = std::make_unique<Window_Main>(system, olv::test::AsAMac());
        run.main->show();
        EXPECT_TRUE(olv::test::OpenAndInspect(*run.main));
        return run;
    }
    // The user closes the main window; the program quits.
    void Quit(Run& run)
    {
        run.main->close();
        run.app->Event_Close();
        run.main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static Window_ReadWebsite* Sheet()
    {
        Window_ReadWebsite* sheet = Window_ReadWebsite::OpenInstance();
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }
    void ExpectCodes()
    {
        const auto codes = olv::platform::GetFileCodes(home.PreferenceFile());
        ASSERT_TRUE(codes.has_value());
        EXPECT_EQ(codes->type, "TEXT");
        EXPECT_EQ(codes->creator, "ttxt");
    }

    olv::test::TemporaryHome home;
    olv::platform::FakeSystem system;
    olv::test::QuitRecorder quits;
    std::vector<Report> reports;

private:
    olv::NoticeHooks saved_;
};

TEST_F(PreferenceLifecycleTest, FirstStartShowsTheSheetAndQuittingWritesTheKeyAsFalse)
{
    Run run = Start();
    EXPECT_FALSE(fs::exists(home.PreferenceFile()));
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(Sheet()->parentWidget(), run.main.get());
    EXPECT_FALSE(Sheet()->CB_Dont_Show_Again->isChecked());
    Quit(run);
    EXPECT_EQ(quits.Statuses(), std::vector<int> { 0 });
    EXPECT_EQ(home.ReadPreferenceFile(), PreferenceFileWith("<false/>"));
    ExpectCodes();
    EXPECT_TRUE(reports.empty());

    Run again = Start();
    EXPECT_NE(Sheet(), nullptr) << "still false: shown again";
    Quit(again);
}

TEST_F(PreferenceLifecycleTest, TickingAndClosingWritesTrueAtOnceAndTheNextStartShowsNoSheet)
{
    Run run = Start();
    ASSERT_NE(Sheet(), nullptr);
    QTest::mouseClick(Sheet()->CB_Dont_Show_Again, Qt::LeftButton);
    QTest::mouseClick(Sheet()->PB_Close, Qt::LeftButton);
    EXPECT_EQ(home.ReadPreferenceFile(), PreferenceFileWith("<true/>"));
    ExpectCodes();
    EXPECT_FALSE(GlobalProperties::DontShowWarningToReadWebsite) << "takes effect at the next start";
    Quit(run);
    EXPECT_EQ(home.ReadPreferenceFile(), PreferenceFileWith("<true/>"));
    ExpectCodes();

    Run next = Start();
    EXPECT_TRUE(GlobalProperties::DontShowWarningToReadWebsite);
    EXPECT_EQ(Sheet(), nullptr);
    Quit(next);
    EXPECT_EQ(home.ReadPreferenceFile(), PreferenceFileWith("<true/>"));
}

// A run in which no sheet shows still writes the file once more at quit, with its type and
// creator codes: here another tool left it in its own layout and without codes.
TEST_F(PreferenceLifecycleTest, QuittingWithoutTheSheetStillRewritesTheFileWithItsCodes)
{
    const std::string written = PreferenceFileWith("<true/>");
    const std::string header = written.substr(0, written.find("\t<key>"));
    home.WritePreferenceFile(
        header + "  <key>DontShowWarningToReadWebsite</key>   <true/>\n</dict>\n</plist>\n");
    ASSERT_FALSE(olv::platform::GetFileCodes(home.PreferenceFile()).has_value());
    Run run = Start();
    EXPECT_EQ(Sheet(), nullptr);
    Quit(run);
    EXPECT_EQ(quits.Statuses(), std::vector<int> { 0 });
    EXPECT_EQ(home.ReadPreferenceFile(), written) << "rewritten in the writer's layout";
    ExpectCodes();
    EXPECT_TRUE(reports.empty());
}

TEST_F(PreferenceLifecycleTest, QuittingWithTheSheetOpenKeepsTheTickedBox)
{
    Run run = Start();
    ASSERT_NE(Sheet(), nullptr);
    QTest::mouseClick(Sheet()->CB_Dont_Show_Again, Qt::LeftButton);
    // The Quit menu item: the sheet goes with the main window.
    run.app->Event_Close();
    EXPECT_EQ(home.ReadPreferenceFile(), PreferenceFileWith("<true/>"));
    Quit(run);
    EXPECT_EQ(home.ReadPreferenceFile(), PreferenceFileWith("<true/>"));
}

TEST_F(PreferenceLifecycleTest, AStringTrueShowsTheSheetAtEveryStart)
{
    const std::string file = PreferenceFileWith("<string>true</string>");
    home.WritePreferenceFile(file);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Run run = Start();
        ASSERT_NE(Sheet(), nullptr);
        EXPECT_FALSE(Sheet()->CB_Dont_Show_Again->isChecked());
        QTest::mouseClick(Sheet()->CB_Dont_Show_Again, Qt::LeftButton);
        Sheet()->close();
        Quit(run);
        EXPECT_EQ(home.ReadPreferenceFile(), file);
        ExpectCodes();
    }
}

// A file that is not a property list shows the sheet; the next save writes a preference file
// that the start after it can read, so ticking the box takes effect, and keeps the old lines in
// a copy beside it rather than appending the entries to them.
TEST_F(PreferenceLifecycleTest, AFileThatIsNotAPropertyListKeepsItsLinesAndIsReplacedByOneTheNextStartReads)
{
    home.WritePreferenceFile("just some notes\nkept by hand\n");
    Run run = Start();
    ASSERT_NE(Sheet(), nullptr);
    QTest::mouseClick(Sheet()->CB_Dont_Show_Again, Qt::LeftButton);
    Sheet()->close();
    Quit(run);
    EXPECT_EQ(home.ReadPreferenceFile(), PreferenceFileWith("<true/>"));
    EXPECT_EQ(home.ReadPreferenceFile(".unreadable"), "just some notes\nkept by hand\n");
    ExpectCodes();
    EXPECT_TRUE(reports.empty());

    Run next = Start();
    EXPECT_TRUE(GlobalProperties::DontShowWarningToReadWebsite);
    EXPECT_EQ(Sheet(), nullptr);
    Quit(next);
}

TEST_F(PreferenceLifecycleTest, AFileWithoutTheKeyGetsIt)
{
    const std::string header
        = PreferenceFileWith("<false/>").substr(0, PreferenceFileWith("<false/>").find("\t<key>"));
    home.WritePreferenceFile(header + "\t<key>Other</key>\n\t<integer>7</integer>\n</dict>\n</plist>\n");
    Run run = Start();
    EXPECT_NE(Sheet(), nullptr);
    Quit(run);
    const std::string saved = home.ReadPreferenceFile();
    EXPECT_NE(saved.find("\t<key>Other</key>\n\t<integer>7</integer>\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\t<key>DontShowWarningToReadWebsite</key>\n\t<false/>\n"), std::string::npos)
        << saved;
}

// The folder or the file cannot be used: the start reports it under "App.Open" and shows the
// warning; the box cannot keep a choice, and neither closing the sheet nor quitting fails or
// writes anything.
TEST_F(PreferenceLifecycleTest, AnUnusablePreferencesFolderOrFileIsReportedAndNothingIsWritten)
{
    const fs::path blocker = home.Home() / "blocker";
    const struct {
        const char* what;
        std::function<void()> prepare;
        bool needsPermissions;
    } cases[] = {
        { "a file where the folder should be",
            [&] { std::ofstream(home.PreferencesFolder()) << "not a folder"; }, false },
        { "a folder that cannot be made",
            [&] {
                std::ofstream(blocker) << "";
                system.preferences = blocker / "Preferences";
            },
            false },
        { "a preference file that cannot be read",
            [&] { fs::create_directories(home.PreferenceFile() / "not a file"); }, false },
        { "an unreadable folder",
            [&] {
                home.WritePreferenceFile(PreferenceFileWith("<true/>"));
                fs::permissions(home.PreferencesFolder(), fs::perms::none);
            },
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && geteuid() == 0)
            continue; // permissions do not bind root
        const fs::path config = home.PreferencesFolder();
        c.prepare();
        reports.clear();
        Run run = Start();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].label, "App.Open");
        EXPECT_EQ(reports[0].message, "NilObjectException in App.Open");
        EXPECT_FALSE(GlobalProperties::DontShowWarningToReadWebsite);
        ASSERT_NE(Sheet(), nullptr);
        EXPECT_FALSE(Sheet()->CB_Dont_Show_Again->isEnabled());
        Sheet()->close();
        Quit(run);
        EXPECT_EQ(reports.size(), 1u) << "closing and quitting raise nothing";
        EXPECT_EQ(quits.Statuses(), std::vector<int> { 0 });
        quits.Clear();

        system.preferences = config;
        std::error_code ec;
        fs::permissions(config, fs::perms::owner_all, ec);
        if (c.needsPermissions) {
            EXPECT_EQ(home.ReadPreferenceFile(), PreferenceFileWith("<true/>")) << "left as it was";
        }
        fs::remove_all(config);
        fs::remove_all(blocker);
    }
}

} // namespace
