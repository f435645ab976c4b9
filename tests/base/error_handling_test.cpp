#include "base/error_handling.h"
#include "base/exceptions.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace olv {
namespace {

template <class E> std::exception_ptr Make()
{
    return std::make_exception_ptr(E());
}

struct Row {
    std::exception_ptr error;
    const char* expected;
};

TEST(ErrorMessageFor, EveryRowOfTheTableInItsOrder)
{
    const std::string label = "Window_Main.Determine_EFI";
    const Row rows[] = {
        { Make<FunctionNotFoundException>(), "FunctionNotFoundException in " },
        { Make<IllegalCastException>(), "IllegalCastException in " },
        { Make<IllegalLockingException>(), "IllegalLockingException in " },
        { Make<InvalidParentException>(), "Unhandled InvalidParentException error in " },
        { Make<KeyChainException>(), "KeyChainException in " },
        { Make<KeyNotFoundException>(), "KeyNotFoundException in " },
        { Make<NilObjectException>(), "NilObjectException in " },
        { Make<NoOpenTransportException>(), "Unhandled NoOpenTransportException error in" },
        { Make<OLEException>(), "Unhandled OLEException error in " },
        { Make<OutOfBoundsException>(), "OutOfBoundsException in " },
        { Make<OutOfMemoryException>(), "OutOfMemoryException in " },
        { Make<RbScriptAlreadyRunningException>(), "Unhandled RbScriptAlreadyRunningException error in" },
        { Make<RbScriptException>(), "Unhandled RbScriptException error in " },
        { Make<RegExSearchPatternException>(), "RegExSearchPatternException in " },
        { Make<RegExException>(), "RegExException in " },
        { Make<RegistryAccessErrorException>(), "Unhandled RegistryAccessErrorException error in " },
        { Make<ServiceNotAvailableException>(), "Unhandled ServiceNotAvailableException error in " },
        { Make<ShellNotAvailableException>(), "ShellNotAvailableException in " },
        { Make<ShellNotRunningException>(), "ShellNotRunningException in " },
        { Make<SpotlightException>(), "SpotlightException in " },
        { Make<StackOverflowException>(), "StackOverflowException in " },
        { Make<ThreadAlreadyRunningException>(), "ThreadAlreadyRunningException in " },
        { Make<TypeMismatchException>(), "TypeMismatchException in " },
        { Make<UnsupportedFormatException>(), "UnsupportedFormatException in " },
        { Make<RuntimeException>(), "Unhandled RuntimeException error in " },
        // A class without a row of its own falls through to its base.
        { Make<IOException>(), "Unhandled RuntimeException error in " },
        // A failed allocation is the framework's OutOfMemoryException.
        { Make<std::bad_alloc>(), "OutOfMemoryException in " },
        { Make<std::bad_array_new_length>(), "OutOfMemoryException in " },
    };
    for (const Row& row : rows)
        EXPECT_EQ(ErrorMessageFor(row.error, label), std::string(row.expected) + label);
}

TEST(ErrorMessageFor, PrefixesWithoutFinalSpaceRunIntoTheLabel)
{
    EXPECT_EQ(ErrorMessageFor(Make<NoOpenTransportException>(), "App.Open"),
        "Unhandled NoOpenTransportException error inApp.Open");
}

TEST(ErrorMessageFor, ForeignExceptionsHaveNoMessage)
{
    EXPECT_FALSE(ErrorMessageFor(std::make_exception_ptr(std::runtime_error("x")), "L"));
    EXPECT_FALSE(ErrorMessageFor(std::make_exception_ptr(42), "L"));
}

TEST(RunGuarded, ReportsAndEndsQuietlyOrRaisesAgain)
{
    std::vector<std::string> reported;
    InstallExceptionHandler([&](const std::exception_ptr& e, const std::string& label) {
        auto message = ErrorMessageFor(e, label);
        if (message)
            reported.push_back(*message);
        return message.has_value();
    });
    bool after = false;
    RunGuarded("Window_Main.Open", [&] {
        throw NilObjectException();
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "NilObjectException in Window_Main.Open");

    EXPECT_THROW(RunGuarded("X", [] { throw std::logic_error("not ours"); }), std::logic_error);
    InstallExceptionHandler(nullptr);
}

// An allocation that fails in a labelled handler reaches the installed handler as an
// OutOfMemoryException, which an is-a test recognises, and the handler ends quietly.
TEST(RunGuarded, AFailedAllocationReachesTheHandlerAsOutOfMemoryException)
{
    std::vector<std::string> seen;
    InstallExceptionHandler([&](const std::exception_ptr& e, const std::string& label) {
        try {
            std::rethrow_exception(e);
        } catch (const OutOfMemoryException& oom) {
            seen.push_back(std::string(oom.ClassName()) + " " + ErrorMessageFor(e, label).value_or(""));
        } catch (...) {
            seen.push_back("something else");
        }
        return true;
    });
    EXPECT_NO_THROW(RunGuarded("Window_Main.Determine_Processor", [] { throw std::bad_alloc(); }));
    std::vector<std::string> expected
        = { "OutOfMemoryException OutOfMemoryException in Window_Main.Determine_Processor" };
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer ends the process on such a request instead of failing it.
    EXPECT_NO_THROW(RunGuarded("RB_Choose.Action", [] {
        volatile size_t huge = static_cast<size_t>(-1) / 4; // more than any machine has
        std::vector<char> bytes;
        bytes.reserve(huge);
    }));
    expected.push_back("OutOfMemoryException OutOfMemoryException in RB_Choose.Action");
#endif
    InstallExceptionHandler(nullptr);
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace olv
