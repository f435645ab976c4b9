// pkexec as the system's authorization service, run by its absolute path. pkexec runs the shared
// launcher, whose answers say whether the tool started and how it ended; pkexec's own messages
// arrive on a pipe of their own, are passed on to the program's standard error, and tell a tool
// that could not be run from a refusal (pkexec ends with 127 for both).
#include "launcher_runs.h"
#include "privileged.h"
#include "privileged_launcher.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace olv::platform {
namespace {

// pkexec's own exit statuses before the tool runs.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

// A failure to run the program, as pkexec words it.
constexpr char kPkexecCannotRun[] = "Cannot run program ";

constexpr char kSystemPkexec[] = "/usr/bin/pkexec";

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

// The installed helper that polkit's action names, when it is root's and no one else may change
// it; else nothing, and pkexec runs the launcher through env and sh as the helper would.
std::string InstalledHelper()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const std::filesystem::path helper
        = (exe.parent_path() / OLV_LIBEXEC_FROM_BINDIR / "olvander-launcher").lexically_normal();
    struct stat info { };
    if (lstat(helper.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != 0
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (info.st_mode & S_IXUSR) == 0)
        return {};
    return helper.string();
}

class PkexecBroker final : public PrivilegeBroker {
public:
    explicit PkexecBroker(std::string pkexec)
        : pkexec_(pkexec.empty() ? kSystemPkexec : std::move(pkexec))
    {
    }

    // polkit keeps an authorization for a while by itself; there is nothing to hold here.
    int32_t CreateAuthorization() override { return kAuthorizationSuccess; }
    void FreeAuthorization() override { }

    int32_t ExecuteWithPrivileges(const char* tool, char* const* arguments, const ExpectedScript* script,
        const std::string& token, FILE** pipe) override
    {
        // The dialog names the helper, whose argument list is fixed, where it is installed.
        std::vector<std::string> command;
        if (const std::string helper = InstalledHelper(); !helper.empty()) {
            command = LauncherArguments(tool, arguments, script);
            command.insert(command.begin(), helper);
        } else {
            command = ElevatedCommand(tool, arguments, script);
        }
        command.insert(command.begin(), pkexec_);
        return runs_.Execute(command, token, true, pipe);
    }

    void Cancel() override { runs_.Cancel(); }
    void EndRun() override { runs_.EndRun(); }
    std::string RefusalReason() const override { return runs_.RefusalReason(); }

private:
    std::string pkexec_;
    LauncherRuns runs_ { StatusOfRefusal };
};

} // namespace

std::unique_ptr<PrivilegeBroker> MakeSystemPrivilegeBroker(const std::string& pkexec)
{
    return std::make_unique<PkexecBroker>(pkexec);
}

} // namespace olv::platform
