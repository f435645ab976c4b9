// Binary documents, read and written through the simulated plutil, whatever their paths hold.
#include "platform/shell.h"
#include "plist/plist.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"
#include "tree_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace olv {
namespace {

namespace fs = std::filesystem;
using test::ReadTextFile;
using test::TempFolder;

class BinaryDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* build = std::getenv("OLV_BINARY_DIR");
        fs::path tools = fs::path(build ? build : "") / "macsim" / "bin";
        if (!build || !fs::exists(tools / "plutil"))
            GTEST_SKIP() << "the simulated plutil is not built";
        path_ = std::make_unique<test::FirstOnPath>(tools.string());
    }

    // A binary property list with a string and a nested array.
    void MakeBinary(const fs::path& file)
    {
        std::ofstream(file, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<plist version=\"1.0\"><dict><key>Name</key><string>a &amp; b"
               "</string><key>List</key><array><integer>1</integer>"
               "<integer>2</integer></array></dict></plist>\n";
        platform::RunShell("plutil -convert binary1 " + platform::ShellQuote(fs::absolute(file).string()));
        ASSERT_EQ(ReadTextFile(file).substr(0, 6), "bplist");
    }

    std::unique_ptr<test::FirstOnPath> path_;
};

TEST_F(BinaryDocument, IsReadThroughACopyAndSavedBackAsBinary)
{
    TempFolder folder;
    fs::path file = folder / "prefs.plist";
    MakeBinary(file);

    plist doc(file);
    EXPECT_FALSE(doc.error()) << doc.errorMessage();
    EXPECT_TRUE(doc.isBinary());
    EXPECT_EQ(doc.org(), file);
    EXPECT_EQ(doc.savePath(), folder / "prefs.plist temp");
    EXPECT_EQ(doc.root().GetString("Name"), "a & b");
    EXPECT_EQ(doc.root().child("List")->GetInteger("1"), 2);

    doc.root().SetString("Added", "new");
    doc.Save(false);
    EXPECT_EQ(ReadTextFile(file).substr(0, 6), "bplist");
    EXPECT_TRUE(fs::exists(doc.savePath())) << "the copy stays until Cleanup";
    doc.Cleanup();
    EXPECT_FALSE(fs::exists(doc.savePath()));

    plist again(file);
    EXPECT_TRUE(again.isBinary());
    EXPECT_EQ(again.root().GetString("Added"), "new");
    again.Save(true);
    EXPECT_FALSE(fs::exists(again.savePath()));
    EXPECT_EQ(ReadTextFile(file).substr(0, 6), "bplist");
}

TEST_F(BinaryDocument, PathsRunNothingButTheConversion)
{
    TempFolder folder;
    for (std::string name : { "with blanks.plist", "it's \"quoted\".plist", "$(touch injected).plist",
             "a; touch injected.plist", "`touch injected`.plist", "-leading dash.plist" }) {
        SCOPED_TRACE(name);
        MakeBinary(folder / name);
        // A relative path too, so that a leading "-" reaches the tool as written.
        fs::path old = fs::current_path();
        fs::current_path(folder.path());
        plist doc { fs::path(name) };
        doc.root().SetInteger("Saved", 1);
        doc.Save(true);
        fs::current_path(old);

        EXPECT_FALSE(doc.error()) << doc.errorMessage();
        EXPECT_EQ(doc.root().GetString("Name"), "a & b");
        EXPECT_EQ(ReadTextFile(folder / name).substr(0, 6), "bplist");
        EXPECT_FALSE(fs::exists(folder / "injected"));
        EXPECT_FALSE(fs::exists(old / "injected"));
    }
}

TEST_F(BinaryDocument, AFailedConversionIsReportedAndTouchesNothing)
{
    TempFolder folder;
    fs::path file = folder / "prefs.plist";
    MakeBinary(file);
    std::string original = ReadTextFile(file);

    // A plutil that converts nothing.
    fs::create_directory(folder / "bin");
    std::ofstream(folder / "bin" / "plutil") << "#!/bin/sh\nexit 1\n";
    fs::permissions(folder / "bin" / "plutil", fs::perms::owner_all);
    test::FirstOnPath broken((folder / "bin").string());

    plist doc(file);
    EXPECT_TRUE(doc.error());
    EXPECT_EQ(doc.errorMessage(), "Could not convert " + file.string() + " with plutil");
    doc.root().SetString("k", "v");
    doc.Save(true);
    EXPECT_TRUE(doc.error());
    EXPECT_EQ(ReadTextFile(file), original);
}

TEST_F(BinaryDocument, ADocumentThatWasNotReadNeverReplacesItsFile)
{
    TempFolder folder;
    fs::path file = folder / "prefs.plist";
    MakeBinary(file);
    std::string original = ReadTextFile(file);
    std::unique_ptr<plist> doc;
    {
        fs::create_directory(folder / "bin");
        std::ofstream(folder / "bin" / "plutil") << "#!/bin/sh\nexit 1\n";
        fs::permissions(folder / "bin" / "plutil", fs::perms::owner_all);
        test::FirstOnPath broken((folder / "bin").string());
        doc = std::make_unique<plist>(file);
    }
    // plutil works again by the time the empty document is saved.
    doc->Save(true);
    EXPECT_TRUE(doc->error());
    EXPECT_EQ(ReadTextFile(file), original);
}

} // namespace
} // namespace olv
