#include "error_reporting.h"

#include "base/error_handling.h"
#include "base/exceptions.h"
#include "message_box.h"
#include "to_front.h"
#include "tr.h"
#include "window_report_error.h"

namespace olv {
namespace {

constexpr LocalText kHandleExceptionError { "Module_Errors", "kHandleExceptionError",
    "HandleException Error" };

} // namespace

void InstallErrorReporting(platform::System& system)
{
    InstallExceptionHandler([&system](const std::exception_ptr& error, const std::string& label) {
        return Module_Errors::HandleException(
            error, label, [&system](const QString& message) { return new win_ReportError(message, system); });
    });
}

} // namespace olv

namespace Module_Errors {

bool HandleException(
    const std::exception_ptr& error, const std::string& label, const olv::ReportWindowFactory& newWindow)
{
    try {
        std::optional<std::string> message = olv::ErrorMessageFor(error, label);
        if (!message)
            return false;
        const QString text = QString::fromStdString(*message);
        QWidget* window = newWindow(text);
        if (!window)
            throw olv::NilObjectException("no report window");
        // Before the window the person works in, a sheet or a modal dialog included.
        olv::ShowAboveActiveWindow(*window);
        return true;
    } catch (...) {
        olv::ShowMessage(nullptr, olv::Tr(olv::kHandleExceptionError));
        return true;
    }
}

} // namespace Module_Errors
