#include "platform/gestalt.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace olv::platform {
namespace {

namespace fs = std::filesystem;

// Puts a folder with a `sw_vers` of our making (or none) alone on PATH for one case.
class FakeSwVers {
public:
    explicit FakeSwVers(const std::string* script)
    {
        if (script) {
            fs::path tool = folder_ / "sw_vers";
            std::ofstream(tool) << "#!/bin/sh\n" << *script;
            fs::permissions(tool, fs::perms::owner_all);
        }
    }

private:
    test::TempFolder folder_;
    test::ScopedVariable path_ { "PATH", folder_.path().string() };
};

TEST(Gestalt, AnswersFromSwVersProductVersion)
{
    struct Case {
        std::string script;
        std::optional<int32_t> sysv, sys1, sys2, sys3;
    } cases[] = {
        { "[ \"$1\" = -productVersion ] && echo 10.5.8\n", 0x1058, 10, 5, 8 },
        { "[ \"$1\" = -productVersion ] && echo 10.6\n", 0x1060, 10, 6, 0 },
        { "[ \"$1\" = -productVersion ] && echo 10.6.8\n", 0x1068, 10, 6, 8 },
        { "[ \"$1\" = -productVersion ] && echo 10.10.5\n", 0x1095, 10, 10, 5 },
        { "printf '10.7.5'\n", 0x1075, 10, 7, 5 },
        { "echo\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { "echo 'Mac OS X'\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { "echo 10\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        FakeSwVers tool(&c.script);
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Gestalt("sysv"), c.sysv);
        EXPECT_EQ(Gestalt("sys1"), c.sys1);
        EXPECT_EQ(Gestalt("sys2"), c.sys2);
        EXPECT_EQ(Gestalt("sys3"), c.sys3);
        EXPECT_EQ(Gestalt("cput"), std::nullopt);
    }
}

TEST(Gestalt, FailsWithoutTheTool)
{
    FakeSwVers none(nullptr);
    EXPECT_EQ(Gestalt("sysv"), std::nullopt);
    EXPECT_EQ(Gestalt("sys1"), std::nullopt);
}

TEST(Gestalt, FailsWithoutAShellInsteadOfThrowing)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers check memory through a pipe, which this case takes away";
#endif
    std::string script = "echo 10.6.8\n";
    FakeSwVers tool(&script);
    ASSERT_EQ(Gestalt("sysv"), 0x1068);
    // No descriptors left for the shell's pipe: the shell cannot start.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none { 3, saved.rlim_max };
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    std::optional<int32_t> answer;
    bool threw = false;
    try {
        answer = Gestalt("sysv");
    } catch (...) {
        threw = true;
    }
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(threw);
    EXPECT_EQ(answer, std::nullopt);
}

} // namespace
} // namespace olv::platform
