// Running one tool with administrator rights: the system's authorization service on macOS,
// pkexec elsewhere. Both answer in the statuses of Authorization Services.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/types.h>

namespace olv::platform {

// The statuses a broker returns; 0 is success.
inline constexpr int32_t kAuthorizationSuccess = 0;
inline constexpr int32_t kAuthorizationDenied = -60005; // not authorized
inline constexpr int32_t kAuthorizationCanceled = -60006; // the user dismissed the dialog
inline constexpr int32_t kAuthorizationInternal = -60008; // the service itself failed
inline constexpr int32_t kAuthorizationToolExecuteFailure = -60031; // authorized, tool not started

// A script that root runs from a file of its own that it writes with `text`: the argument equal
// to `path` is replaced by that file, and whatever is at `path` is never opened.
struct ExpectedScript {
    std::string path;
    std::string text;
};

class PrivilegeBroker {
public:
    virtual ~PrivilegeBroker() = default;

    // Obtains the authorization that later runs reuse; the status.
    virtual int32_t CreateAuthorization() = 0;

    // Starts `tool` (an absolute path) as root with `arguments` (null-terminated; none of them
    // is ever read by a shell), in a fixed environment, running `script` when given. `token` is
    // the run's secret (platform/privileged_launcher.h): the launcher's answers carry it.
    // Returns only once the user has answered the dialog and the tool has started, or was
    // refused or cancelled; it may be called on any thread, one run at a time. On success
    // `*pipe` is a stream joined to the tool's standard input and output, owned by the caller,
    // on which the end answer and then the tool's output arrive.
    virtual int32_t ExecuteWithPrivileges(const char* tool, char* const* arguments,
        const ExpectedScript* script, const std::string& token, FILE** pipe)
        = 0;

    // From any thread: a start that is still waiting (the dialog is up) ends as cancelled.
    virtual void Cancel() { }

    // The caller is done with the started run: whatever of it still runs is ended.
    virtual void EndRun() { }

    // Why the last start failed, in the system's or the launcher's words; empty when unknown.
    virtual std::string RefusalReason() const { return {}; }

    // Gives the authorization up; later runs ask again.
    virtual void FreeAuthorization() = 0;
};

// The broker of this system; `pkexec`, where the system asks through it, is that program's
// absolute path.
std::unique_ptr<PrivilegeBroker> MakeSystemPrivilegeBroker(const std::string& pkexec = {});

} // namespace olv::platform
