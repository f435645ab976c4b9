// The synchronous shell: one command line through /bin/sh, waited for, its output as one text.
// Every command is bounded: a tool that never ends, keeps its output open or prints without end
// cannot hang or exhaust the program.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace olv::platform {

// How long one command may run: the build's setting OLV_COMMAND_TIME_LIMIT (seconds, 10 by default).
std::chrono::milliseconds CommandTimeLimit();

// How much one command may print before it is stopped.
inline constexpr size_t kCommandOutputLimit = size_t(16) << 20;

struct ShellBounds {
    std::chrono::milliseconds time = CommandTimeLimit();
    size_t output = kCommandOutputLimit;
};

// Lets another thread end a running command at once. Requesting is final. Without a free
// descriptor for its pipe it still works, noticed within a second.
class ShellStop {
public:
    ShellStop();
    ~ShellStop();
    ShellStop(const ShellStop&) = delete;
    ShellStop& operator=(const ShellStop&) = delete;

    void Request();
    bool Requested() const;
    // Readable once a stop was requested; -1 when there is no pipe.
    int Descriptor() const { return fds_[0]; }

private:
    int fds_[2] = { -1, -1 };
    std::atomic<bool> requested_ { false };
};

enum class ShellEnd {
    Finished, // output closed and the shell exited within the bounds
    TimedOut, // still running (or still holding its output open) when the time was up
    TooMuchOutput,
    Stopped, // a ShellStop was requested
};

struct ShellResult {
    std::string output; // empty unless Finished
    ShellEnd end = ShellEnd::Finished;
};

// Runs `commandLine` with `/bin/sh -c` in a process group of its own and collects everything it
// writes to standard output and standard error. A command that does not finish within `bounds`,
// or is stopped, has its whole process group killed and gives an empty output, as a command that
// failed would. The exit status is not looked at. Throws ShellNotAvailableException when no shell
// can be started.
ShellResult RunShellWithin(
    const std::string& commandLine, const ShellBounds& bounds = {}, const ShellStop* stop = nullptr);

// RunShellWithin's output with the default bounds: empty for a command that did not finish.
std::string RunShell(const std::string& commandLine);

// Told, on the thread that ran it, of every command that timed out or printed too much; a stopped
// command is not reported. One handler for the process; empty removes it.
using UnfinishedCommandHandler = std::function<void(const std::string& commandLine, ShellEnd end)>;
void SetUnfinishedCommandHandler(UnfinishedCommandHandler handler);

// `text` as one word for /bin/sh, whatever characters it holds.
std::string ShellQuote(std::string_view text);

} // namespace olv::platform
