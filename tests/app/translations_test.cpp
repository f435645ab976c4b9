// The German localization: loaded from the compiled translations by locale, reaching both
// Qt's lookup and the GUI-free olv::Localized.
#include "app/global_texts.h"
#include "app/menu_bar.h"
#include "app/tr.h"
#include "app/translations.h"
#include "base/local_text.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

TEST(Translations, GermanNamesItselfAndTranslatesTheGlobalTexts)
{
    Translations german(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_FALSE(german.Files().isEmpty())
        << "no German translations in " << Translations::DefaultFolder().toStdString();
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
    Translations german(QLocale(QLocale::German, QLocale::Germany));
    for (const LocalText& text : texts)
        EXPECT_NE(Tr(text), QString::fromUtf8(text.english)) << text.name;
}

TEST(Translations, OtherLocalesKeepTheEnglishDefaults)
{
    for (const QLocale& locale :
        { QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::French), QLocale::c() }) {
        Translations none(locale);
        EXPECT_TRUE(none.Files().isEmpty()) << locale.name().toStdString();
        EXPECT_EQ(Tr(GlobalProperties::kLanguage), "English");
        EXPECT_EQ(Localized(GlobalProperties::kMenuHelp), "Help");
    }
}

TEST(Translations, RemovedWhenTheyGo)
{
    {
        Translations german(QLocale(QLocale::German, QLocale::Austria));
        EXPECT_EQ(Tr(GlobalProperties::kMenuHelp), "Hilfe");
    }
    EXPECT_EQ(Tr(GlobalProperties::kMenuHelp), "Help");
}

} // namespace
} // namespace olv
