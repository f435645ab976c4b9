#include "framework_application.h"

#include "base/error_handling.h"
#include "base/exceptions.h"
#include "lifecycle.h"
#include "message_box.h"
#include "tr.h"

#if defined(__GNUG__)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#endif

namespace olv {
namespace {

constexpr LocalText kUncaughtException { "App", "kUncaughtException",
    "An exception of class %1 was not handled. The application must shut down." };

bool g_reporting = false;

} // namespace

void NameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Olvander"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OLV_VERSION));
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(OLV_APP_ID));
}

FrameworkApplication::FrameworkApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    NameApplication();
}

bool FrameworkApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportUncaughtException(std::current_exception());
        return false;
    }
}

std::string ExceptionClassName(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(AsFrameworkException(error));
    } catch (const RuntimeException& e) {
        return e.ClassName();
    } catch (...) {
#if defined(__GNUG__)
        if (const std::type_info* type = abi::__cxa_current_exception_type()) {
            int status = 0;
            std::unique_ptr<char, void (*)(void*)> name(
                abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
            return status == 0 && name ? std::string(name.get()) : std::string(type->name());
        }
#endif
    }
    return "unknown";
}

void ReportUncaughtException(const std::exception_ptr& error)
{
    // One report ends the run; whatever else fails while its box is up changes nothing.
    if (g_reporting)
        return;
    g_reporting = true;
    SetQuitting(true);
    ShowMessage(QApplication::activeWindow(),
        Tr(kUncaughtException).arg(QString::fromStdString(ExceptionClassName(error))));
    Quit(1);
    g_reporting = false;
}

} // namespace olv
