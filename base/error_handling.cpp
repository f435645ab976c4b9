#include "error_handling.h"

#include "exceptions.h"

#include <iostream>
#include <new>
#include <utility>

namespace olv {
namespace {

struct PrefixRow {
    bool (*matches)(const RuntimeException&);
    const char* prefix;
};

template <class T> bool Is(const RuntimeException& e)
{
    return dynamic_cast<const T*>(&e) != nullptr;
}

// Derived classes stand before their bases; RuntimeException matches everything and is last.
const PrefixRow kPrefixTable[] = {
    { Is<FunctionNotFoundException>, "FunctionNotFoundException in " },
    { Is<IllegalCastException>, "IllegalCastException in " },
    { Is<IllegalLockingException>, "IllegalLockingException in " },
    { Is<InvalidParentException>, "Unhandled InvalidParentException error in " },
    { Is<KeyChainException>, "KeyChainException in " },
    { Is<KeyNotFoundException>, "KeyNotFoundException in " },
    { Is<NilObjectException>, "NilObjectException in " },
    { Is<NoOpenTransportException>, "Unhandled NoOpenTransportException error in" },
    { Is<OLEException>, "Unhandled OLEException error in " },
    { Is<OutOfBoundsException>, "OutOfBoundsException in " },
    { Is<OutOfMemoryException>, "OutOfMemoryException in " },
    { Is<RbScriptAlreadyRunningException>, "Unhandled RbScriptAlreadyRunningException error in" },
    { Is<RbScriptException>, "Unhandled RbScriptException error in " },
    { Is<RegExSearchPatternException>, "RegExSearchPatternException in " },
    { Is<RegExException>, "RegExException in " },
    { Is<RegistryAccessErrorException>, "Unhandled RegistryAccessErrorException error in " },
    { Is<ServiceNotAvailableException>, "Unhandled ServiceNotAvailableException error in " },
    { Is<ShellNotAvailableException>, "ShellNotAvailableException in " },
    { Is<ShellNotRunningException>, "ShellNotRunningException in " },
    { Is<SpotlightException>, "SpotlightException in " },
    { Is<StackOverflowException>, "StackOverflowException in " },
    { Is<ThreadAlreadyRunningException>, "ThreadAlreadyRunningException in " },
    { Is<TypeMismatchException>, "TypeMismatchException in " },
    { Is<UnsupportedFormatException>, "UnsupportedFormatException in " },
    { [](const RuntimeException&) { return true; }, "Unhandled RuntimeException error in " },
};

bool ReportOnStandardError(const std::exception_ptr& error, const std::string& label)
{
    std::optional<std::string> message = ErrorMessageFor(error, label);
    if (!message)
        return false;
    std::cerr << *message << '\n';
    return true;
}

ExceptionHandler& InstalledHandler()
{
    static ExceptionHandler handler = ReportOnStandardError;
    return handler;
}

} // namespace

std::optional<std::string> ErrorMessageFor(const std::exception_ptr& error, const std::string& label)
{
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeException& e) {
        for (const PrefixRow& row : kPrefixTable) {
            if (row.matches(e))
                return row.prefix + label;
        }
    } catch (const std::bad_alloc&) {
        return "OutOfMemoryException in " + label;
    } catch (...) {
    }
    return std::nullopt;
}

std::exception_ptr AsFrameworkException(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        try {
            return std::make_exception_ptr(OutOfMemoryException());
        } catch (...) {
            // No memory even for that: the allocation failure itself is reported, by the same row.
        }
    } catch (...) {
    }
    return error;
}

void InstallExceptionHandler(ExceptionHandler handler)
{
    InstalledHandler() = handler ? std::move(handler) : ExceptionHandler(ReportOnStandardError);
}

bool HandleException(const std::exception_ptr& error, const std::string& label)
{
    return InstalledHandler()(AsFrameworkException(error), label);
}

} // namespace olv
