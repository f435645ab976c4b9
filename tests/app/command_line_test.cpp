// The program's command line: --help, --version, --lang CODE, and clear answers to anything else.
#include "app/command_line.h"
#include "app/translations.h"
#include "tests/support/translations_folder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace olv {
namespace {

QStringList Arguments(std::initializer_list<const char*> args)
{
    QStringList list { QStringLiteral("/usr/bin/olvander") };
    for (const char* arg : args)
        list << QString::fromUtf8(arg);
    return list;
}

TEST(CommandLine, WithoutArgumentsTheProgramRunsInTheSystemsLanguage)
{
    const CommandLine line(Arguments({}));
    EXPECT_EQ(line.Locale(), QLocale::system());
    QString out, err;
    EXPECT_EQ(line.Answer(out, err), std::nullopt);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST(CommandLine, LangNamesTheLanguage)
{
    const struct {
        std::initializer_list<const char*> args;
        QLocale::Language language;
        QLocale::Territory territory;
    } rows[] = {
        { { "--lang", "de" }, QLocale::German, QLocale::Germany },
        { { "--lang=de_AT" }, QLocale::German, QLocale::Austria },
        { { "--lang", "en_GB" }, QLocale::English, QLocale::UnitedKingdom },
        { { "--lang", "fr" }, QLocale::French, QLocale::France },
    };
    for (const auto& row : rows) {
        const CommandLine line(Arguments(row.args));
        SCOPED_TRACE(line.Locale().name().toStdString());
        EXPECT_EQ(line.Locale().language(), row.language);
        EXPECT_EQ(line.Locale().territory(), row.territory);
        QString out, err;
        EXPECT_EQ(line.Answer(out, err), std::nullopt);
        EXPECT_EQ(out + err, "");
    }
}

TEST(CommandLine, HelpListsTheOptionsOnStandardOutput)
{
    for (const char* help : { "--help", "-h" }) {
        QString out, err;
        EXPECT_EQ(CommandLine(Arguments({ help })).Answer(out, err), 0);
        EXPECT_TRUE(out.contains("--lang <CODE>")) << out.toStdString();
        EXPECT_TRUE(out.contains("-v, --version")) << out.toStdString();
        EXPECT_TRUE(out.contains("64-bit kernel")) << out.toStdString();
        EXPECT_EQ(err, "");
    }
}

TEST(CommandLine, HelpSpeaksTheLanguageLangNames)
{
    const CommandLine line(Arguments({ "--lang", "de", "--help" }));
    Translations translations(line.Locale(), olv::test::BuiltTranslations());
    QString out, err;
    EXPECT_EQ(line.Answer(out, err), 0);
    EXPECT_TRUE(out.contains(QString::fromUtf8("Die Sprache CODE (zum Beispiel de oder en_GB)")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8("64-Bit-Kernel"))) << out.toStdString();
}

TEST(CommandLine, VersionNamesTheProgramAndItsVersion)
{
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationName(QStringLiteral("Olvander"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    for (const char* option : { "--version", "-v" }) {
        QString out, err;
        EXPECT_EQ(CommandLine(Arguments({ option })).Answer(out, err), 0);
        EXPECT_EQ(out, "Olvander 1.2.3\n");
        EXPECT_EQ(err, "");
    }
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);
}

TEST(CommandLine, WrongUsageIsNamedOnStandardErrorWithStatusTwo)
{
    const struct {
        std::initializer_list<const char*> args;
        const char* message;
    } rows[] = {
        { { "--frobnicate" }, "olvander: Unknown option 'frobnicate'.\n" },
        { { "--lang" }, "olvander: Missing value after '--lang'.\n" },
        { { "--lang", "xx-nonsense" }, "olvander: unknown language \"xx-nonsense\"\n" },
        { { "--lang", "" }, "olvander: unknown language \"\"\n" },
        { { "Info.plist" }, "olvander: unexpected argument \"Info.plist\"\n" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const CommandLine line(Arguments(row.args));
        EXPECT_EQ(line.Locale(), QLocale::system()) << "a wrong language is not taken";
        QString out, err;
        EXPECT_EQ(line.Answer(out, err), 2);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, QString::fromUtf8(row.message) + "Try \"olvander --help\".\n");
    }
}

TEST(CommandLine, QtsOwnOptionsAreLeftToTheGuiApplication)
{
    const struct {
        std::initializer_list<const char*> args;
        bool qts;
    } rows[] = {
        { { "-platform", "offscreen" }, true },
        { { "-style=fusion", "--lang", "de" }, true },
        { { "-reverse", "--help" }, true },
        { { "--frobnicate" }, false },
        { { "-frobnicate" }, false },
        { { "--lang", "de" }, false },
        { {}, false },
    };
    for (const auto& row : rows) {
        const CommandLine line(Arguments(row.args));
        EXPECT_EQ(line.HasQtOptions(), row.qts) << line.Locale().name().toStdString();
    }
}

} // namespace
} // namespace olv
