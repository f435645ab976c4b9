// Starting a tool whose standard input and output are one end of a socket pair, and collecting
// the exit of such tools later. Shared by the privilege brokers that run tools on this system.
#pragma once

#include <cstdio>
#include <sys/types.h>
#include <vector>

namespace olv::platform {

struct ToolProcess {
    pid_t pid = -1;
    int stream = -1; // our end of the socket pair; -1 when the start failed
    int error = 0; // errno of the failed start
};

// Starts `path` with `argv` (null-terminated), looked up on PATH when `searchPath` is set.
// Standard error is `errorFd`, or the caller's when it is -1; SIGPIPE is back to its default
// in the child.
ToolProcess StartToolWithSocket(const char* path, char* const* argv, bool searchPath, int errorFd = -1);

// A read/write stream on `fd`; the descriptor is closed when it cannot be made.
FILE* OpenToolStream(int fd);

// Remembers started tools and collects their exit once they have ended, never waiting.
class ToolReaper {
public:
    ToolReaper() = default;
    ToolReaper(const ToolReaper&) = delete;
    ToolReaper& operator=(const ToolReaper&) = delete;
    ~ToolReaper();

    void Adopt(pid_t pid);
    void CollectEnded();
    // Waits for `pid`, which must be ending (its output is closed); the raw wait status.
    int WaitFor(pid_t pid);

private:
    std::vector<pid_t> running_;
};

} // namespace olv::platform
