// The program's preference file in the user's Preferences folder.
#include "base/exceptions.h"
#include "olvander/plist/preferences.h"
#include "recording_file_marks.h"
#include "tests/support/temp_folder.h"
#include "tree_json.h"

#include <gtest/gtest.h>

#include <fstream>

namespace olv {
namespace {

namespace fs = std::filesystem;
using test::ReadTextFile;

class PreferencesTest : public ::testing::Test {
protected:
    fs::path Folder() const { return home_ / "config"; }
    fs::path File() const { return Folder() / Preferences::kFileName; }

    test::TempFolder home_;
    test::RecordingFileMarks marks_;
};

TEST_F(PreferencesTest, FirstRunCreatesTheFileWithTheKeyFalse)
{
    Preferences::LoadPreferences(Folder());
    EXPECT_EQ(Preferences::PreferenceFile(), File());
    plist* prefs = Preferences::prefs();
    ASSERT_NE(prefs, nullptr);
    EXPECT_FALSE(prefs->root().GetBoolean(Preferences::kDontShowWarningToReadWebsite, false));
    Preferences::SavePreferences(marks_); // the Preferences folder does not exist yet

    std::string text = ReadTextFile(File().string());
    EXPECT_NE(text.find("<dict>\n\t<key>DontShowWarningToReadWebsite</key>\n\t<false/>\n</dict>\n</plist>\n"),
        std::string::npos);
    EXPECT_EQ(marks_.asked, std::vector<std::string> { "codes " + File().string() + " TEXT ttxt" });
}

TEST_F(PreferencesTest, AChoiceSurvivesTheNextStart)
{
    Preferences::LoadPreferences(Folder());
    Preferences::prefs()->root().SetBoolean(Preferences::kDontShowWarningToReadWebsite, true);
    Preferences::SavePreferences(marks_);

    Preferences::LoadPreferences(Folder());
    EXPECT_TRUE(Preferences::prefs()->root().GetBoolean(Preferences::kDontShowWarningToReadWebsite, false));
    Preferences::SavePreferences(marks_);
    EXPECT_EQ(marks_.asked.size(), 2u) << "every save sets the codes";
}

TEST_F(PreferencesTest, AStringValueKeepsTheWarning)
{
    fs::create_directories(File().parent_path());
    std::ofstream(File())
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>DontShowWarningToReadWebsite</key>\n\t<string>true</string>\n</dict>\n</plist>\n";
    Preferences::LoadPreferences(Folder());
    plistDict& root = Preferences::prefs()->root();
    EXPECT_FALSE(root.GetBoolean(Preferences::kDontShowWarningToReadWebsite, false));
    root.SetBoolean(Preferences::kDontShowWarningToReadWebsite, true);
    EXPECT_EQ(
        Preferences::prefs()->errorMessage(), "Type Mismatch: DontShowWarningToReadWebsite is a string");
    Preferences::SavePreferences(marks_);
    Preferences::LoadPreferences(Folder());
    EXPECT_FALSE(Preferences::prefs()->root().GetBoolean(Preferences::kDontShowWarningToReadWebsite, false));
}

// Another copy of the program saved the file after this one loaded it: its changes stay, this
// run's win where both changed the same entry.
TEST_F(PreferencesTest, ASaveKeepsWhatAnotherProcessSavedInBetween)
{
    fs::create_directories(File().parent_path());
    std::ofstream(File()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                             "\t<key>DontShowWarningToReadWebsite</key>\n\t<false/>\n"
                             "\t<key>Theirs</key>\n\t<string>old</string>\n"
                             "\t<key>Gone</key>\n\t<string>x</string>\n"
                             "\t<key>Both</key>\n\t<integer>1</integer>\n</dict>\n</plist>\n";
    Preferences::LoadPreferences(Folder());
    plistDict& mine = Preferences::prefs()->root();
    mine.SetBoolean(Preferences::kDontShowWarningToReadWebsite, true);
    mine.SetInteger("Both", 2);
    mine.SetString("Mine", "added here");
    {
        plist other(File()); // the other process, in between
        other.root().SetString("Theirs", "changed there");
        other.root().Remove(std::string_view("Gone"));
        other.root().SetInteger("Both", 3);
        other.root().SetString("Added", "there");
        other.Save();
        ASSERT_FALSE(other.error()) << other.errorMessage();
    }
    Preferences::SavePreferences(marks_);

    plist saved(File());
    plistDict& root = saved.root();
    EXPECT_TRUE(root.GetBoolean(Preferences::kDontShowWarningToReadWebsite, false));
    EXPECT_EQ(root.GetString("Theirs"), "changed there");
    EXPECT_FALSE(root.Exists("Gone"));
    EXPECT_EQ(root.GetInteger("Both"), 2) << "changed in both: this run's change wins";
    EXPECT_EQ(root.GetString("Mine"), "added here");
    EXPECT_EQ(root.GetString("Added"), "there");
    EXPECT_EQ(Preferences::prefs()->ToText(), saved.ToText()) << "the run goes on with what it saved";
}

TEST_F(PreferencesTest, AnUnreadableFileRaises)
{
    fs::create_directories(File()); // a folder where the file should be
    EXPECT_THROW(Preferences::LoadPreferences(Folder()), NilObjectException);
    EXPECT_THROW(Preferences::LoadPreferences({}), NilObjectException) << "no Preferences folder at all";
}

} // namespace
} // namespace olv
