// An exception that no handler takes reaches the application object at the event loop: a
// message box names its class and the program ends with status 1.
#include "app/framework_application.h"
#include "base/exceptions.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace olv {
namespace {

struct Outcome {
    QString output;
    int status;
};

Outcome RunChild(const QString& kind)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(UNCAUGHT_EXCEPTION_CHILD), { kind });
    EXPECT_TRUE(child.waitForFinished(60000));
    return { QString::fromUtf8(child.readAllStandardOutput()), child.exitCode() };
}

TEST(UncaughtException, AMessageBoxNamesTheClassAndTheProgramEndsWithStatusOne)
{
    const struct {
        const char* kind;
        const char* className;
    } rows[] = {
        { "nil", "NilObjectException" },
        { "derived", "RegExSearchPatternException" },
        { "foreign", "std::logic_error" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        Outcome outcome = RunChild(row.kind);
        EXPECT_EQ(outcome.output,
            QStringLiteral(
                "An exception of class %1 was not handled. The application must shut down.\nexit 1\n")
                .arg(row.className));
        EXPECT_EQ(outcome.status, 1);
    }
}

TEST(ExceptionClassName, OwnClassesByTheirNameOthersByTheirType)
{
    EXPECT_EQ(ExceptionClassName(std::make_exception_ptr(IOException())), "IOException");
    EXPECT_EQ(ExceptionClassName(std::make_exception_ptr(std::out_of_range("x"))), "std::out_of_range");
    EXPECT_EQ(ExceptionClassName(std::make_exception_ptr(42)), "int");
    EXPECT_EQ(ExceptionClassName(std::make_exception_ptr(std::bad_alloc())), "OutOfMemoryException");
}

} // namespace
} // namespace olv
