#include "system_host.h"

#include "folders.h"
#include "gestalt.h"
#include "open_url.h"
#include "shell.h"

#include <cstdlib>

namespace olv::platform {
namespace {

class ShellRunner final : public CommandRunner {
public:
    explicit ShellRunner(const ShellStop* stop)
        : stop_(stop)
    {
    }
    std::string Run(const std::string& commandLine) override
    {
        ShellResult result = RunShellWithin(commandLine, {}, stop_);
        lastEnd_ = result.end;
        return std::move(result.output);
    }
    ShellEnd LastEnd() const override { return lastEnd_; }

private:
    const ShellStop* stop_;
    ShellEnd lastEnd_ = ShellEnd::Finished;
};

} // namespace

HostSystem::HostSystem(Clipboard* clipboard)
{
    if (clipboard) {
        replaced_ = InstallClipboard(clipboard);
        installed_ = true;
    }
}

HostSystem::~HostSystem()
{
    if (installed_)
        InstallClipboard(replaced_);
}

std::unique_ptr<CommandRunner> HostSystem::NewCommandRunner(const ShellStop* stop)
{
    return std::make_unique<ShellRunner>(stop);
}

std::optional<int32_t> HostSystem::Gestalt(std::string_view selector, const ShellStop* stop)
{
    return stop ? GestaltUnlessStopped(selector, *stop) : platform::Gestalt(selector);
}

std::optional<SystemVersion> HostSystem::Version(const ShellStop* stop)
{
    return ProductVersion(stop);
}

std::filesystem::path HostSystem::HomeFolder()
{
    return platform::HomeFolder();
}

std::filesystem::path HostSystem::PreferencesFolder()
{
    return platform::PreferencesFolder();
}

std::filesystem::path HostSystem::ResourcesFolder()
{
    return platform::ResourcesFolder();
}

void HostSystem::OpenUrl(const std::string& url, UrlNotOpened notOpened)
{
    platform::OpenUrl(url, std::move(notOpened));
}

// pkexec is the system's own, never one found on PATH. A simulated Mac names its own with
// MACSIM_PKEXEC (an absolute path), read only while MACSIM_ROOT names that Mac.
std::unique_ptr<PrivilegeBroker> HostSystem::NewPrivilegeBroker()
{
    const char* simulated = std::getenv("MACSIM_ROOT");
    const char* pkexec = std::getenv("MACSIM_PKEXEC");
    if (simulated && *simulated && pkexec && *pkexec == '/')
        return MakeSystemPrivilegeBroker(pkexec);
    return MakeSystemPrivilegeBroker();
}

Clipboard& HostSystem::GetClipboard()
{
    return SystemClipboard();
}

} // namespace olv::platform
