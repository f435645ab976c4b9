// pkexec as the system's authorization service. pkexec runs the shared launcher, whose marker
// says that the tool started; pkexec's own messages arrive on a pipe of their own, are passed
// on to the program's standard error, and tell a tool that could not be run from a refusal
// (pkexec ends with 127 for both).
#include "privileged.h"
#include "privileged_launcher.h"
#include "tool_process.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace olv::platform {
namespace {

// pkexec's own exit statuses before the tool runs.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

// A failure to run the program, as pkexec words it.
constexpr char kPkexecCannotRun[] = "Cannot run program ";

// How long pkexec's messages may take to arrive after it has ended.
constexpr int kMessageWaitMs = 1000;

int32_t StatusOfRefusal(int waitStatus, const std::string& messages)
{
    if (waitStatus >= 0 && WIFEXITED(waitStatus)) {
        if (WEXITSTATUS(waitStatus) == kPkexecDismissed)
            return kAuthorizationCanceled;
        if (WEXITSTATUS(waitStatus) == kPkexecNotAuthorized)
            return messages.find(kPkexecCannotRun) != std::string::npos ? kAuthorizationToolExecuteFailure
                                                                        : kAuthorizationDenied;
    }
    return kAuthorizationInternal;
}

// The read end of the pipe that carries pkexec's messages.
class MessagePipe {
public:
    MessagePipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) == 0) {
            read_ = ends[0];
            write_ = ends[1];
        }
    }
    ~MessagePipe()
    {
        CloseWriteEnd();
        if (read_ >= 0)
            close(read_);
    }
    MessagePipe(const MessagePipe&) = delete;
    MessagePipe& operator=(const MessagePipe&) = delete;

    int WriteEnd() const { return write_; }
    void CloseWriteEnd()
    {
        if (write_ >= 0)
            close(write_);
        write_ = -1;
    }

    // Takes what has arrived, waiting up to `waitMs` for the pipe's end, and passes it on.
    std::string Drain(int waitMs)
    {
        std::string messages;
        if (read_ < 0)
            return messages;
        pollfd ready { read_, POLLIN, 0 };
        while (poll(&ready, 1, waitMs) > 0) {
            char chunk[512];
            ssize_t n = read(read_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            messages.append(chunk, static_cast<size_t>(n));
        }
        for (size_t written = 0; written < messages.size();) {
            ssize_t n = write(STDERR_FILENO, messages.data() + written, messages.size() - written);
            if (n <= 0 && errno != EINTR)
                break;
            written += n > 0 ? static_cast<size_t>(n) : 0;
        }
        return messages;
    }

private:
    int read_ = -1;
    int write_ = -1;
};

class PkexecBroker final : public PrivilegeBroker {
public:
    // polkit keeps an authorization for a while by itself; there is nothing to hold here.
    int32_t CreateAuthorization() override { return kAuthorizationSuccess; }
    void FreeAuthorization() override { }
    void CollectEndedTools() override { reaper_.CollectEnded(); }

    int32_t ExecuteWithPrivileges(
        const char* tool, char* const* arguments, const ExpectedScript* script, FILE** pipe) override
    {
        reaper_.CollectEnded();
        std::vector<std::string> command = ElevatedCommand(tool, arguments, script);
        command.insert(command.begin(), "pkexec");
        std::vector<char*> argv;
        for (std::string& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        // Found on PATH like every other system tool the program runs.
        MessagePipe messages;
        ToolProcess process = StartToolWithSocket("pkexec", argv.data(), true, messages.WriteEnd());
        messages.CloseWriteEnd();
        if (process.stream < 0)
            return kAuthorizationInternal;

        switch (ReadStartAnswer(process.stream)) {
        case StartAnswer::Started:
            messages.Drain(0);
            reaper_.Adopt(process.pid);
            *pipe = OpenToolStream(process.stream);
            return *pipe ? kAuthorizationSuccess : kAuthorizationInternal;
        case StartAnswer::NotStarted:
            close(process.stream);
            messages.Drain(0);
            reaper_.WaitFor(process.pid);
            return kAuthorizationToolExecuteFailure;
        case StartAnswer::Ended: {
            close(process.stream);
            const int status = reaper_.WaitFor(process.pid);
            return StatusOfRefusal(status, messages.Drain(kMessageWaitMs));
        }
        case StartAnswer::ReadFailed:
            break;
        }
        close(process.stream);
        reaper_.Adopt(process.pid);
        return kAuthorizationInternal;
    }

private:
    ToolReaper reaper_;
};

} // namespace

std::unique_ptr<PrivilegeBroker> MakeSystemPrivilegeBroker()
{
    return std::make_unique<PkexecBroker>();
}

} // namespace olv::platform
