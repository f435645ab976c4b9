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
        EXPECT_TRUE(out.contains("--source <SOURCE>")) << out.toStdString();
        EXPECT_TRUE(out.contains("--this-machine")) << out.toStdString();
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

// As the program judges names: three sources, the simulated one only with its state folder.
SourceVerdict Judge(const QString& name)
{
    if (name == "simulated-without-root")
        return SourceVerdict::NeedsSimulatedMac;
    return name == "this-machine" || name == "simulated" || name == "mac" ? SourceVerdict::Usable
                                                                          : SourceVerdict::Unknown;
}

TEST(CommandLine, SourceOrThisMachineNamesWhereTheFindingsComeFrom)
{
    const struct {
        std::initializer_list<const char*> args;
        std::optional<QString> source;
    } rows[] = {
        { {}, std::nullopt },
        { { "--source", "mac" }, QString("mac") },
        { { "--source=simulated" }, QString("simulated") },
        { { "--this-machine" }, QString("this-machine") },
        { { "--this-machine", "--source", "this-machine", "--lang", "de" }, QString("this-machine") },
    };
    for (const auto& row : rows) {
        const CommandLine line(Arguments(row.args), Judge);
        SCOPED_TRACE(row.source.value_or("(none)").toStdString());
        QString out, err;
        EXPECT_EQ(line.Answer(out, err), std::nullopt);
        EXPECT_EQ(out + err, "");
        EXPECT_EQ(line.SourceName(), row.source);
    }
    const struct {
        std::initializer_list<const char*> args;
        const char* message;
    } refused[] = {
        { { "--source", "macintosh" },
            "olvander: unknown source \"macintosh\"; it is one of this-machine, simulated, mac\n" },
        { { "--source" }, "olvander: Missing value after '--source'.\n" },
        { { "--source", "simulated-without-root" },
            "olvander: --source simulated needs MACSIM_ROOT, the simulated Mac's state folder\n" },
        { { "--this-machine", "--source", "mac" },
            "olvander: --this-machine and --source mac name two sources\n" },
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.message);
        QString out, err;
        EXPECT_EQ(CommandLine(Arguments(row.args), Judge).Answer(out, err), 2);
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
