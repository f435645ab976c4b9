// Window_RestartRequiredWarning: layout, texts (English and German), the single instance,
// and OK by click and by Return.
#include "app/translations.h"
#include "tests/support/label_checks.h"
#include "tests/support/screenshot.h"
#include "tests/support/translations_folder.h"
#include "ui/notices/window_restart_required_warning.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Closed notices delete themselves once the event loop gets to it.
void SettleDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Window_RestartRequiredWarning, LayoutAndTexts)
{
    Window_RestartRequiredWarning::ShowPlainly();
    Window_RestartRequiredWarning* notice = Window_RestartRequiredWarning::OpenInstance();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));

    EXPECT_EQ(notice->objectName(), "Window_RestartRequiredWarning");
    EXPECT_EQ(notice->windowTitle(), "Restart required");
    EXPECT_EQ(notice->size(), QSize(190, 144));
    EXPECT_EQ(notice->minimumSize(), QSize(64, 64));
    EXPECT_GT(notice->maximumWidth(), 190) << "resizable";
    EXPECT_EQ(notice->parentWidget(), nullptr) << "shown plainly, not within the main window";
    EXPECT_FALSE(notice->isModal());
    const Qt::WindowFlags flags = notice->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    auto* shortText = notice->findChild<QLabel*>("ST_WarningShort");
    auto* longText = notice->findChild<QLabel*>("ST_WarningLong");
    auto* ok = notice->findChild<QPushButton*>("PB_Ok");
    ASSERT_TRUE(shortText && longText && ok);
    EXPECT_TRUE(olv::test::LooksLike(shortText,
        { QRect(0, 14, 190, 25), "Restart required", std::nullopt, true, std::nullopt, Qt::AlignHCenter,
            true }));
    EXPECT_TRUE(olv::test::LooksLike(longText,
        { QRect(0, 42, 190, 50),
            "Obviously a restart is required\nfor your Mac to start up \nin another mode.", 11, false,
            std::nullopt, Qt::AlignHCenter }));
    EXPECT_EQ(ok->geometry(), QRect(55, 104, 80, 20));
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());

    // Every line of the explanation fits the window's width.
    for (const QString& line : longText->text().split('\n'))
        EXPECT_LE(QFontMetrics(longText->font()).horizontalAdvance(line), 190) << line.toStdString();

    olv::test::SaveScreenshot(*notice, "Window_RestartRequiredWarning");
    notice->close();
    SettleDeletions();
}

TEST(Window_RestartRequiredWarning, OneInstanceWhileOpenAndOkReturnOrEscapeClosesIt)
{
    Window_RestartRequiredWarning::ShowPlainly();
    Window_RestartRequiredWarning* first = Window_RestartRequiredWarning::OpenInstance();
    Window_RestartRequiredWarning::ShowPlainly();
    EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), first);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));

    QTest::mouseClick(first->PB_Ok, Qt::LeftButton);
    SettleDeletions();
    EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);

    Window_RestartRequiredWarning::ShowPlainly();
    Window_RestartRequiredWarning* second = Window_RestartRequiredWarning::OpenInstance();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    QTest::keyClick(second, Qt::Key_Return);
    SettleDeletions();
    EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);

    // Escape closes it too, though OK is not the cancel button.
    Window_RestartRequiredWarning::ShowPlainly();
    Window_RestartRequiredWarning* third = Window_RestartRequiredWarning::OpenInstance();
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(third));
    QTest::keyClick(third, Qt::Key_Escape);
    SettleDeletions();
    EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);
}

// The notice stands centred, within a pixel, over the window the user is working in, or over
// the screen when there is none.
TEST(Window_RestartRequiredWarning, ShownCentredOverTheActiveWindowOrTheScreen)
{
    const auto expectCentredOver = [](const QRect& over) {
        Window_RestartRequiredWarning* notice = Window_RestartRequiredWarning::OpenInstance();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
        const QRect frame = notice->frameGeometry();
        EXPECT_NEAR(frame.x() + frame.width() / 2.0, over.x() + over.width() / 2.0, 1.0);
        EXPECT_NEAR(frame.y() + frame.height() / 2.0, over.y() + over.height() / 2.0, 1.0);
        notice->close();
        SettleDeletions();
    };
    {
        SCOPED_TRACE("no window active: the screen");
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        Window_RestartRequiredWarning::ShowPlainly();
        expectCentredOver(QApplication::primaryScreen()->availableGeometry());
    }
    {
        SCOPED_TRACE("over the active window, wherever it stands");
        QWidget main;
        main.setGeometry(37, 61, 520, 410);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        Window_RestartRequiredWarning::ShowPlainly();
        expectCentredOver(main.frameGeometry());
    }
}

TEST(Window_RestartRequiredWarning, GermanTexts)
{
    olv::Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    ASSERT_FALSE(german.Files().isEmpty());
    Window_RestartRequiredWarning::ShowPlainly();
    Window_RestartRequiredWarning* notice = Window_RestartRequiredWarning::OpenInstance();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
    EXPECT_EQ(notice->ST_WarningShort->text(), "Neustart erforderlich");
    EXPECT_EQ(notice->ST_WarningLong->text(),
        "Ein Neustart ist erforderlich,\ndamit Ihr Mac im anderen \nModus startet.");
    for (const QString& line : notice->ST_WarningLong->text().split('\n'))
        EXPECT_LE(QFontMetrics(notice->ST_WarningLong->font()).horizontalAdvance(line), 190)
            << line.toStdString();
    olv::test::SaveScreenshot(*notice, "Window_RestartRequiredWarning_de");
    notice->close();
    SettleDeletions();
}

} // namespace
