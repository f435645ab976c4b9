#include "shell.h"

#include "spawn.h"
#include "tool_process.h"

#include "base/exceptions.h"
#include "base/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef OLV_COMMAND_TIME_LIMIT
#define OLV_COMMAND_TIME_LIMIT 10
#endif

namespace olv::platform {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_handlerMutex;
UnfinishedCommandHandler g_handler;

void Report(const std::string& commandLine, ShellEnd end)
{
    UnfinishedCommandHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_handler;
    }
    if (handler)
        handler(commandLine, end);
}

int MillisecondsUntil(Clock::time_point deadline, int atMost)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left + 1, 0, atMost));
}

// The shell and its pipe: what has to be undone, however the run ends.
class Child {
public:
    explicit Child(const std::string& commandLine)
    {
        int fds[2];
        if (!MakePipe(fds))
            throw ShellNotAvailableException("pipe");
        output_ = FileDescriptor(fds[0]);
        FileDescriptor input(fds[1]);

        // A group of its own, so that what the command starts can be killed with it.
        const char* argv[] = { "sh", "-c", commandLine.c_str(), nullptr };
        SpawnRequest request;
        request.path = "/bin/sh";
        request.argv = const_cast<char**>(argv);
        request.newGroup = true;
        request.inputFromNull = true;
        request.output = request.error = input.get();
        const Spawned spawned = Spawn(request);
        pid_ = spawned.pid;
        input.Close();
        if (spawned.error != 0) {
            output_.Close();
            pid_ = 0;
            throw ShellNotAvailableException("/bin/sh");
        }
    }

    ~Child()
    {
        output_.Close();
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            Reap(0);
        }
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    int Output() const { return output_.get(); }
    void CloseOutput() { output_.Close(); }

    // True once the shell has exited; with WNOHANG it does not wait.
    bool Reap(int options)
    {
        int status = 0;
        for (;;) {
            pid_t done = waitpid(pid_, &status, options);
            if (done == pid_ || (done < 0 && errno != EINTR)) {
                pid_ = 0;
                return true;
            }
            if (done == 0)
                return false;
        }
    }

private:
    FileDescriptor output_;
    pid_t pid_ = 0;
};

// Waits until `fd` is readable, the stop is requested or `deadline` passes, at most `atMost` ms.
// Nothing for a time-out, else which became readable.
enum class Woken { Nothing, Fd, Stop };
Woken Wait(int fd, const ShellStop* stop, Clock::time_point deadline, int atMost)
{
    pollfd fds[2];
    nfds_t count = 0;
    if (fd >= 0)
        fds[count++] = { fd, POLLIN, 0 };
    if (stop)
        fds[count++] = { stop->Descriptor(), POLLIN, 0 };
    int rc = poll(fds, count, MillisecondsUntil(deadline, atMost));
    if (rc < 0 && errno != EINTR)
        throw ShellNotAvailableException("poll");
    if (rc <= 0)
        return Woken::Nothing;
    if (stop && fds[count - 1].revents)
        return Woken::Stop;
    return Woken::Fd;
}

ShellEnd Collect(Child& child, std::string& output, const ShellBounds& bounds, const ShellStop* stop)
{
    const Clock::time_point deadline = Clock::now() + bounds.time;
    char buffer[65536];
    for (;;) {
        if (stop && stop->Requested())
            return ShellEnd::Stopped;
        if (Clock::now() >= deadline)
            return ShellEnd::TimedOut;
        Woken woken = Wait(child.Output(), stop, deadline, 1000);
        if (woken == Woken::Stop)
            return ShellEnd::Stopped;
        if (woken == Woken::Nothing)
            continue;
        ssize_t n = read(child.Output(), buffer, sizeof buffer);
        if (n > 0) {
            if (output.size() + static_cast<size_t>(n) > bounds.output)
                return ShellEnd::TooMuchOutput;
            output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    child.CloseOutput();
    // The output is closed; the shell itself usually ends a moment later, but need not.
    for (int step = 1;; step = std::min(step * 2, 20)) {
        if (child.Reap(WNOHANG))
            return ShellEnd::Finished;
        if (stop && stop->Requested())
            return ShellEnd::Stopped;
        if (Clock::now() >= deadline)
            return ShellEnd::TimedOut;
        if (Wait(-1, stop, deadline, step) == Woken::Stop)
            return ShellEnd::Stopped;
    }
}

} // namespace

std::chrono::milliseconds CommandTimeLimit()
{
    return std::chrono::seconds(OLV_COMMAND_TIME_LIMIT);
}

ShellStop::ShellStop()
{
    if (MakePipe(fds_))
        fcntl(fds_[1], F_SETFL, O_NONBLOCK);
    else
        fds_[0] = fds_[1] = -1;
}

ShellStop::~ShellStop()
{
    if (fds_[0] >= 0) {
        close(fds_[0]);
        close(fds_[1]);
    }
}

void ShellStop::Request()
{
    requested_ = true;
    // One byte keeps the reading end readable for good; a full pipe is requested already.
    char byte = 1;
    while (fds_[1] >= 0 && write(fds_[1], &byte, 1) < 0 && errno == EINTR) { }
}

bool ShellStop::Requested() const
{
    return requested_;
}

ShellResult RunShellWithin(const std::string& commandLine, const ShellBounds& bounds, const ShellStop* stop)
{
    ShellResult result;
    {
        Child child(commandLine);
        result.end = Collect(child, result.output, bounds, stop);
    }
    if (result.end != ShellEnd::Finished) {
        result.output.clear();
        result.output.shrink_to_fit();
        if (result.end != ShellEnd::Stopped)
            Report(commandLine, result.end);
    }
    return result;
}

std::string RunShell(const std::string& commandLine)
{
    return RunShellWithin(commandLine).output;
}

void SetUnfinishedCommandHandler(UnfinishedCommandHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_handler = std::move(handler);
}

std::string ShellQuote(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

} // namespace olv::platform
