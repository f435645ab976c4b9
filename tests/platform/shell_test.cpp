#include "platform/shell.h"

#include <gtest/gtest.h>

namespace olv::platform {
namespace {

TEST(RunShell, ReturnsTheWholeOutputOfAPipeline)
{
    EXPECT_EQ(RunShell("printf 'a\\nb\\n' | grep b"), "b\n");
    EXPECT_EQ(RunShell("echo out; echo err >&2; exit 3"), "out\nerr\n");
    EXPECT_EQ(RunShell("true"), "");
}

TEST(ShellQuote, AnyTextStaysOneWordAndRunsNothing)
{
    for (const char* text : {"plain", "with blank", "it's", "$(touch /tmp/x)", "a;b", "-n", "", "\"q\"\n"}) {
        EXPECT_EQ(RunShell("printf '%s' " + ShellQuote(text)), text) << text;
    }
}

} // namespace
} // namespace olv::platform
