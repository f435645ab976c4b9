// The central handler that labelled handlers pass their exceptions to: it opens an
// error-report window for each one.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>

class QWidget;

namespace Module_Errors {

// Opens a new win_ReportError with the exception's message and returns true at once. False
// for an exception that is not a RuntimeException: the caller raises it again. When the
// window cannot be opened, a message box says "HandleException Error" and the exception
// counts as dealt with.
bool HandleException(const std::exception_ptr& error, const std::string& label);

} // namespace Module_Errors

namespace olv {

// Makes olv::HandleException (and so every olv::RunGuarded) report through
// Module_Errors::HandleException.
void InstallErrorReporting();

// Tests replace the report window; a factory that throws stands for a window that cannot be
// built. An empty factory restores win_ReportError.
using ReportWindowFactory = std::function<QWidget*(const QString& message)>;
void SetReportWindowFactoryForTests(ReportWindowFactory factory);

} // namespace olv
