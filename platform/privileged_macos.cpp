// Authorization Services. AuthorizationExecuteWithPrivileges is deprecated but remains the
// one call that starts a tool as root and hands back its standard input and output.
#include "privileged.h"

#include <Security/Authorization.h>

namespace olv::platform {
namespace {

class AuthorizationServicesBroker final : public PrivilegeBroker {
public:
    ~AuthorizationServicesBroker() override { FreeAuthorization(); }

    int32_t CreateAuthorization() override
    {
        if (authRef_)
            return errAuthorizationSuccess;
        return AuthorizationCreate(nullptr, nullptr, kAuthorizationFlagDefaults, &authRef_);
    }

    int32_t ExecuteWithPrivileges(const char* tool, char* const* arguments, FILE** pipe) override
    {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
        return AuthorizationExecuteWithPrivileges(
            authRef_, tool, kAuthorizationFlagDefaults, arguments, pipe);
#pragma clang diagnostic pop
    }

    void FreeAuthorization() override
    {
        if (authRef_) {
            AuthorizationFree(authRef_, kAuthorizationFlagDestroyRights);
            authRef_ = nullptr;
        }
    }

private:
    AuthorizationRef authRef_ = nullptr;
};

} // namespace

std::unique_ptr<PrivilegeBroker> MakeSystemPrivilegeBroker()
{
    return std::make_unique<AuthorizationServicesBroker>();
}

} // namespace olv::platform
