// The application object of the framework: Qt's, plus the framework's last line of defence
// for exceptions that no handler took.
#pragma once

#include <QApplication>

#include <exception>
#include <string>

namespace olv {

class FrameworkApplication : public QApplication {
    Q_OBJECT
public:
    FrameworkApplication(int& argc, char** argv);

    // Delivers events; an exception that escapes a handler is shown in a message box naming
    // its class, and the application quits with status 1.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Gives the application object the program's name, version and desktop entry.
void NameApplication();

// The class of an exception as the message shows it: RuntimeException's own name for the
// program's exceptions, the C++ type for any other.
std::string ExceptionClassName(const std::exception_ptr& error);

// The message box and the quitting; FrameworkApplication calls it, tests may too.
void ReportUncaughtException(const std::exception_ptr& error);

} // namespace olv
