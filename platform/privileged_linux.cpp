// pkexec as the system's authorization service. pkexec gives no sign that the tool has
// started, so the elevated side prints a marker before it becomes the tool; the marker is
// read here, byte by byte, and never reaches the caller's stream.
#include "privileged.h"
#include "tool_process.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace olv::platform {
namespace {

constexpr std::string_view kStartedMarker = "olvander: tool started\n";
constexpr std::string_view kNotStartedMarker = "olvander: tool not started\n";

// Run by /bin/sh as root. The tool arrives as $0 and its arguments as $@: they are expanded as
// words and never parsed, whatever characters they hold.
constexpr char kElevatedLauncher[]
    = "if [ -f \"$0\" ] && [ -x \"$0\" ]; then printf 'olvander: tool started\\n'; exec \"$0\" \"$@\"; fi; "
      "printf 'olvander: tool not started\\n'; exit 127";

// pkexec's own exit statuses before the tool runs.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

enum class StartAnswer { Started, NotStarted, Ended, ReadFailed };

// Reads until one of the markers, or until the stream ends first.
StartAnswer ReadStartAnswer(int fd)
{
    std::string tail;
    for (;;) {
        char c = 0;
        ssize_t n = read(fd, &c, 1);
        if (n == 0)
            return StartAnswer::Ended;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return StartAnswer::ReadFailed;
        }
        tail += c;
        if (tail.size() > kNotStartedMarker.size())
            tail.erase(0, tail.size() - kNotStartedMarker.size());
        std::string_view seen = tail;
        auto endsWith = [&](std::string_view marker) {
            return seen.size() >= marker.size() && seen.substr(seen.size() - marker.size()) == marker;
        };
        if (endsWith(kStartedMarker))
            return StartAnswer::Started;
        if (endsWith(kNotStartedMarker))
            return StartAnswer::NotStarted;
    }
}

int32_t StatusOfRefusal(int waitStatus)
{
    if (waitStatus >= 0 && WIFEXITED(waitStatus)) {
        if (WEXITSTATUS(waitStatus) == kPkexecDismissed)
            return kAuthorizationCanceled;
        if (WEXITSTATUS(waitStatus) == kPkexecNotAuthorized)
            return kAuthorizationDenied;
    }
    return kAuthorizationInternal;
}

class PkexecBroker final : public PrivilegeBroker {
public:
    // polkit keeps an authorization for a while by itself; there is nothing to hold here.
    int32_t CreateAuthorization() override { return kAuthorizationSuccess; }
    void FreeAuthorization() override { }
    void CollectEndedTools() override { reaper_.CollectEnded(); }

    int32_t ExecuteWithPrivileges(const char* tool, char* const* arguments, FILE** pipe) override
    {
        reaper_.CollectEnded();
        std::vector<const char*> argv = { "pkexec", "/bin/sh", "-c", kElevatedLauncher, tool };
        for (char* const* argument = arguments; argument && *argument; ++argument)
            argv.push_back(*argument);
        argv.push_back(nullptr);

        // Found on PATH like every other system tool the program runs.
        ToolProcess process = StartToolWithSocket("pkexec", const_cast<char* const*>(argv.data()), true);
        if (process.stream < 0)
            return kAuthorizationInternal;

        switch (ReadStartAnswer(process.stream)) {
        case StartAnswer::Started:
            reaper_.Adopt(process.pid);
            *pipe = OpenToolStream(process.stream);
            return *pipe ? kAuthorizationSuccess : kAuthorizationInternal;
        case StartAnswer::NotStarted:
            close(process.stream);
            reaper_.WaitFor(process.pid);
            return kAuthorizationToolExecuteFailure;
        case StartAnswer::Ended:
            close(process.stream);
            return StatusOfRefusal(reaper_.WaitFor(process.pid));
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
