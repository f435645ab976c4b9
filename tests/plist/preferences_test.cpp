// The program's preference file in the user's Preferences folder.
#include "base/exceptions.h"
#include "platform/file_codes.h"
#include "plist/preferences.h"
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
};

TEST_F(PreferencesTest, FirstRunCreatesTheFileWithTheKeyFalse)
{
    Preferences::LoadPreferences(Folder());
    EXPECT_EQ(Preferences::PreferenceFile(), File());
    plist* prefs = Preferences::prefs();
    ASSERT_NE(prefs, nullptr);
    EXPECT_FALSE(prefs->root().GetBoolean(Preferences::kDontShowWarningToReadWebsite, false));
    Preferences::SavePreferences(); // the Preferences folder does not exist yet

    std::string text = ReadTextFile(File().string());
    EXPECT_NE(text.find("<dict>\n\t<key>DontShowWarningToReadWebsite</key>\n\t<false/>\n</dict>\n</plist>\n"),
        std::string::npos);
    auto codes = platform::GetFileCodes(File());
    ASSERT_TRUE(codes.has_value());
    EXPECT_EQ(codes->type, "TEXT");
    EXPECT_EQ(codes->creator, "ttxt");
}

TEST_F(PreferencesTest, AChoiceSurvivesTheNextStart)
{
    Preferences::LoadPreferences(Folder());
    Preferences::prefs()->root().SetBoolean(Preferences::kDontShowWarningToReadWebsite, true);
    Preferences::SavePreferences();

    Preferences::LoadPreferences(Folder());
    EXPECT_TRUE(Preferences::prefs()->root().GetBoolean(Preferences::kDontShowWarningToReadWebsite, false));
    Preferences::SavePreferences();
    EXPECT_EQ(platform::GetFileCodes(File())->type, "TEXT");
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
    Preferences::SavePreferences();
    Preferences::LoadPreferences(Folder());
    EXPECT_FALSE(Preferences::prefs()->root().GetBoolean(Preferences::kDontShowWarningToReadWebsite, false));
}

TEST_F(PreferencesTest, AnUnreadableFileRaises)
{
    fs::create_directories(File()); // a folder where the file should be
    EXPECT_THROW(Preferences::LoadPreferences(Folder()), NilObjectException);
    EXPECT_THROW(Preferences::LoadPreferences({}), NilObjectException) << "no Preferences folder at all";
}

} // namespace
} // namespace olv
