#include "system_host.h"

#include "folders.h"
#include "gestalt.h"
#include "open_url.h"
#include "shell.h"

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
        return RunShellWithin(commandLine, {}, stop_).output;
    }

private:
    const ShellStop* stop_;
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

void HostSystem::OpenUrl(const std::string& url)
{
    platform::OpenUrl(url);
}

std::unique_ptr<PrivilegeBroker> HostSystem::NewPrivilegeBroker()
{
    return MakeSystemPrivilegeBroker();
}

Clipboard& HostSystem::GetClipboard()
{
    return SystemClipboard();
}

} // namespace olv::platform
