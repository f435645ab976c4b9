// Every process the platform layer starts begins as a fresh one, whatever the starting thread
// blocks or ignores, and gets the descriptors and group it was asked for.
#include "base/file_descriptor.h"
#include "platform/spawn.h"
#include "platform/tool_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace olv::platform {
namespace {

// What the child printed, once it has ended.
std::string RunAndRead(SpawnRequest request, const char* script, pid_t* group = nullptr)
{
    int ends[2];
    EXPECT_TRUE(MakePipe(ends));
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    const char* argv[] = { "sh", "-c", script, nullptr };
    request.argv = const_cast<char**>(argv);
    request.output = writeEnd.get();
    const Spawned spawned = Spawn(request);
    writeEnd.Close();
    EXPECT_EQ(spawned.error, 0);
    if (spawned.error != 0)
        return {};
    if (group)
        *group = spawned.pid;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(readEnd.get(), buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    int status = 0;
    while (waitpid(spawned.pid, &status, 0) < 0 && errno == EINTR) { }
    return text;
}

// The starting thread ignores SIGPIPE and SIGINT and blocks SIGTERM, as a program may.
class Spawning : public ::testing::Test {
protected:
    void SetUp() override
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &oldMask_), 0);
        oldPipe_ = signal(SIGPIPE, SIG_IGN);
        oldInterrupt_ = signal(SIGINT, SIG_IGN);
    }
    void TearDown() override
    {
        signal(SIGINT, oldInterrupt_);
        signal(SIGPIPE, oldPipe_);
        pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    }

private:
    sigset_t oldMask_ {};
    void (*oldPipe_)(int) = nullptr;
    void (*oldInterrupt_)(int) = nullptr;
};

// The signal masks of /proc/PID/status ("SigBlk:\t0000000000000000\n...") as numbers.
unsigned long long Mask(const std::string& status, const std::string& name)
{
    const size_t at = status.find(name + ":\t");
    return at == std::string::npos ? ~0ULL
                                   : std::stoull(status.substr(at + name.size() + 2, 16), nullptr, 16);
}

TEST_F(Spawning, TheChildHasNoSignalBlockedOrIgnored)
{
    // glibc keeps its two internal signals (32 and 33) ignored in a child of a threaded process;
    // no program can ask for them.
    constexpr unsigned long long kInternal = 3ULL << 31;
    for (bool lookUp : { false, true }) {
        SpawnRequest request;
        request.path = lookUp ? "sh" : "/bin/sh";
        request.lookUp = lookUp;
        const std::string status = RunAndRead(request, "cat /proc/self/status");
        EXPECT_EQ(Mask(status, "SigBlk"), 0u) << (lookUp ? "looked up on PATH" : "by its path");
        EXPECT_EQ(Mask(status, "SigIgn") & ~kInternal, 0u) << (lookUp ? "looked up on PATH" : "by its path");
    }
}

TEST_F(Spawning, AskedForItLeadsAGroupOfItsOwn)
{
    SpawnRequest request;
    request.path = "/bin/sh";
    request.newGroup = true;
    pid_t pid = 0;
    const std::string said = RunAndRead(request, "ps -o pgid= -p $$", &pid);
    EXPECT_EQ(std::stoi(said), pid);
    request.newGroup = false;
    EXPECT_EQ(std::stoi(RunAndRead(request, "ps -o pgid= -p $$")), getpgrp());
}

TEST_F(Spawning, StandardInputFromNothingAndErrorWhereAsked)
{
    SpawnRequest request;
    request.path = "/bin/sh";
    request.inputFromNull = true;
    EXPECT_EQ(RunAndRead(request, "cat; echo end"), "end\n");
    int ends[2];
    ASSERT_TRUE(MakePipe(ends));
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    request.error = writeEnd.get();
    EXPECT_EQ(RunAndRead(request, "echo out; echo err >&2"), "out\n");
    writeEnd.Close();
    char buffer[16] = {};
    EXPECT_EQ(read(readEnd.get(), buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "err\n");
}

TEST_F(Spawning, AProgramThatCannotStartSaysWhy)
{
    const char* argv[] = { "missing", nullptr };
    for (bool lookUp : { false, true }) {
        SpawnRequest request;
        request.path = lookUp ? "olv-no-such-program" : "/nonexistent/olv-no-such-program";
        request.lookUp = lookUp;
        request.argv = const_cast<char**>(argv);
        const Spawned spawned = Spawn(request);
        EXPECT_EQ(spawned.pid, -1);
        EXPECT_EQ(spawned.error, ENOENT);
    }
}

} // namespace
} // namespace olv::platform
