#include "tool_process.h"

#include "spawn.h"

#include "base/file_descriptor.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace olv::platform {

bool MakePipe(int fds[2])
{
#ifdef __linux__
    return pipe2(fds, O_CLOEXEC) == 0;
#else
    if (pipe(fds) != 0)
        return false;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

ToolProcess StartToolWithSocket(const char* path, char* const* argv, int errorFd)
{
    ToolProcess started;
    int ends[2];
#ifdef SOCK_CLOEXEC
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
#else
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
#endif
        started.error = errno;
        return started;
    }
#ifndef SOCK_CLOEXEC
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
#endif
    FileDescriptor ours(ends[0]);
    FileDescriptor theirs(ends[1]);

    // A group of its own, so that whatever it leaves running can be ended with it; a program that
    // ignores SIGPIPE must not hand that on to the tool.
    SpawnRequest request;
    request.path = path;
    request.argv = argv;
    request.newGroup = true;
    request.input = request.output = theirs.get();
    request.error = errorFd;
    const Spawned spawned = Spawn(request);
    theirs.Close();
    if (spawned.error != 0) {
        started.error = spawned.error;
        return started;
    }
    started.pid = spawned.pid;
    started.stream = ours.Release();
    return started;
}

FILE* OpenToolStream(int fd)
{
    FILE* stream = fdopen(fd, "r+");
    if (!stream)
        close(fd);
    return stream;
}

struct ToolGroup::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    int status = -1;
    bool ending = false;
    bool collected = false;
};

ToolGroup::ToolGroup(pid_t leader)
    : leader_(leader)
    , state_(std::make_shared<State>())
{
    // The watcher owns the leader's collection, after the group has been ended; it may outlive
    // this object.
    std::thread([leader, state = state_] {
        siginfo_t info {};
        while (waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) { }
        std::unique_lock<std::mutex> lock(state->mutex);
        state->ended = true;
        state->status = info.si_code == CLD_EXITED ? W_EXITCODE(info.si_status, 0) : info.si_status;
        state->changed.notify_all();
        state->changed.wait(lock, [&] { return state->ending; });
        // The leader is not collected yet, so its group's id is still ours.
        kill(-leader, SIGKILL);
        int status = 0;
        while (waitpid(leader, &status, 0) < 0 && errno == EINTR) { }
        state->collected = true;
        state->changed.notify_all();
    }).detach();
}

ToolGroup::~ToolGroup()
{
    End();
}

bool ToolGroup::Ended() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->ended;
}

int ToolGroup::WaitFor(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->changed.wait_for(lock, limit, [&] { return state_->ended; });
    return state_->ended ? state_->status : -1;
}

void ToolGroup::End()
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->ending)
        return;
    state_->ending = true;
    state_->changed.notify_all();
    if (state_->ended)
        return; // the watcher kills what is left, then collects the leader
    kill(-leader_, SIGTERM);
    std::thread([leader = leader_, state = state_] {
        std::unique_lock<std::mutex> lock(state->mutex);
        if (!state->changed.wait_for(lock, kToolGroupGrace, [&] { return state->ended; }))
            kill(-leader, SIGKILL);
    }).detach();
}

bool ToolGroup::WaitGone(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->collected; });
}

} // namespace olv::platform
