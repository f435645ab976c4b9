#include "error_reporting.h"

#include "base/error_handling.h"
#include "base/exceptions.h"
#include "message_box.h"
#include "report_error_window.h"
#include "tr.h"

#include <utility>

namespace olv {
namespace {

constexpr LocalText kHandleExceptionError { "Module_Errors", "kHandleExceptionError",
    "HandleException Error" };

ReportWindowFactory& Factory()
{
    static ReportWindowFactory factory;
    return factory;
}

} // namespace

void InstallErrorReporting()
{
    InstallExceptionHandler(Module_Errors::HandleException);
}

void SetReportWindowFactoryForTests(ReportWindowFactory factory)
{
    Factory() = std::move(factory);
}

} // namespace olv

namespace Module_Errors {

bool HandleException(const std::exception_ptr& error, const std::string& label)
{
    try {
        std::optional<std::string> message = olv::ErrorMessageFor(error, label);
        if (!message)
            return false;
        const QString text = QString::fromStdString(*message);
        QWidget* window = olv::Factory() ? olv::Factory()(text) : new win_ReportError(text);
        if (!window)
            throw olv::NilObjectException("no report window");
        window->show();
        window->raise();
        return true;
    } catch (...) {
        olv::ShowMessage(nullptr, olv::Tr(olv::kHandleExceptionError));
        return true;
    }
}

} // namespace Module_Errors
