// Window_ReadWebsite: its layout and texts, the website button by language, and its check box,
// which is set from the preference and stored whenever the sheet closes.
#include "app/app.h"
#include "app/links.h"
#include "app/translations.h"
#include "language_override.h"
#include "olvander/plist/preferences.h"
#include "platform/file_codes.h"
#include "platform/system_fake.h"
#include "probe/record.h"
#include "tab_order.h"
#include "temporary_home.h"
#include "tests/support/label_checks.h"
#include "tests/support/screenshot.h"
#include "tests/support/translations_folder.h"
#include "ui/notices/preference_at_start_and_quit.h"
#include "ui/notices/window_read_website.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using olv::test::PreferenceFileWith;

// A stand-in for the main window the sheet belongs to.
std::unique_ptr<QWidget> MainWindow()
{
    auto main = std::make_unique<QWidget>();
    main->setObjectName("Window_Main");
    main->setGeometry(100, 50, 633, 350);
    main->show();
    return main;
}

class ReadWebsiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.Lend(system);
        olv::LoadPreferenceAtStart(system);
    }
    void TearDown() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Window_ReadWebsite& OpenSheet()
    {
        Window_ReadWebsite& sheet = Window_ReadWebsite::Instance(*main, system);
        sheet.ShowWithin();
        return sheet;
    }

    olv::test::TemporaryHome home;
    olv::platform::FakeSystem system;
    olv::App app { system }; // handles the Close Window shortcut
    std::unique_ptr<QWidget> main = MainWindow();
};

TEST_F(ReadWebsiteTest, SettingsControlsAndTexts)
{
    Window_ReadWebsite& sheet = OpenSheet();
    EXPECT_EQ(sheet.objectName(), "Window_ReadWebsite");
    EXPECT_EQ(sheet.windowTitle(), "32- or 64-bit Kernel Olvander");
    EXPECT_EQ(sheet.size(), QSize(425, 345));
    EXPECT_EQ(sheet.minimumSize(), QSize(64, 64));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.parentWidget(), main.get());
    const Qt::WindowFlags flags = sheet.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Centred on the main window: 100 + (633 - 425) / 2 and 50 + (350 - 345) / 2 = 52.5.
    EXPECT_EQ(sheet.geometry().topLeft(), QPoint(204, 52));

    QLabel* warning = sheet.ST_WarningShort;
    EXPECT_TRUE(olv::test::LooksLike(
        warning, { QRect(0, 20, 425, 47), "WARNING", 36, true, QColor(0x00, 0x40, 0x80), Qt::AlignHCenter }));

    QLabel* text = sheet.ST_WarningLong;
    EXPECT_TRUE(olv::test::LooksLike(text,
        { QRect(0, 80, 425, 177),
            "Before using this app\nit is strongly recommended\nthat you read the information\n"
            "provided on the website.\n\nI mean it.",
            24, false, QColor(0x00, 0x00, 0x00) }));

    EXPECT_EQ(sheet.PB_Close->geometry(), QRect(20, 269, 100, 22));
    EXPECT_EQ(sheet.PB_Close->text(), "Close");
    EXPECT_FALSE(sheet.PB_Close->isDefault());
    EXPECT_EQ(sheet.PB_Website->geometry(), QRect(305, 269, 100, 22));
    EXPECT_EQ(sheet.PB_Website->text(), "Website");
    EXPECT_TRUE(sheet.PB_Website->isDefault());
    EXPECT_EQ(sheet.CB_Dont_Show_Again->geometry(), QRect(20, 305, 214, 20));
    EXPECT_EQ(sheet.CB_Dont_Show_Again->text(), "Don't show again");

    EXPECT_EQ(olv::test::NextInTabOrder(sheet.PB_Close), sheet.PB_Website);
    EXPECT_EQ(olv::test::NextInTabOrder(sheet.PB_Website), sheet.CB_Dont_Show_Again);
    for (const QLabel* label : { warning, text })
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << label->objectName().toStdString();
    olv::test::SaveScreenshot(sheet, "Window_ReadWebsite");
    sheet.close();
}

TEST_F(ReadWebsiteTest, TextsWidenWithTheSheetAndButtonsStay)
{
    Window_ReadWebsite& sheet = OpenSheet();
    sheet.resize(600, 400);
    EXPECT_EQ(sheet.ST_WarningShort->geometry(), QRect(0, 20, 600, 47));
    EXPECT_EQ(sheet.ST_WarningLong->geometry(), QRect(0, 80, 600, 177));
    EXPECT_EQ(sheet.PB_Website->geometry(), QRect(305, 269, 100, 22));
    EXPECT_EQ(sheet.CB_Dont_Show_Again->geometry(), QRect(20, 305, 214, 20));
    sheet.close();
}

TEST_F(ReadWebsiteTest, WebsiteOpensThePageOfTheLanguageAndTheSheetStaysOpen)
{
    const std::string english = olv::links::AuthorSite() + "/English/Programs/OLV/OLV.html";
    const std::string german = olv::links::AuthorSite() + "/Deutsch/Programme/OLV/OLV.html";
    Window_ReadWebsite& sheet = OpenSheet();
    const struct {
        const char* language;
        std::string page;
    } rows[] = { { "English", english }, { "German", german }, { "french", english }, { "GERMAN", german },
        { "", english } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        olv::test::LanguageOverride language(row.language);
        QTest::mouseClick(sheet.PB_Website, Qt::LeftButton);
        EXPECT_EQ(system.TakeSingleUrl(), row.page);
        EXPECT_TRUE(sheet.isVisible());
    }
    sheet.close();
}

TEST_F(ReadWebsiteTest, ReturnPressesWebsiteWhereverTheFocusIs)
{
    Window_ReadWebsite& sheet = OpenSheet();
    for (QWidget* focus : { static_cast<QWidget*>(sheet.PB_Close),
             static_cast<QWidget*>(sheet.CB_Dont_Show_Again), static_cast<QWidget*>(sheet.PB_Website) }) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(system.TakeSingleUrl(), olv::links::EnglishProgramPage());
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_FALSE(sheet.CB_Dont_Show_Again->isChecked());
    }
    sheet.close();
}

TEST_F(ReadWebsiteTest, TheBoxShowsTheStoredPreference)
{
    const struct {
        std::string file;
        bool ticked;
    } rows[] = {
        { "", false }, // no file
        { PreferenceFileWith("<true/>"), true },
        { PreferenceFileWith("<false/>"), false },
        { PreferenceFileWith("<string>true</string>"), false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        std::filesystem::remove(home.PreferenceFile());
        if (!row.file.empty())
            home.WritePreferenceFile(row.file);
        olv::LoadPreferenceAtStart(system);
        Window_ReadWebsite& sheet = OpenSheet();
        EXPECT_EQ(sheet.CB_Dont_Show_Again->isChecked(), row.ticked);
        EXPECT_TRUE(sheet.CB_Dont_Show_Again->isEnabled());
        sheet.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every way the sheet can close stores the box and writes the file at once; the setting of
// this run stays as it was.
TEST_F(ReadWebsiteTest, EveryWayOfClosingStoresTheBoxAndWritesTheFile)
{
    const struct {
        const char* way;
        std::function<void(Window_ReadWebsite&)> close;
    } ways[] = {
        { "Close button", [](Window_ReadWebsite& s) { QTest::mouseClick(s.PB_Close, Qt::LeftButton); } },
        { "Escape", [](Window_ReadWebsite& s) { QTest::keyClick(&s, Qt::Key_Escape); } },
        { "close box", [](Window_ReadWebsite& s) { s.close(); } },
        { "Close Window",
            [](Window_ReadWebsite& s) { QTest::keyClick(&s, Qt::Key_W, Qt::ControlModifier); } },
        { "main window gone", [this](Window_ReadWebsite&) { main.reset(); } },
    };
    for (const auto& way : ways) {
        for (bool tick : { true, false }) {
            SCOPED_TRACE(testing::Message() << way.way << (tick ? " ticked" : " unticked"));
            if (!main)
                main = MainWindow();
            std::filesystem::remove(home.PreferenceFile());
            olv::LoadPreferenceAtStart(system);
            Window_ReadWebsite& sheet = OpenSheet();
            QPointer<Window_ReadWebsite> alive(&sheet);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
            if (tick)
                QTest::mouseClick(sheet.CB_Dont_Show_Again, Qt::LeftButton);
            EXPECT_EQ(sheet.CB_Dont_Show_Again->isChecked(), tick);
            EXPECT_FALSE(home.PreferenceFileExists());
            way.close(sheet);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(alive.isNull() || !alive->isVisible());
            EXPECT_EQ(home.ReadPreferenceFile(), PreferenceFileWith(tick ? "<true/>" : "<false/>"));
            EXPECT_FALSE(GlobalProperties::DontShowWarningToReadWebsite);
            const auto codes = olv::platform::GetFileCodes(home.PreferenceFile());
            ASSERT_TRUE(codes.has_value());
            EXPECT_EQ(codes->type, "TEXT");
            EXPECT_EQ(codes->creator, "ttxt");
            if (alive)
                alive->close();
        }
    }
}

TEST_F(ReadWebsiteTest, AStringUnderTheKeyCannotBeChangedByTheBox)
{
    const std::string file = PreferenceFileWith("<string>true</string>");
    home.WritePreferenceFile(file);
    olv::LoadPreferenceAtStart(system);
    EXPECT_FALSE(GlobalProperties::DontShowWarningToReadWebsite);
    Window_ReadWebsite& sheet = OpenSheet();
    QTest::mouseClick(sheet.CB_Dont_Show_Again, Qt::LeftButton);
    EXPECT_TRUE(sheet.CB_Dont_Show_Again->isChecked());
    sheet.close();
    EXPECT_EQ(home.ReadPreferenceFile(), file);
}

TEST_F(ReadWebsiteTest, InGerman)
{
    olv::Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    Window_ReadWebsite& sheet = OpenSheet();
    EXPECT_EQ(sheet.windowTitle(), "32- oder 64-Bit-Kernel Olvander");
    EXPECT_EQ(sheet.ST_WarningShort->text(), "WARNUNG");
    EXPECT_EQ(sheet.ST_WarningLong->text().count('\n'), 5);
    EXPECT_EQ(sheet.PB_Close->text(), QString::fromUtf8("Schlie\u00dfen"));
    EXPECT_EQ(sheet.PB_Website->text(), "Website");
    EXPECT_EQ(sheet.CB_Dont_Show_Again->text(), "Nicht mehr anzeigen");
    for (const QLabel* label : { sheet.ST_WarningShort, sheet.ST_WarningLong })
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << label->objectName().toStdString();
    for (const QAbstractButton* button : std::initializer_list<const QAbstractButton*> {
             sheet.PB_Close, sheet.PB_Website, sheet.CB_Dont_Show_Again })
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->objectName().toStdString();
    {
        QTest::keyClick(&sheet, Qt::Key_Return);
        EXPECT_EQ(system.TakeSingleUrl(), olv::links::AuthorSite() + "/Deutsch/Programme/OLV/OLV.html");
    }
    olv::test::SaveScreenshot(sheet, "Window_ReadWebsite-German");
    sheet.close();
}

} // namespace
