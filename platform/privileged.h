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

// A script that root runs only as a private copy that holds exactly `text`. The argument equal
// to `path` is replaced by the copy; a file that is a link, not a regular file, not the
// owner's (or root's), or holds anything else runs nothing and ends as a tool execute failure.
struct ExpectedScript {
    std::string path;
    std::string text;
    uid_t owner = 0;
};

class PrivilegeBroker {
public:
    virtual ~PrivilegeBroker() = default;

    // Obtains the authorization that later runs reuse; the status.
    virtual int32_t CreateAuthorization() = 0;

    // Starts `tool` (an absolute path) as root with `arguments` (null-terminated; none of them
    // is ever read by a shell), in a fixed environment, checking `script` first when given.
    // Returns only once the user has answered the dialog and the tool has started, or was
    // refused. On success `*pipe` is a stream joined to the tool's standard input and output,
    // owned by the caller.
    virtual int32_t ExecuteWithPrivileges(
        const char* tool, char* const* arguments, const ExpectedScript* script, FILE** pipe)
        = 0;

    // Gives the authorization up; later runs ask again.
    virtual void FreeAuthorization() = 0;

    // Collects the exit of tools that have ended, without waiting for any.
    virtual void CollectEndedTools() { }
};

// The broker of this system.
std::unique_ptr<PrivilegeBroker> MakeSystemPrivilegeBroker();

} // namespace olv::platform
