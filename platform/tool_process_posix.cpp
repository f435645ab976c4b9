#include "tool_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace olv::platform {

ToolProcess StartToolWithSocket(const char* path, char* const* argv, bool searchPath, int errorFd)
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);

    // A program that ignores SIGPIPE must not hand that on to the tool.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    int rc = searchPath ? posix_spawnp(&started.pid, path, &actions, &attributes, argv, environ)
                        : posix_spawn(&started.pid, path, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (rc != 0) {
        close(ends[0]);
        started.pid = -1;
        started.error = rc;
        return started;
    }
    started.stream = ends[0];
    return started;
}

FILE* OpenToolStream(int fd)
{
    FILE* stream = fdopen(fd, "r+");
    if (!stream)
        close(fd);
    return stream;
}

ToolReaper::~ToolReaper()
{
    // Tools still running are left to the system; waiting here could hang the program's end.
    CollectEnded();
}

void ToolReaper::Adopt(pid_t pid)
{
    if (pid > 0)
        running_.push_back(pid);
}

void ToolReaper::CollectEnded()
{
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                       [](pid_t pid) {
                           int status = 0;
                           pid_t rc = waitpid(pid, &status, WNOHANG);
                           return rc == pid || (rc < 0 && errno == ECHILD);
                       }),
        running_.end());
}

int ToolReaper::WaitFor(pid_t pid)
{
    running_.erase(std::remove(running_.begin(), running_.end(), pid), running_.end());
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

} // namespace olv::platform
