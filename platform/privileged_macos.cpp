// Authorization Services. AuthorizationExecuteWithPrivileges is deprecated but remains the
// one call that starts a tool as root and hands back its standard input and output. It runs
// the shared launcher, whose marker tells whether the tool itself started.
#include "privileged.h"
#include "privileged_launcher.h"

#include <Security/Authorization.h>

#include <string>
#include <vector>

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

    int32_t ExecuteWithPrivileges(const char* tool, char* const* arguments, const ExpectedScript* script,
        const std::string& token, FILE** pipe) override
    {
        std::vector<std::string> command = ElevatedCommand(tool, arguments, script);
        std::vector<char*> argv;
        for (size_t i = 1; i < command.size(); ++i)
            argv.push_back(command[i].data());
        argv.push_back(nullptr);

        FILE* stream = nullptr;
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
        OSStatus status = AuthorizationExecuteWithPrivileges(
            authRef_, command[0].c_str(), kAuthorizationFlagDefaults, argv.data(), &stream);
#pragma clang diagnostic pop
        if (status != errAuthorizationSuccess)
            return status;
        SendRunToken(fileno(stream), token);
        switch (ReadStartAnswer(fileno(stream), token, &reason_)) {
        case StartAnswer::Started:
            *pipe = stream;
            return errAuthorizationSuccess;
        case StartAnswer::NotStarted:
            fclose(stream);
            return errAuthorizationToolExecuteFailure;
        case StartAnswer::Ended:
        case StartAnswer::ReadFailed:
        case StartAnswer::Cancelled:
        case StartAnswer::TooMuchChatter:
            break;
        }
        fclose(stream);
        return errAuthorizationInternal;
    }

    void FreeAuthorization() override
    {
        if (authRef_) {
            AuthorizationFree(authRef_, kAuthorizationFlagDestroyRights);
            authRef_ = nullptr;
        }
    }

    std::string RefusalReason() const override
    {
        return reason_;
    }

private:
    AuthorizationRef authRef_ = nullptr;
    std::string reason_;
};

} // namespace

std::unique_ptr<PrivilegeBroker> MakeSystemPrivilegeBroker(const std::string&)
{
    return std::make_unique<AuthorizationServicesBroker>();
}

} // namespace olv::platform
