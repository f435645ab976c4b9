#include "launcher_runs.h"

#include "privileged_launcher.h"
#include "tool_process.h"

#include "base/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace olv::platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long a starter that has ended may still hold the stream, and how long its messages may
// take to arrive after it has ended.
constexpr std::chrono::milliseconds kStarterEndGrace { 2000 };
constexpr std::chrono::milliseconds kMessageWait { 1000 };

// The read end of the pipe that carries the starter's own messages.
class MessagePipe {
public:
    explicit MessagePipe(bool wanted)
    {
        int ends[2];
        if (wanted && MakePipe(ends)) {
            read_ = FileDescriptor(ends[0]);
            write_ = FileDescriptor(ends[1]);
        }
    }

    int WriteEnd() const { return write_.get(); }
    void CloseWriteEnd() { write_.Close(); }

    // Takes what arrives until the pipe's end or `limit`, whichever comes first, and passes it on.
    std::string Drain(std::chrono::milliseconds limit)
    {
        std::string messages;
        if (!read_.valid())
            return messages;
        const auto deadline = Clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready { read_.get(), POLLIN, 0 };
            if (poll(&ready, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0)
                break;
            char chunk[512];
            ssize_t n = read(read_.get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || messages.size() > (size_t(64) << 10))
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
    FileDescriptor read_;
    FileDescriptor write_;
};

// The last line of what a program said, without its line end.
std::string LastLine(const std::string& messages)
{
    size_t end = messages.find_last_not_of("\r\n");
    if (end == std::string::npos)
        return {};
    size_t start = messages.rfind('\n', end);
    return messages.substr(
        start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
}

} // namespace

LauncherRuns::LauncherRuns(RefusalStatus refusal)
    : refusal_(std::move(refusal))
{
    MakePipe(cancel_);
}

LauncherRuns::~LauncherRuns()
{
    EndRun();
    // The program's end must not leave a starter that ignores SIGTERM behind.
    for (const std::unique_ptr<ToolGroup>& group : ending_)
        group->WaitGone(kToolGroupGrace + std::chrono::milliseconds(1000));
    for (int fd : cancel_)
        if (fd >= 0)
            close(fd);
}

void LauncherRuns::Cancel()
{
    if (!cancelled_.exchange(true) && cancel_[1] >= 0) {
        const char byte = 1;
        while (write(cancel_[1], &byte, 1) < 0 && errno == EINTR) { }
    }
}

void LauncherRuns::EndRun()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ending_.erase(std::remove_if(ending_.begin(), ending_.end(),
                      [](const std::unique_ptr<ToolGroup>& group) { return group->WaitGone({}); }),
        ending_.end());
    if (running_) {
        running_->End();
        ending_.push_back(std::move(running_));
    }
}

pid_t LauncherRuns::Leader() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return running_ ? running_->Leader() : -1;
}

std::string LauncherRuns::RefusalReason() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return reason_;
}

int32_t LauncherRuns::Execute(
    const std::vector<std::string>& command, const std::string& token, bool messages, FILE** pipe)
{
    EndRun();
    auto refuse = [this](int32_t status, std::string reason) {
        std::lock_guard<std::mutex> lock(mutex_);
        reason_ = std::move(reason);
        return status;
    };
    if (cancelled_)
        return refuse(kAuthorizationCanceled, {});
    if (token.empty())
        return refuse(kAuthorizationInternal, "no random token for the run");

    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    MessagePipe said(messages);
    ToolProcess process = StartToolWithSocket(argv[0], argv.data(), said.WriteEnd());
    said.CloseWriteEnd();
    if (process.stream < 0)
        return refuse(kAuthorizationInternal, command[0] + ": " + std::strerror(process.error));
    auto group = std::make_unique<ToolGroup>(process.pid);

    // A starter that died before reading makes this fail; its end then tells what happened.
    SendRunToken(process.stream, token);
    std::string why;
    Clock::time_point endedAt {};
    const StartAnswer answer = ReadStartAnswer(process.stream, token, &why, cancel_[0], [&] {
        if (!group->Ended())
            return false;
        if (endedAt == Clock::time_point {})
            endedAt = Clock::now();
        return Clock::now() - endedAt > kStarterEndGrace;
    });

    if (answer == StartAnswer::Started) {
        *pipe = OpenToolStream(process.stream);
        if (!*pipe)
            return refuse(kAuthorizationInternal, "the tool's stream could not be opened");
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = std::move(group);
        reason_.clear();
        return kAuthorizationSuccess;
    }
    close(process.stream);
    const int status = answer == StartAnswer::Cancelled ? -1 : group->WaitFor(kStarterEndGrace);
    const std::string said_ = answer == StartAnswer::Cancelled ? std::string() : said.Drain(kMessageWait);
    group->End();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_.push_back(std::move(group));
    }
    if (answer == StartAnswer::Cancelled)
        return refuse(kAuthorizationCanceled, {});
    if (answer == StartAnswer::NotStarted)
        return refuse(kAuthorizationToolExecuteFailure, why.empty() ? LastLine(said_) : why);
    if (answer == StartAnswer::TooMuchChatter)
        return refuse(kAuthorizationInternal, command[0] + " printed too much before the launcher answered");
    return refuse(refusal_ ? refusal_(status, said_) : kAuthorizationInternal,
        status < 0 ? command[0] + " did not end" : LastLine(said_));
}

} // namespace olv::platform
