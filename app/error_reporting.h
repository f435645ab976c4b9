// The central handler that labelled handlers pass their exceptions to: it opens an
// error-report window for each one.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>

class QWidget;

namespace olv {

namespace platform {
class System;
}

// Makes a report window for a message; throws when the window cannot be built.
using ReportWindowFactory = std::function<QWidget*(const QString& message)>;

// Makes olv::HandleException (and so every olv::RunGuarded) report through
// Module_Errors::HandleException, in win_ReportError windows that mail through `system`.
void InstallErrorReporting(platform::System& system);

} // namespace olv

namespace Module_Errors {

// Opens a new report window from `newWindow` with the exception's message and returns true at
// once. False for an exception that is not a RuntimeException: the caller raises it again. When
// the window cannot be opened, a message box says "HandleException Error" and the exception
// counts as dealt with.
bool HandleException(
    const std::exception_ptr& error, const std::string& label, const olv::ReportWindowFactory& newWindow);

} // namespace Module_Errors
