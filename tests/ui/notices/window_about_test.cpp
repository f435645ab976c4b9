// Window_About: its layout and texts, its place over the main window, and its three links.
#include "app/links.h"
#include "app/notice_hooks.h"
#include "app/translations.h"
#include "platform/system_fake.h"
#include "tests/support/label_checks.h"
#include "tests/support/screenshot.h"
#include "tests/support/translations_folder.h"
#include "ui/main/window_main.h"
#include "ui/notices/window_about.h"
#include "ui/widgets/canvas.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kLink(0x00, 0x40, 0x80);

QColor TextColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

void Enter(QWidget* control)
{
    QEnterEvent event(
        QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), control->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(control, &event);
}

void Leave(QWidget* control)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(control, &event);
}

TEST(Window_About, SettingsControlsAndTexts)
{
    olv::platform::FakeSystem system;
    Window_About window(system);
    window.Show();
    EXPECT_EQ(window.objectName(), "Window_About");
    EXPECT_EQ(window.windowTitle(), "About Olvander");
    EXPECT_EQ(window.size(), QSize(284, 190));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(window.Canvas_OLX->geometry(), QRect(110, 7, 64, 64));
    EXPECT_EQ(window.Canvas_OLX->PictureName(), "Icon64");
    EXPECT_EQ(window.Canvas_OLX->toolTip(), "Click to visit the Olvander website.");

    EXPECT_TRUE(olv::test::LooksLike(window.ST_ProgramName,
        { QRect(20, 85, 244, 18), "32- or 64-bit Kernel Olvander", 14, true, kBlack, Qt::AlignHCenter }));
    EXPECT_EQ(window.ST_ProgramName->toolTip(), "Click to visit the author's website.");

    EXPECT_TRUE(olv::test::LooksLike(
        window.ST_VersionNumber, { QRect(67, 110, 150, 18), "Version " OLV_PROJECT_VERSION, 11, false }));

    EXPECT_TRUE(olv::test::LooksLike(window.ST_Copyright,
        { QRect(32, 140, 220, 30), QString::fromUtf8("Copyright \u00a9 2010 Tobrin\nAll rights reserved."),
            11, std::nullopt, kBlack, Qt::AlignHCenter, true }));
    EXPECT_EQ(window.ST_Copyright->toolTip(), "Contact Developer");

    // Every text fits its control.
    for (const QLabel* label : { window.ST_ProgramName, window.ST_VersionNumber, window.ST_Copyright })
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << label->objectName().toStdString();
    olv::test::SaveScreenshot(window, "Window_About");
}

TEST(Window_About, CentredOnAWindowAtOneHundredFifty)
{
    olv::platform::FakeSystem system;
    Window_About window(system);
    // 100 + (633 - 284) / 2 = 274.5 and 50 + (350 - 190) / 2 = 130, in whole pixels.
    window.CentreOn(QRect(100, 50, 633, 350));
    EXPECT_EQ(window.geometry(), QRect(274, 130, 284, 190));
    window.CentreOn(QRect(-300, -100, 200, 100));
    EXPECT_EQ(window.geometry(), QRect(-342, -145, 284, 190))
        << "-342.0 and -145.0: larger than the window under it";
}

TEST(Window_About, OpensCentredOnTheMainWindow)
{
    // The main window's probes find no tools and go quickly to their defaults.
    olv::platform::FakeSystem system;
    olv::NoticeHooks saved = olv::Hooks();
    olv::Hooks() = olv::NoticeHooks();

    Window_Main& main = Window_Main::Instance(system);
    main.move(100, 50);
    const QRect frame = main.geometry();
    Window_About& about = Window_About::Instance(system);
    about.Show();
    EXPECT_EQ(about.geometry().x(), static_cast<int>(frame.x() + (frame.width() - 284) / 2.0));
    EXPECT_EQ(about.geometry().y(), static_cast<int>(frame.y() + (frame.height() - 190) / 2.0));
    EXPECT_EQ(&Window_About::Instance(system), &about) << "one instance while it is open";
    about.Show();
    EXPECT_EQ(&Window_About::Instance(system), &about);
    about.close();
    main.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window_About::OpenInstance(), nullptr);

    olv::Hooks() = saved;
}

TEST(Window_About, CursorsOverTheThreeLinks)
{
    olv::platform::FakeSystem system;
    Window_About window(system);
    window.Show();
    for (QWidget* link : { static_cast<QWidget*>(window.Canvas_OLX),
             static_cast<QWidget*>(window.ST_ProgramName), static_cast<QWidget*>(window.ST_Copyright) }) {
        SCOPED_TRACE(link->objectName().toStdString());
        Enter(link);
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        Leave(link);
        EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST(Window_About, IconShowsPressedAndOpensTheProgramPageOnlyWhenReleasedInside)
{
    olv::platform::FakeSystem system;
    Window_About window(system);
    window.Show();
    olv::Canvas* icon = window.Canvas_OLX;
    const struct {
        QPoint release;
        bool opens;
    } rows[] = {
        { { 32, 32 }, true },
        { { 1, 63 }, true },
        { { 0, 32 }, false },
        { { 64, 32 }, false },
        { { 32, 64 }, false },
        { { 200, 10 }, false },
        { { -3, -3 }, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.release.x() << "," << row.release.y());
        QTest::mousePress(icon, Qt::LeftButton, {}, QPoint(32, 32));
        EXPECT_EQ(icon->PictureName(), "Icon64pressed");
        QTest::mouseRelease(icon, Qt::LeftButton, {}, row.release);
        EXPECT_EQ(icon->PictureName(), "Icon64");
        if (row.opens)
            EXPECT_EQ(system.TakeSingleUrl(), olv::links::AuthorSite() + "/English/Programs/OLV/OLV.html");
        else
            EXPECT_TRUE(system.OpenedUrls().empty());
    }
}

TEST(Window_About, ProgramNameOpensItsPageWhereverReleased)
{
    olv::platform::FakeSystem system;
    Window_About window(system);
    window.Show();
    for (QPoint release : { QPoint(100, 9), QPoint(400, 300), QPoint(-50, -50) }) {
        QTest::mousePress(window.ST_ProgramName, Qt::LeftButton, {}, QPoint(100, 9));
        QTest::mouseRelease(window.ST_ProgramName, Qt::LeftButton, {}, release);
        EXPECT_EQ(system.TakeSingleUrl(), olv::links::AuthorSite() + "/English/Programs/OLX/OLX.html");
    }
}

TEST(Window_About, CopyrightTakesTheLinkColourAndStartsTheMailWhenReleasedInside)
{
    olv::platform::FakeSystem system;
    Window_About window(system);
    window.Show();
    QLabel* copyright = window.ST_Copyright;

    Enter(copyright);
    EXPECT_EQ(TextColor(copyright), kLink);
    EXPECT_FALSE(copyright->font().bold());
    {
        QTest::mousePress(copyright, Qt::LeftButton, {}, QPoint(110, 15));
        EXPECT_EQ(TextColor(copyright), kLink);
        EXPECT_TRUE(copyright->font().bold());
        olv::test::SaveScreenshot(window, "Window_About-copyright-pressed");
        QTest::mouseRelease(copyright, Qt::LeftButton, {}, QPoint(110, 15));
        EXPECT_EQ(TextColor(copyright), kBlack);
        EXPECT_FALSE(copyright->font().bold());
        const std::string mail = system.TakeSingleUrl();
        EXPECT_EQ(mail, olv::links::ContactDeveloperMail());
        EXPECT_EQ(
            mail.rfind("mailto:" + olv::links::ContactAddress() + "?Subject=Olvander&Body=Hi%20Tobrin%2C", 0),
            0u);
    }
    {
        QTest::mousePress(copyright, Qt::LeftButton, {}, QPoint(110, 15));
        QTest::mouseRelease(copyright, Qt::LeftButton, {}, QPoint(110, 30));
        EXPECT_TRUE(system.OpenedUrls().empty()) << "released on the lower edge: outside";
        EXPECT_EQ(TextColor(copyright), kBlack);
        EXPECT_FALSE(copyright->font().bold());
    }
    Enter(copyright);
    Leave(copyright);
    EXPECT_EQ(TextColor(copyright), kBlack);
}

TEST(Window_About, OnlyTheLeftButtonPresses)
{
    olv::platform::FakeSystem system;
    Window_About window(system);
    window.Show();
    QTest::mousePress(window.Canvas_OLX, Qt::RightButton, {}, QPoint(32, 32));
    EXPECT_EQ(window.Canvas_OLX->PictureName(), "Icon64");
    QTest::mouseRelease(window.Canvas_OLX, Qt::RightButton, {}, QPoint(32, 32));
    EXPECT_TRUE(system.OpenedUrls().empty());
}

// The texts that are black in the standard theme take the theme's text colour in a dark one.
TEST(Window_About, StaysLegibleInADarkTheme)
{
    const QPalette standard = QApplication::palette();
    QPalette dark = standard;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    QApplication::setPalette(dark);
    {
        olv::platform::FakeSystem system;
        Window_About window(system);
        window.Show();
        for (const QLabel* label : { window.ST_ProgramName, window.ST_VersionNumber, window.ST_Copyright })
            EXPECT_EQ(TextColor(label), QColor(0xe6, 0xe6, 0xe6)) << label->objectName().toStdString();
        QTest::mousePress(window.ST_Copyright, Qt::LeftButton, {}, QPoint(110, 15));
        EXPECT_EQ(TextColor(window.ST_Copyright), kLink);
        QTest::mouseRelease(window.ST_Copyright, Qt::LeftButton, {}, QPoint(300, 15));
        EXPECT_EQ(TextColor(window.ST_Copyright), QColor(0xe6, 0xe6, 0xe6));
        olv::test::SaveScreenshot(window, "Window_About-dark");
    }
    QApplication::setPalette(standard);
}

TEST(Window_About, InGerman)
{
    olv::Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    olv::platform::FakeSystem system;
    Window_About window(system);
    window.Show();
    EXPECT_EQ(window.Canvas_OLX->toolTip(), "Klicken, um die Olvander-Website zu besuchen.");
    EXPECT_EQ(window.ST_ProgramName->toolTip(), "Klicken, um die Website des Autors zu besuchen.");
    EXPECT_EQ(window.ST_Copyright->text(),
        QString::fromUtf8("Copyright \u00a9 2010 Tobrin\nAlle Rechte vorbehalten."));
    EXPECT_EQ(window.ST_Copyright->toolTip(), "Entwickler kontaktieren");
    for (const QLabel* label : { window.ST_ProgramName, window.ST_VersionNumber, window.ST_Copyright })
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << label->objectName().toStdString();
    {
        QTest::mouseClick(window.Canvas_OLX, Qt::LeftButton, {}, QPoint(32, 32));
        EXPECT_EQ(system.TakeSingleUrl(), olv::links::AuthorSite() + "/English/Programs/OLV/OLV.html")
            << "the icon leads to the English page in every language";
    }
    olv::test::SaveScreenshot(window, "Window_About-German");
}

} // namespace
