// The German localization: loaded from the compiled translations by locale, reaching both
// Qt's lookup and the GUI-free olv::Localized.
#include "app/global_texts.h"
#include "app/menu_bar.h"
#include "app/tr.h"
#include "app/translations.h"
#include "base/local_text.h"
#include "tests/support/translations_folder.h"

#include <QAction>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace olv {
namespace {

TEST(Translations, GermanNamesItselfAndTranslatesTheGlobalTexts)
{
    Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    ASSERT_FALSE(german.Files().isEmpty())
        << "no German translations in " << olv::test::BuiltTranslations().toStdString();
    EXPECT_EQ(Tr(GlobalProperties::kLanguage), "German");
    EXPECT_EQ(Localized(GlobalProperties::kLanguage), "German");
    EXPECT_TRUE(LanguageIs("german"));
    EXPECT_EQ(Tr(GlobalProperties::kAbout), QString::fromUtf8("\u00dcber Olvander"));
    EXPECT_EQ(Tr(GlobalProperties::kMenuFileClose), QString::fromUtf8("Fenster schlie\u00dfen"));
    // The two lines survive the translation files.
    EXPECT_EQ(DisplayText(GlobalProperties::kST_Copyright),
        QString::fromUtf8("Copyright \u00a9 2010 Tobrin\nAlle Rechte vorbehalten."));
}

TEST(Translations, EveryGlobalTextHasItsGermanTranslation)
{
    const LocalText texts[] = { GlobalProperties::kAbout, GlobalProperties::kMenuFileClose,
        GlobalProperties::kMenuHelp, GlobalProperties::kMenuInfoWebsite,
        GlobalProperties::kMenuInfoContactDeveloper, GlobalProperties::kMenu_Window,
        GlobalProperties::kMenu_Minimize, GlobalProperties::kLanguage, GlobalProperties::kAppName,
        GlobalProperties::kContactDeveloperHelpText, GlobalProperties::kST_Copyright };
    Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    for (const LocalText& text : texts)
        EXPECT_NE(Tr(text), QString::fromUtf8(text.english)) << text.name;
}

TEST(Translations, OtherLocalesKeepTheEnglishDefaults)
{
    for (const QLocale& locale :
        { QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French), QLocale::c() }) {
        Translations none(locale, olv::test::BuiltTranslations());
        EXPECT_TRUE(none.Files().isEmpty()) << locale.name().toStdString();
        EXPECT_EQ(Tr(GlobalProperties::kLanguage), "English");
        EXPECT_EQ(Localized(GlobalProperties::kMenuHelp), "Help");
    }
}

// The items of a text field's context menu, without their shortcuts.
QStringList ContextMenuItems(QWidget& field)
{
    std::unique_ptr<QMenu> menu;
    if (auto* line = qobject_cast<QLineEdit*>(&field))
        menu.reset(line->createStandardContextMenu());
    else if (auto* area = qobject_cast<QTextEdit*>(&field))
        menu.reset(area->createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            items << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return items;
}

TEST(Translations, QtsOwnTextsSpeakTheProgramsLanguage)
{
    Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    ASSERT_FALSE(german.QtFiles().isEmpty())
        << "no qtbase_de.qm in " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()
        << " (Debian's qt6-translations-l10n)";
    EXPECT_EQ(MenuBar1::Instance().Item(MenuItem::FileQuit)->shortcut().toString(QKeySequence::NativeText),
        "Strg+Q");
    EXPECT_EQ(MenuBar1::Instance().Item(MenuItem::FileClose)->shortcut().toString(QKeySequence::NativeText),
        "Strg+W");
    QLineEdit line;
    QTextEdit area;
    for (QWidget* field : { static_cast<QWidget*>(&line), static_cast<QWidget*>(&area) }) {
        const QStringList items = ContextMenuItems(*field);
        for (const char* item : { "&R\u00fcckg\u00e4ngig", "&Ausschneiden", "&Kopieren", "Einf&\u00fcgen" })
            EXPECT_TRUE(items.contains(QString::fromUtf8(item)))
                << item << " in " << items.join(", ").toStdString();
    }
}

TEST(Translations, QtsOwnTextsStayEnglishWhereTheProgramHasNoTranslation)
{
    Translations french(QLocale(QLocale::French, QLocale::France), olv::test::BuiltTranslations());
    EXPECT_TRUE(french.QtFiles().isEmpty()) << "no window mixes French with English";
    EXPECT_EQ(MenuBar1::Instance().Item(MenuItem::FileQuit)->shortcut().toString(QKeySequence::NativeText),
        "Ctrl+Q");
    QLineEdit line;
    EXPECT_TRUE(ContextMenuItems(line).contains("&Copy"));
}

TEST(Translations, RemovedWhenTheyGo)
{
    {
        Translations german(QLocale(QLocale::German, QLocale::Austria), olv::test::BuiltTranslations());
        EXPECT_EQ(Tr(GlobalProperties::kMenuHelp), "Hilfe");
    }
    EXPECT_EQ(Tr(GlobalProperties::kMenuHelp), "Help");
    EXPECT_EQ(MenuBar1::Instance().Item(MenuItem::FileQuit)->shortcut().toString(QKeySequence::NativeText),
        "Ctrl+Q");
}

} // namespace
} // namespace olv
