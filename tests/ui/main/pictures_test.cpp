// The picture accessors: loaded on first use from the resources folder, held and shared once
// loaded, tried again while missing; and the window without any picture files.
#include "screenshot.h"
#include "tests/ui/main/open_window.h"
#include "tests/ui/main/quiet_probing.h"
#include "ui/main/canvas.h"
#include "ui/main/pictures.h"
#include "ui/main/window_main.h"

#include "platform/folders.h"

#include <QGroupBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "olv-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        olv::pictures::SetFolderForTests(folder);
    }
    void TearDown() override
    {
        olv::pictures::SetFolderForTests(std::nullopt);
        fs::remove_all(folder);
    }

    fs::path folder;
};

TEST_F(PicturesTest, MissingThenPresentThenHeld)
{
    EXPECT_EQ(olv::pictures::EFI64bit(), nullptr);
    EXPECT_EQ(olv::pictures::EFI64bit(), nullptr);

    QPixmap drawn(128, 128);
    drawn.fill(Qt::darkGreen);
    ASSERT_TRUE(drawn.save(QString::fromStdString((folder / "EFI 64bit.png").string())));
    const QPixmap* first = olv::pictures::EFI64bit();
    ASSERT_NE(first, nullptr) << "tried again once the file is there";
    EXPECT_EQ(first->size(), QSize(128, 128));

    // Held for the rest of the run: the file going away changes nothing.
    fs::remove(folder / "EFI 64bit.png");
    EXPECT_EQ(olv::pictures::EFI64bit(), first);
}

TEST_F(PicturesTest, AFileThatIsNoPictureGivesNothing)
{
    std::ofstream(folder / "kernel 64bit.png") << "not a picture";
    EXPECT_EQ(olv::pictures::kernel64bit(), nullptr);
}

TEST_F(PicturesTest, EveryPictureHasItsFileNameAndAFinding)
{
    int count = 0;
    for (const olv::pictures::Picture* p = olv::pictures::begin(); p != olv::pictures::end(); ++p) {
        ++count;
        EXPECT_EQ(olv::pictures::ByFileName(p->fileName), p);
        EXPECT_STRNE(p->description.english, "");
    }
    EXPECT_EQ(count, 19);
    EXPECT_EQ(olv::pictures::ByFileName("Unknowm Model.png")->name, std::string("UnknowmModel"));
    EXPECT_EQ(olv::pictures::ByFileName("nothing.png"), nullptr);
}

TEST_F(PicturesTest, WithoutPictureFilesTheWindowStillOpensWithEverything)
{
    Window_Main window(olv::test::QuietProbing());
    window.show();
    ASSERT_TRUE(olv::test::OpenAndInspect(window));
    for (olv::Canvas* canvas : { window.Canvas_Processor, window.Canvas_EFI, window.Canvas_KernelBootMode,
             window.Canvas_KernelMode, window.Canvas_Checkmark })
        EXPECT_FALSE(canvas->HasPicture()) << canvas->objectName().toStdString();
    // The probes ran all the same.
    EXPECT_EQ(window.Canvas_EFI->PictureName(), "EFIunknown");
    EXPECT_EQ(window.Record().ModelSupported, "unknown model");
    EXPECT_FALSE(window.GB_Select_Startup_Mode->isEnabled());
    EXPECT_EQ(window.RB_Choose[0]->text(), "start in 32bit mode");
    EXPECT_FALSE(window.Canvas_EFI->toolTip().isEmpty());
    olv::test::SaveScreenshot(window, "Window_Main-without-pictures");
}

// The real pictures, generated into the build's resources folder.
TEST(Pictures, TheBuiltPicturesAreSharedByEveryCanvasThatShowsThem)
{
    olv::pictures::SetFolderForTests(std::nullopt);
    const QPixmap* efi = olv::pictures::EFI32bit();
    ASSERT_NE(efi, nullptr) << "no pictures in " << olv::platform::ResourcesFolder();
    Window_Main one;
    Window_Main two;
    EXPECT_EQ(one.Canvas_EFI->Backdrop().cacheKey(), efi->cacheKey());
    EXPECT_EQ(two.Canvas_EFI->Backdrop().cacheKey(), efi->cacheKey());
    for (const olv::pictures::Picture* p = olv::pictures::begin(); p != olv::pictures::end(); ++p)
        EXPECT_NE(p->accessor(), nullptr) << p->fileName;
}

} // namespace
