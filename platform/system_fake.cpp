#include "system_fake.h"

#include "base/exceptions.h"
#include "shell.h"

namespace olv::platform {

class FakeRunner final : public CommandRunner {
public:
    FakeRunner(FakeSystem& system, const ShellStop* stop)
        : system_(system)
        , stop_(stop)
    {
    }
    std::string Run(const std::string& commandLine) override { return system_.Run(commandLine, stop_); }

private:
    FakeSystem& system_;
    const ShellStop* stop_;
};

std::string FakeSystem::Run(const std::string& commandLine, const ShellStop* stop)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back(commandLine);
    }
    if (commandLine == throwOn)
        throw ShellNotRunningException(commandLine);
    if (auto it = outputs.find(commandLine); it != outputs.end())
        return it->second;
    return shellForOthers ? RunShellWithin(commandLine, {}, stop).output : std::string();
}

std::unique_ptr<CommandRunner> FakeSystem::NewCommandRunner(const ShellStop* stop)
{
    if (noShell)
        throw ShellNotAvailableException("/bin/sh");
    std::lock_guard<std::mutex> lock(mutex_);
    ++runnersMade_;
    return std::make_unique<FakeRunner>(*this, stop);
}

std::optional<int32_t> FakeSystem::Gestalt(std::string_view selector, const ShellStop*)
{
    std::lock_guard<std::mutex> lock(mutex_);
    gestaltSelectors_.emplace_back(selector);
    if (auto it = versions.find(std::string(selector)); it != versions.end())
        return it->second;
    return std::nullopt;
}

void FakeSystem::OpenUrl(const std::string& url, UrlNotOpened)
{
    std::lock_guard<std::mutex> lock(mutex_);
    openedUrls_.push_back(url);
}

std::unique_ptr<PrivilegeBroker> FakeSystem::NewPrivilegeBroker()
{
    return std::make_unique<FakePrivilegeBroker>(authority);
}

std::vector<std::string> FakeSystem::Commands() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

int FakeSystem::RunnersMade() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return runnersMade_;
}

std::vector<std::string> FakeSystem::GestaltSelectors() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return gestaltSelectors_;
}

std::vector<std::string> FakeSystem::OpenedUrls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return openedUrls_;
}

std::string FakeSystem::TakeSingleUrl()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::string url = openedUrls_.size() == 1 ? openedUrls_.front() : std::string();
    openedUrls_.clear();
    return url;
}

} // namespace olv::platform
