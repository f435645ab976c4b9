// The picture accessors: loaded on first use from the resources folder, held and shared once
// loaded, tried again while missing; and the window without any picture files.
#include "platform/system_fake.h"
#include "platform/system_host.h"
#include "tests/support/main_window.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_folder.h"
#include "ui/main/window_main.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/pictures.h"

#include <QGroupBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Pictures from a resources folder of the test's own, empty at first.
class PicturesTest : public ::testing::Test {
protected:
    static const olv::pictures::Picture& Named(const char* fileName)
    {
        return *olv::pictures::ByFileName(fileName);
    }

    olv::test::TempFolder resources;
    const fs::path& folder = resources.path();
};

TEST_F(PicturesTest, MissingThenPresentThenHeld)
{
    const olv::pictures::Picture& efi = Named("EFI 64bit.png");
    EXPECT_EQ(olv::pictures::Load(efi, folder), nullptr);
    EXPECT_EQ(olv::pictures::Load(efi, folder), nullptr);

    QPixmap drawn(128, 128);
    drawn.fill(Qt::darkGreen);
    ASSERT_TRUE(drawn.save(QString::fromStdString((folder / "EFI 64bit.png").string())));
    const QPixmap* first = olv::pictures::Load(efi, folder);
    ASSERT_NE(first, nullptr) << "tried again once the file is there";
    EXPECT_EQ(first->size(), QSize(128, 128));

    // Held for the rest of the run: the file going away changes nothing.
    fs::remove(folder / "EFI 64bit.png");
    EXPECT_EQ(olv::pictures::Load(efi, folder), first);
}

TEST_F(PicturesTest, AFileThatIsNoPictureGivesNothing)
{
    std::ofstream(folder / "kernel 64bit.png") << "not a picture";
    EXPECT_EQ(olv::pictures::Load(Named("kernel 64bit.png"), folder), nullptr);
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
    olv::platform::FakeSystem system;
    system.resources = folder;
    Window_Main window(system, olv::test::AsAMac());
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
    olv::platform::HostSystem system;
    const QPixmap* efi = olv::pictures::EFI32bit(system.ResourcesFolder());
    ASSERT_NE(efi, nullptr) << "no pictures in " << system.ResourcesFolder();
    Window_Main one(system);
    Window_Main two(system);
    EXPECT_EQ(one.Canvas_EFI->Backdrop().cacheKey(), efi->cacheKey());
    EXPECT_EQ(two.Canvas_EFI->Backdrop().cacheKey(), efi->cacheKey());
    for (const olv::pictures::Picture* p = olv::pictures::begin(); p != olv::pictures::end(); ++p)
        EXPECT_NE(p->accessor(system.ResourcesFolder()), nullptr) << p->fileName;
}

} // namespace
