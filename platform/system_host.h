// The system the program runs on: its shell and tools, its folders, its URL opener, its
// privilege broker and its clipboard.
#pragma once

#include "system.h"

namespace olv::platform {

class HostSystem final : public System {
public:
    // `clipboard`, when given, is the system's clipboard (Qt's, in the program): while this
    // object lives it is also the process's clipboard (platform/clipboard.h), where the
    // property-list library copies to. The caller keeps it alive that long.
    explicit HostSystem(Clipboard* clipboard = nullptr);
    ~HostSystem() override;
    HostSystem(const HostSystem&) = delete;
    HostSystem& operator=(const HostSystem&) = delete;

    std::unique_ptr<CommandRunner> NewCommandRunner(const ShellStop* stop = nullptr) override;
    std::optional<int32_t> Gestalt(std::string_view selector, const ShellStop* stop = nullptr) override;
    std::optional<SystemVersion> Version(const ShellStop* stop = nullptr) override;
    std::filesystem::path HomeFolder() override;
    std::filesystem::path PreferencesFolder() override;
    std::filesystem::path ResourcesFolder() override;
    std::filesystem::path SystemFilesRoot() override { return "/"; }
    KernelName RunningKernel() override { return RunningKernelName(); }
    void OpenUrl(const std::string& url, UrlNotOpened notOpened = nullptr) override;
    std::unique_ptr<PrivilegeBroker> NewPrivilegeBroker() override;
    Clipboard& GetClipboard() override;

private:
    bool installed_ = false;
    Clipboard* replaced_ = nullptr;
};

} // namespace olv::platform
