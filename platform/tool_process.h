// Starting a tool whose standard input and output are one end of a socket pair, in a process
// group of its own, and following it to its end. Shared by the privilege brokers that run tools
// on this system.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/types.h>

namespace olv::platform {

struct ToolProcess {
    pid_t pid = -1; // also its process group's id
    int stream = -1; // our end of the socket pair; -1 when the start failed
    int error = 0; // errno of the failed start
};

// Starts `path` (an absolute path, never looked up on PATH) with `argv` (null-terminated), as the
// leader of a new process group. Standard error is `errorFd`, or the caller's when it is -1;
// SIGPIPE is back to its default in the child.
ToolProcess StartToolWithSocket(const char* path, char* const* argv, int errorFd = -1);

// A pipe whose ends both close on exec, at once where the system can: another thread may be
// starting a process at this moment, and it must not inherit them.
bool MakePipe(int fds[2]);

// A read/write stream on `fd`; the descriptor is closed when it cannot be made.
FILE* OpenToolStream(int fd);

// A started tool's process group. A thread of its own notices the leader's end at once; the
// leader is collected only once the group has been ended, so the group's id cannot be given to
// another process while it may still be signalled.
class ToolGroup {
public:
    explicit ToolGroup(pid_t leader);
    ~ToolGroup(); // Ends the group, without waiting.
    ToolGroup(const ToolGroup&) = delete;
    ToolGroup& operator=(const ToolGroup&) = delete;

    pid_t Leader() const { return leader_; }
    bool Ended() const;
    // Waits up to `limit` for the leader's end; the raw wait status, or -1 when it has not ended.
    int WaitFor(std::chrono::milliseconds limit);

    // Ends what is left of the group, without waiting: at once (SIGKILL) when the leader has
    // ended (a child it left behind), else SIGTERM now and SIGKILL after a grace.
    void End();
    // Waits up to `limit` until the group has been ended and its leader collected.
    bool WaitGone(std::chrono::milliseconds limit);

private:
    struct State;
    pid_t leader_;
    std::shared_ptr<State> state_;
};

// How long a group that was told to end (SIGTERM) has before it is killed.
inline constexpr std::chrono::milliseconds kToolGroupGrace { 3000 };

} // namespace olv::platform
