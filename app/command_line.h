// The program's command line: --help, --version and --lang CODE for a language other than the
// system's. Read twice: first for the language, then, with the translations of that language
// installed, to answer --help in it. Answered before any window system is needed, so that
// --help works without a display.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace olv {

class CommandLine {
public:
    // `arguments` as QCoreApplication::arguments() gives them, the program's path first.
    explicit CommandLine(QStringList arguments);

    // Whether every argument is one of the program's options. Qt's own (-platform, -style ...)
    // are known only once the GUI application has taken them out.
    bool Understood() const { return understood_; }

    // The language --lang names, else the system's.
    QLocale Locale() const;

    // Prints the help, the version or what is wrong with the arguments, in the language
    // installed by then. Returns the status to end the program with; nothing when it runs.
    std::optional<int> Answer(QString& out, QString& err) const;

private:
    QStringList arguments_;
    bool understood_ = false;
    std::optional<QLocale> language_;
};

// Answers the command line with only Qt's core loaded: prints the help, the version or what is
// wrong, in the language asked for, and returns the status to end with. Nothing when the
// program is to start, or when arguments it does not know may be Qt's: the GUI application
// reads those first and the command line is answered again after it.
std::optional<int> AnswerBeforeTheWindowSystem(int argc, char** argv);

} // namespace olv
