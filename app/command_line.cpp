#include "command_line.h"

#include "base/local_text.h"
#include "framework_application.h"
#include "tr.h"
#include "translations.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <utility>

namespace olv {
namespace {

constexpr LocalText kHelpOption { "CommandLine", "kHelpOption", "Show these options and end." };
constexpr LocalText kVersionOption { "CommandLine", "kVersionOption", "Show the version and end." };
constexpr LocalText kLangOption { "CommandLine", "kLangOption",
    "Speak the language CODE (for example de or en_GB) instead of the system's." };
constexpr LocalText kLangValue { "CommandLine", "kLangValue", "CODE" };
constexpr LocalText kDescription { "CommandLine", "kDescription",
    "Shows whether this Mac can run the 64-bit kernel, and chooses the kernel it starts." };
constexpr LocalText kUnknownLanguage { "CommandLine", "kUnknownLanguage", "%1: unknown language \"%2\"" };
constexpr LocalText kUnexpectedArgument { "CommandLine", "kUnexpectedArgument",
    "%1: unexpected argument \"%2\"" };
constexpr LocalText kSeeHelp { "CommandLine", "kSeeHelp", "Try \"%1 --help\"." };
constexpr LocalText kSourceOption { "CommandLine", "kSourceOption",
    "Take the findings from SOURCE: this-machine (this computer's own files), simulated (the simulated "
    "Mac MACSIM_ROOT names) or mac (the Mac OS X tools)." };
constexpr LocalText kSourceValue { "CommandLine", "kSourceValue", "SOURCE" };
constexpr LocalText kThisMachineOption { "CommandLine", "kThisMachineOption",
    "The same as --source this-machine." };
constexpr LocalText kUnknownSource { "CommandLine", "kUnknownSource",
    "%1: unknown source \"%2\"; it is one of this-machine, simulated, mac" };
constexpr LocalText kSimulatedNeedsRoot { "CommandLine", "kSimulatedNeedsRoot",
    "%1: --source simulated needs MACSIM_ROOT, the simulated Mac's state folder" };
constexpr LocalText kTwoSources { "CommandLine", "kTwoSources",
    "%1: --this-machine and --source %2 name two sources" };

// Wrong usage, as the command-line tools of the project answer it.
constexpr int kWrongUsage = 2;

const QString kLang = QStringLiteral("lang");
const QString kSource = QStringLiteral("source");
const QString kThisMachine = QStringLiteral("this-machine");

// The options QGuiApplication and QApplication take for themselves.
const QStringList kQtOptions = { QStringLiteral("platform"), QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"), QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"), QStringLiteral("reverse"),
    QStringLiteral("session"), QStringLiteral("display"), QStringLiteral("geometry"), QStringLiteral("style"),
    QStringLiteral("stylesheet"), QStringLiteral("widgetcount"), QStringLiteral("qmljsdebugger"),
    QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync"), QStringLiteral("name"),
    QStringLiteral("title"), QStringLiteral("visual"), QStringLiteral("ncols"), QStringLiteral("cmap") };

struct Parsed {
    bool ok = false;
    bool qtOptions = false;
    QString error;
    bool help = false;
    bool version = false;
    QString lang;
    std::optional<QString> source; // as --source names it
    bool thisMachine = false;
    QStringList positional;
};

Parsed Parse(QCommandLineParser& parser, const QStringList& arguments)
{
    parser.setApplicationDescription(Tr(kDescription));
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") }, Tr(kHelpOption));
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") }, Tr(kVersionOption));
    const QCommandLineOption lang(kLang, Tr(kLangOption), Tr(kLangValue));
    const QCommandLineOption source(kSource, Tr(kSourceOption), Tr(kSourceValue));
    const QCommandLineOption thisMachine(kThisMachine, Tr(kThisMachineOption));
    parser.addOptions({ help, version, lang, source, thisMachine });
    // "-style" is Qt's option, not -s -t -y -l -e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    Parsed parsed;
    parsed.ok = parser.parse(arguments);
    for (const QString& name : parser.unknownOptionNames()) {
        if (kQtOptions.contains(name) || name.startsWith(QLatin1String("psn_")))
            parsed.qtOptions = true;
    }
    parsed.error = parser.errorText();
    parsed.help = parser.isSet(help);
    parsed.version = parser.isSet(version);
    parsed.lang = parser.value(lang);
    if (parser.isSet(source))
        parsed.source = parser.value(source);
    parsed.thisMachine = parser.isSet(thisMachine);
    parsed.positional = parser.positionalArguments();
    return parsed;
}

// A language Qt knows by this code; "C" and "POSIX" are the untranslated program.
std::optional<QLocale> LocaleNamed(const QString& code)
{
    const QLocale locale(code);
    if (locale.language() == QLocale::C && code != QLatin1String("C") && code != QLatin1String("POSIX"))
        return std::nullopt;
    return locale;
}

QString ProgramName(const QStringList& arguments)
{
    const QString path = arguments.isEmpty() ? QString() : arguments.first();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.isEmpty() ? QStringLiteral("olvander") : name;
}

} // namespace

CommandLine::CommandLine(QStringList arguments, SourceCheck check)
    : arguments_(std::move(arguments))
    , check_(std::move(check))
{
    QCommandLineParser parser;
    const Parsed parsed = Parse(parser, arguments_);
    hasQtOptions_ = parsed.qtOptions;
    if (parsed.ok && !parsed.lang.isEmpty())
        language_ = LocaleNamed(parsed.lang);
}

QLocale CommandLine::Locale() const
{
    return language_ ? *language_ : QLocale::system();
}

std::optional<QString> CommandLine::SourceName() const
{
    QCommandLineParser parser;
    const Parsed parsed = Parse(parser, arguments_);
    if (parsed.thisMachine)
        return kThisMachine;
    return parsed.source;
}

std::optional<int> CommandLine::Answer(QString& out, QString& err) const
{
    QCommandLineParser parser;
    const Parsed parsed = Parse(parser, arguments_);
    const QString program = ProgramName(arguments_);
    const QString seeHelp = Tr(kSeeHelp).arg(program) + QLatin1Char('\n');
    if (!parsed.ok) {
        err += program + QStringLiteral(": ") + parsed.error + QLatin1Char('\n') + seeHelp;
        return kWrongUsage;
    }
    if (parsed.help) {
        out += parser.helpText();
        return 0;
    }
    if (parsed.version) {
        out += QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
            + QLatin1Char('\n');
        return 0;
    }
    if (!parsed.positional.isEmpty()) {
        err += Tr(kUnexpectedArgument).arg(program, parsed.positional.first()) + QLatin1Char('\n') + seeHelp;
        return kWrongUsage;
    }
    if (parser.isSet(kLang) && !language_) {
        err += Tr(kUnknownLanguage).arg(program, parsed.lang) + QLatin1Char('\n') + seeHelp;
        return kWrongUsage;
    }
    if (parsed.thisMachine && parsed.source && *parsed.source != kThisMachine) {
        err += Tr(kTwoSources).arg(program, *parsed.source) + QLatin1Char('\n') + seeHelp;
        return kWrongUsage;
    }
    if (parsed.source) {
        const SourceVerdict verdict = check_ ? check_(*parsed.source) : SourceVerdict::Unknown;
        if (verdict == SourceVerdict::Unknown) {
            err += Tr(kUnknownSource).arg(program, *parsed.source) + QLatin1Char('\n') + seeHelp;
            return kWrongUsage;
        }
        if (verdict == SourceVerdict::NeedsSimulatedMac) {
            err += Tr(kSimulatedNeedsRoot).arg(program) + QLatin1Char('\n') + seeHelp;
            return kWrongUsage;
        }
    }
    return std::nullopt;
}

std::optional<int> AnswerBeforeTheWindowSystem(
    int argc, char** argv, const QString& translationsFolder, const SourceCheck& check)
{
    int count = argc;
    QCoreApplication core(count, argv);
    NameApplication();
    const CommandLine commandLine(QCoreApplication::arguments(), check);
    if (commandLine.HasQtOptions())
        return std::nullopt;
    const Translations translations(commandLine.Locale(), translationsFolder);
    QString out, err;
    const std::optional<int> status = commandLine.Answer(out, err);
    std::fputs(out.toLocal8Bit().constData(), stdout);
    std::fputs(err.toLocal8Bit().constData(), stderr);
    return status;
}

} // namespace olv
