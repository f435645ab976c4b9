// A system for tests: its tools answer from a table, Gestalt from another, URLs go into a list,
// its privilege broker answers as the test tells it, and everything asked is kept in order.
// The program may ask from another thread (the window's inspection does).
#pragma once

#include "folders.h"
#include "privileged_fake.h"
#include "system.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace olv::platform {

class FakeSystem final : public System {
public:
    // What the tools print for each command line. A line without an entry prints nothing, as a
    // missing tool prints nothing the program looks for; with `shellForOthers` it runs on the
    // real shell instead (and is still kept).
    std::map<std::string, std::string> outputs;
    bool shellForOthers = false;
    // A command line whose run throws ShellNotRunningException.
    std::string throwOn;
    // No shell at all: making a runner throws ShellNotAvailableException.
    bool noShell = false;
    // Gestalt's answer for each selector; a selector without one is not answered.
    std::map<std::string, int32_t> versions;
    std::filesystem::path home = "/nonexistent/home";
    std::filesystem::path preferences = "/nonexistent/home/Preferences";
    // The build's own pictures and translations unless the test says otherwise.
    std::filesystem::path resources = platform::ResourcesFolder();
    // The running system's own files stand below `systemFiles` (none, unless the test makes
    // them), and its kernel is `kernel`.
    std::filesystem::path systemFiles = "/nonexistent/system";
    KernelName kernel { "Linux", "6.1.0", "x86_64" };
    // How the privilege broker answers, and what it saw.
    std::shared_ptr<FakeAuthority> authority = std::make_shared<FakeAuthority>();
    MemoryClipboard clipboard;

    // What was asked, in order.
    std::vector<std::string> Commands() const;
    int RunnersMade() const;
    std::vector<std::string> GestaltSelectors() const;
    std::vector<std::string> OpenedUrls() const;
    // The only URL opened since the last call; empty when there was not exactly one.
    std::string TakeSingleUrl();

    std::unique_ptr<CommandRunner> NewCommandRunner(const ShellStop* stop = nullptr) override;
    std::optional<int32_t> Gestalt(std::string_view selector, const ShellStop* stop = nullptr) override;
    std::filesystem::path HomeFolder() override { return home; }
    std::filesystem::path PreferencesFolder() override { return preferences; }
    std::filesystem::path ResourcesFolder() override { return resources; }
    std::filesystem::path SystemFilesRoot() override { return systemFiles; }
    KernelName RunningKernel() override { return kernel; }
    void OpenUrl(const std::string& url, UrlNotOpened notOpened = nullptr) override;
    std::unique_ptr<PrivilegeBroker> NewPrivilegeBroker() override;
    Clipboard& GetClipboard() override { return clipboard; }

private:
    friend class FakeRunner;
    std::string Run(const std::string& commandLine, const ShellStop* stop);

    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    int runnersMade_ = 0;
    std::vector<std::string> gestaltSelectors_;
    std::vector<std::string> openedUrls_;
};

} // namespace olv::platform
