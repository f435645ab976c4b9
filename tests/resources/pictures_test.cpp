// The generated pictures: every file the program loads by name is there, at its size and at
// twice that for high-density screens, and each is a distinct, well-formed drawing.
#include "contact_sheet.h"
#include "tests/support/screenshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Picture {
    const char* file;
    int size; // square, in points
};

const Picture kPictures[] = {
    { "Processor unknown.png", 128 },
    { "Processor 32 bit.png", 128 },
    { "Processor 64 bit.png", 128 },
    { "EFI 32bit.png", 128 },
    { "EFI 64bit.png", 128 },
    { "EFI unknown.png", 128 },
    { "EFI none.png", 128 },
    { "Kernel Boot Mode 32bit.png", 128 },
    { "Kernel Boot Mode 64bit.png", 128 },
    { "kernel 32bit.png", 128 },
    { "kernel 64bit.png", 128 },
    { "kernel unknown.png", 128 },
    { "CheckMarkSupported.png", 100 },
    { "CheckMarkNotSupportedButWorks.png", 100 },
    { "CapableButNotSupported.png", 100 },
    { "CheckMarkNotSupported.png", 100 },
    { "Unknowm Model.png", 100 },
    { "Icon 64.jpg", 64 },
    { "Icon 64 pressed.jpg", 64 },
};

QString ResourcesFolder()
{
    return QDir(qEnvironmentVariable("OLV_BINARY_DIR")).filePath("Resources");
}

QString HighDensityName(const QString& file)
{
    const QFileInfo info(file);
    return info.completeBaseName() + "@2x." + info.suffix();
}

QImage Load(const QString& file, qreal* devicePixelRatio = nullptr)
{
    QImageReader reader(QDir(ResourcesFolder()).filePath(file));
    QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << file.toStdString() << ": " << reader.errorString().toStdString();
    if (devicePixelRatio)
        *devicePixelRatio = image.devicePixelRatio();
    return image;
}

QStringList AllFiles()
{
    QStringList files;
    for (const Picture& picture : kPictures)
        files << picture.file;
    return files;
}

TEST(Pictures, EachLoadsAtItsSizeAndTwiceThatForHighDensityScreens)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("OLV_BINARY_DIR"));
    for (const Picture& picture : kPictures) {
        SCOPED_TRACE(picture.file);
        const QImage normal = Load(picture.file);
        EXPECT_EQ(normal.size(), QSize(picture.size, picture.size));

        qreal ratio = 0;
        const QImage dense = Load(HighDensityName(picture.file), &ratio);
        EXPECT_EQ(dense.size(), QSize(2 * picture.size, 2 * picture.size));
        // Qt reads the ratio from the "@2x" name, so the picture keeps its size in points.
        EXPECT_EQ(ratio, 2.0);
        EXPECT_EQ(dense.deviceIndependentSize(), QSizeF(picture.size, picture.size));
    }
}

TEST(Pictures, DrawingsStandFreeOnAnyBackgroundAndIconsSitOnALightTile)
{
    for (const Picture& picture : kPictures) {
        for (const QString& file : { QString(picture.file), HighDensityName(picture.file) }) {
            SCOPED_TRACE(file.toStdString());
            const QImage image = Load(file).convertToFormat(QImage::Format_ARGB32);
            const int last = image.width() - 1;
            const QPoint corners[] = { { 0, 0 }, { last, 0 }, { 0, last }, { last, last } };
            if (file.endsWith(".jpg")) {
                for (QPoint corner : corners)
                    EXPECT_GT(image.pixelColor(corner).lightness(), 170);
                continue;
            }
            ASSERT_TRUE(image.hasAlphaChannel());
            for (QPoint corner : corners)
                EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
            // A drawing, not an empty or faint canvas.
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 200;
            EXPECT_GT(opaque, image.width() * image.height() / 5);
        }
    }
}

double MeanLightness(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += image.pixelColor(x, y).lightness();
    return sum / (image.width() * image.height());
}

TEST(Pictures, PressedIconIsVisiblyDarkerThanTheIcon)
{
    for (const char* suffix : { ".jpg", "@2x.jpg" }) {
        SCOPED_TRACE(suffix);
        const double normal = MeanLightness(Load(QString("Icon 64") + suffix));
        const double pressed = MeanLightness(Load(QString("Icon 64 pressed") + suffix));
        EXPECT_LT(pressed, normal - 15);
    }
}

TEST(Pictures, NoTwoFindingsLookAlike)
{
    std::vector<QImage> images;
    for (const Picture& picture : kPictures)
        images.push_back(Load(picture.file).convertToFormat(QImage::Format_ARGB32));
    for (size_t a = 0; a < images.size(); ++a)
        for (size_t b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a], images[b]) << kPictures[a].file << " and " << kPictures[b].file;
}

TEST(Pictures, ContactSheetsOnLightAndDarkWindowBackgrounds)
{
    struct Sheet {
        const char* name;
        QColor background;
        QStringList files;
        bool physicalPixels;
    };
    QStringList dense;
    for (const QString& file : AllFiles())
        dense << HighDensityName(file);
    const Sheet sheets[] = {
        { "pictures-light", QColor(0xec, 0xec, 0xec), AllFiles(), false },
        { "pictures-dark", QColor(0x1e, 0x1e, 0x1e), AllFiles(), false },
        { "pictures-2x-light", QColor(0xec, 0xec, 0xec), dense, true },
        { "pictures-2x-dark", QColor(0x32, 0x32, 0x32), dense, true },
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        olv::test::ContactSheet window(
            ResourcesFolder(), sheet.files, sheet.background, sheet.physicalPixels);
        window.show();
        int shown = 0;
        for (const QLabel* label : window.findChildren<QLabel*>())
            shown += !label->pixmap().isNull();
        EXPECT_EQ(shown, sheet.files.size());
        EXPECT_TRUE(QFileInfo::exists(olv::test::SaveScreenshot(window, sheet.name)));
    }
}

// The build fails rather than ship a picture the renderer could not draw faithfully.
TEST(PictureRenderer, RefusesDrawingsItCannotRenderFaithfully)
{
    struct Case {
        const char* what;
        QByteArray drawing;
        const char* output;
        const char* size;
    };
    const QByteArray square
        = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)svg";
    const Case cases[] = {
        { "not SVG at all", "plain text", "out.png", "10x10" },
        { "a gradient that does not exist",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="url(#gone)"/></svg>)svg",
            "out.png", "10x10" },
        { "a shape that does not exist",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 10 10"><use xlink:href="#gone"/></svg>)svg",
            "out.png", "10x10" },
        { "a size that would stretch the drawing", square, "out.png", "10x20" },
        { "a size that is no size", square, "out.png", "0x10" },
        { "a format without a reader in the program", square, "out.gif", "10x10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile drawing(folder.filePath("drawing.svg"));
        ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
        drawing.write(c.drawing);
        drawing.close();

        QProcess renderer;
        renderer.start(OLV_RENDER_SVG, { drawing.fileName(), folder.filePath(c.output), c.size });
        ASSERT_TRUE(renderer.waitForFinished(30000));
        EXPECT_NE(renderer.exitCode(), 0);
        EXPECT_FALSE(renderer.readAllStandardError().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(c.output)));
    }
}

} // namespace
