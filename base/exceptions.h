// The program's exception classes: one hierarchy rooted in RuntimeException, used by the
// property-list library, the probes and the application's central error handler alike.
#pragma once

#include <exception>
#include <string>

namespace olv {

class RuntimeException : public std::exception {
public:
    RuntimeException() = default;
    explicit RuntimeException(std::string message)
        : message_(std::move(message))
    {
    }

    // The class name as the error report shows it.
    virtual const char* ClassName() const noexcept { return "RuntimeException"; }
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.empty() ? ClassName() : message_.c_str(); }

private:
    std::string message_;
};

#define OLV_DECLARE_EXCEPTION(Name, Base)                                                                    \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        const char* ClassName() const noexcept override { return #Name; }                                    \
    };

OLV_DECLARE_EXCEPTION(FunctionNotFoundException, RuntimeException)
OLV_DECLARE_EXCEPTION(IllegalCastException, RuntimeException)
OLV_DECLARE_EXCEPTION(IllegalLockingException, RuntimeException)
OLV_DECLARE_EXCEPTION(InvalidParentException, RuntimeException)
OLV_DECLARE_EXCEPTION(IOException, RuntimeException)
OLV_DECLARE_EXCEPTION(KeyChainException, RuntimeException)
OLV_DECLARE_EXCEPTION(KeyNotFoundException, RuntimeException)
OLV_DECLARE_EXCEPTION(NilObjectException, RuntimeException)
OLV_DECLARE_EXCEPTION(NoOpenTransportException, RuntimeException)
OLV_DECLARE_EXCEPTION(OLEException, RuntimeException)
OLV_DECLARE_EXCEPTION(OutOfBoundsException, RuntimeException)
OLV_DECLARE_EXCEPTION(OutOfMemoryException, RuntimeException)
OLV_DECLARE_EXCEPTION(RbScriptException, RuntimeException)
OLV_DECLARE_EXCEPTION(RbScriptAlreadyRunningException, RbScriptException)
OLV_DECLARE_EXCEPTION(RegExException, RuntimeException)
OLV_DECLARE_EXCEPTION(RegExSearchPatternException, RegExException)
OLV_DECLARE_EXCEPTION(RegistryAccessErrorException, RuntimeException)
OLV_DECLARE_EXCEPTION(ServiceNotAvailableException, RuntimeException)
OLV_DECLARE_EXCEPTION(ShellNotAvailableException, RuntimeException)
OLV_DECLARE_EXCEPTION(ShellNotRunningException, RuntimeException)
OLV_DECLARE_EXCEPTION(SpotlightException, RuntimeException)
OLV_DECLARE_EXCEPTION(StackOverflowException, RuntimeException)
OLV_DECLARE_EXCEPTION(ThreadAlreadyRunningException, RuntimeException)
OLV_DECLARE_EXCEPTION(TypeMismatchException, RuntimeException)
OLV_DECLARE_EXCEPTION(UnsupportedFormatException, RuntimeException)

#undef OLV_DECLARE_EXCEPTION

} // namespace olv
