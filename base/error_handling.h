// The central handling of exceptions caught at the edge of labelled handlers.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace olv {

// The one-line report for an exception caught under `label`: the prefix of the first class
// in the table that the exception belongs to, followed by the label; a failed allocation takes
// the OutOfMemoryException row. Nothing for any other exception that is not a RuntimeException.
std::optional<std::string> ErrorMessageFor(const std::exception_ptr& error, const std::string& label);

// The exception as the framework's classes name it: a failed allocation (std::bad_alloc and its
// kind) is an OutOfMemoryException; every other exception is itself.
std::exception_ptr AsFrameworkException(const std::exception_ptr& error);

// Reports `error`; true when it has been dealt with, false when the caller must raise it again.
using ExceptionHandler = std::function<bool(const std::exception_ptr& error, const std::string& label)>;

// The program installs its error-report window here. Without one, the message goes to
// standard error.
void InstallExceptionHandler(ExceptionHandler handler);

// Hands the installed handler the exception as AsFrameworkException names it.
bool HandleException(const std::exception_ptr& error, const std::string& label);

// Runs a labelled handler's body: an exception that escapes it is reported under the label
// and the handler ends quietly, or, when the report declines it, is raised again.
template <class Body> void RunGuarded(const std::string& label, Body&& body)
{
    try {
        body();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        if (!HandleException(error, label))
            std::rethrow_exception(error);
    }
}

} // namespace olv
