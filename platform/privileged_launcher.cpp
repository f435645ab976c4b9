#include "privileged_launcher.h"

#include "launcher_text.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/random.h>
#endif

namespace olv::platform {
namespace {

#ifdef MSG_NOSIGNAL
constexpr int kNoSignal = MSG_NOSIGNAL;
#else
constexpr int kNoSignal = 0;
#endif

// How much an agent may print before the start answer, and a stray writer before the end answer.
constexpr size_t kChatterLimit = size_t(64) << 10;
constexpr size_t kStrayLimit = size_t(1) << 20;

bool ReadRandom(unsigned char* bytes, size_t size)
{
#if defined(__linux__)
    size_t got = 0;
    while (got < size) {
        ssize_t n = getrandom(bytes + got, size - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
#else
    arc4random_buf(bytes, size);
    return true;
#endif
}

} // namespace

std::string_view LauncherText()
{
    return kLauncherText;
}

std::vector<std::string> LauncherArguments(
    const char* tool, char* const* arguments, const ExpectedScript* script)
{
    std::vector<std::string> words
        = { tool, script ? script->path : std::string(), script ? script->text : std::string() };
    for (char* const* argument = arguments; argument && *argument; ++argument)
        words.emplace_back(*argument);
    return words;
}

std::vector<std::string> ElevatedCommand(
    const char* tool, char* const* arguments, const ExpectedScript* script)
{
    std::vector<std::string> command = { "/usr/bin/env", "-i", std::string("PATH=") + kElevatedPath,
        "/bin/sh", "-c", std::string(LauncherText()) };
    for (std::string& word : LauncherArguments(tool, arguments, script))
        command.push_back(std::move(word));
    return command;
}

std::string NewRunToken()
{
    unsigned char bytes[16];
    if (!ReadRandom(bytes, sizeof bytes))
        return {};
    static const char kDigits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token += kDigits[byte >> 4];
        token += kDigits[byte & 15];
    }
    return token;
}

bool SendRunToken(int fd, const std::string& token)
{
    const std::string line = token + "\n";
    size_t written = 0;
    while (written < line.size()) {
        // A starter that has gone must make this fail, not end the program with SIGPIPE.
        ssize_t n = send(fd, line.data() + written, line.size() - written, kNoSignal);
        if (n < 0 && errno == ENOTSOCK)
            n = write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

StartAnswer ReadStartAnswer(
    int fd, const std::string& token, std::string* reason, int cancelFd, const std::function<bool()>& gaveUp)
{
    const std::string started = token + " started";
    const std::string notStarted = token + " not started";
    std::string line;
    size_t chatter = 0;
    for (;;) {
        pollfd ready[2] = { { fd, POLLIN, 0 }, { cancelFd, POLLIN, 0 } };
        int n = poll(ready, cancelFd >= 0 ? 2 : 1, 50);
        if (n < 0 && errno != EINTR)
            return StartAnswer::ReadFailed;
        if (cancelFd >= 0 && (ready[1].revents & (POLLIN | POLLHUP)))
            return StartAnswer::Cancelled;
        if (n <= 0 || !(ready[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            if (gaveUp && gaveUp())
                return StartAnswer::Ended;
            continue;
        }
        char c = 0;
        ssize_t got = read(fd, &c, 1);
        if (got == 0)
            return StartAnswer::Ended;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return StartAnswer::ReadFailed;
        }
        if (c != '\n') {
            if (++chatter > kChatterLimit)
                return StartAnswer::TooMuchChatter;
            if (line.size() <= notStarted.size() + 512)
                line += c;
            continue;
        }
        if (line == started)
            return StartAnswer::Started;
        if (line == notStarted || line.rfind(notStarted + ": ", 0) == 0) {
            if (reason)
                *reason
                    = line.size() > notStarted.size() ? line.substr(notStarted.size() + 2) : std::string();
            return StartAnswer::NotStarted;
        }
        line.clear();
    }
}

EndAnswer::EndAnswer(std::string token)
    : prefix_(std::move(token) + " ended ")
{
}

std::string EndAnswer::Take(std::string_view bytes)
{
    if (status_)
        return std::string(bytes);
    std::string output;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (garbled_)
            return output;
        const char c = bytes[i];
        if (c != '\n') {
            if (++dropped_ > kStrayLimit)
                garbled_ = true;
            if (line_.size() <= prefix_.size() + 4)
                line_ += c;
            continue;
        }
        const std::string digits
            = line_.size() > prefix_.size() && line_.compare(0, prefix_.size(), prefix_) == 0
            ? line_.substr(prefix_.size())
            : std::string();
        line_.clear();
        if (!digits.empty() && digits.size() <= 3
            && digits.find_first_not_of("0123456789") == std::string::npos) {
            status_ = std::stoi(digits);
            return std::string(bytes.substr(i + 1));
        }
    }
    return output;
}

} // namespace olv::platform
