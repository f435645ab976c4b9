// The program's command line: --help, --version, --lang CODE for a language other than the
// system's, and --source NAME (or --this-machine) for where the findings come from. Read twice: first for the
// language, then, with the translations of that language installed, to answer --help in it. Answered before
// any window system is needed, so that
// --help works without a display.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace olv {

// Whether a source the command line names can be used; the composition root knows the sources.
enum class SourceVerdict { Usable, Unknown, NeedsSimulatedMac };
using SourceCheck = std::function<SourceVerdict(const QString& name)>;

class CommandLine {
public:
    // `arguments` as QCoreApplication::arguments() gives them, the program's path first; `check`
    // judges the source they name (none: every name is unknown).
    explicit CommandLine(QStringList arguments, SourceCheck check = {});

    // Whether the arguments hold options of Qt's GUI application (-platform, -style ...), which
    // only it can take out before the program's own are read.
    bool HasQtOptions() const { return hasQtOptions_; }

    // The language --lang names, else the system's.
    QLocale Locale() const;

    // The source --source names ("this-machine" for --this-machine); nothing when none is named.
    // Only meaningful once Answer() has let the program run.
    std::optional<QString> SourceName() const;

    // Prints the help, the version or what is wrong with the arguments, in the language
    // installed by then. Returns the status to end the program with; nothing when it runs.
    std::optional<int> Answer(QString& out, QString& err) const;

private:
    QStringList arguments_;
    SourceCheck check_;
    bool hasQtOptions_ = false;
    std::optional<QLocale> language_;
};

// Answers the command line with only Qt's core loaded: prints the help, the version or what is
// wrong, in the language asked for, and returns the status to end with. Nothing when the
// program is to start, or when Qt's own options are among the arguments: the GUI application
// takes those out first and the command line is answered again after it.
std::optional<int> AnswerBeforeTheWindowSystem(
    int argc, char** argv, const QString& translationsFolder, const SourceCheck& check);

} // namespace olv
