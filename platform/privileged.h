// Running one tool with administrator rights: the system's authorization service on macOS,
// pkexec elsewhere. Both answer in the statuses of Authorization Services.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace olv::platform {

// The statuses a broker returns; 0 is success.
inline constexpr int32_t kAuthorizationSuccess = 0;
inline constexpr int32_t kAuthorizationDenied = -60005; // not authorized
inline constexpr int32_t kAuthorizationCanceled = -60006; // the user dismissed the dialog
inline constexpr int32_t kAuthorizationInternal = -60008; // the service itself failed
inline constexpr int32_t kAuthorizationToolExecuteFailure = -60031; // authorized, tool not started

class PrivilegeBroker {
public:
    virtual ~PrivilegeBroker() = default;

    // Obtains the authorization that later runs reuse; the status.
    virtual int32_t CreateAuthorization() = 0;

    // Starts `tool` (an absolute path) as root with `arguments` (null-terminated; none of them
    // is ever read by a shell). Returns only once the user has answered the dialog and the
    // tool has started, or was refused. On success `*pipe` is a stream joined to the tool's
    // standard input and output, owned by the caller.
    virtual int32_t ExecuteWithPrivileges(const char* tool, char* const* arguments, FILE** pipe) = 0;

    // Gives the authorization up; later runs ask again.
    virtual void FreeAuthorization() = 0;

    // Collects the exit of tools that have ended, without waiting for any.
    virtual void CollectEndedTools() { }
};

// The broker of this system.
std::unique_ptr<PrivilegeBroker> MakeSystemPrivilegeBroker();

} // namespace olv::platform
