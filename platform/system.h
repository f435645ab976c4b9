// What the program asks of the system it runs on, behind one seam: the system's own answers
// (HostSystem, platform/system_host.h) or a test's (FakeSystem, platform/system_fake.h). The
// composition roots make one and hand it to whatever asks.
#pragma once

#include "clipboard.h"
#include "command_runner.h"
#include "kernel_name.h"
#include "open_url.h"
#include "privileged.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace olv::platform {

class ShellStop;

// A system's version as its three numbers: 10.10.5 is { 10, 10, 5 }.
struct SystemVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t bugfix = 0;
};

class System {
public:
    virtual ~System() = default;

    // A runner for the tools' command lines. The system's runs each command within the shell's
    // bounds and, once `stop` (which outlives it) is requested, ends commands at once with no
    // output. Never null: throws ShellNotAvailableException when no shell can run.
    virtual std::unique_ptr<CommandRunner> NewCommandRunner(const ShellStop* stop = nullptr) = 0;

    // The Gestalt selectors "sysv", "sys1", "sys2", "sys3" (platform/gestalt.h); nothing when
    // the system does not answer, or once `stop` is requested.
    virtual std::optional<int32_t> Gestalt(std::string_view selector, const ShellStop* stop = nullptr) = 0;

    // The system's version in one question: by default Gestalt's "sys1", "sys2" and "sys3";
    // nothing when one of them is not answered.
    virtual std::optional<SystemVersion> Version(const ShellStop* stop = nullptr)
    {
        std::optional<int32_t> major = Gestalt("sys1", stop);
        std::optional<int32_t> minor = major ? Gestalt("sys2", stop) : std::nullopt;
        std::optional<int32_t> bugfix = minor ? Gestalt("sys3", stop) : std::nullopt;
        if (!bugfix)
            return std::nullopt;
        return SystemVersion { *major, *minor, *bugfix };
    }

    // The user's home folder, where the user's preference files live, and where the program's
    // pictures and translations are.
    virtual std::filesystem::path HomeFolder() = 0;
    virtual std::filesystem::path PreferencesFolder() = 0;
    virtual std::filesystem::path ResourcesFolder() = 0;

    // The folder below which the running system's own files (sysfs, procfs, /etc) stand: "/" for
    // the system's own; and what uname(2) tells of the running kernel.
    virtual std::filesystem::path SystemFilesRoot() = 0;
    virtual KernelName RunningKernel() = 0;

    // Hands a web page or mailto URL to the browser or mail client; `notOpened` learns, on any
    // thread, why none took it.
    virtual void OpenUrl(const std::string& url, UrlNotOpened notOpened = nullptr) = 0;

    // What runs a tool as root, asking the user first.
    virtual std::unique_ptr<PrivilegeBroker> NewPrivilegeBroker() = 0;

    // The clipboard the program copies to.
    virtual Clipboard& GetClipboard() = 0;
};

// A system that answers as `inner` does, except where a subclass answers itself.
class SystemDecorator : public System {
public:
    explicit SystemDecorator(System& inner)
        : inner_(inner)
    {
    }

    std::unique_ptr<CommandRunner> NewCommandRunner(const ShellStop* stop = nullptr) override
    {
        return inner_.NewCommandRunner(stop);
    }
    std::optional<int32_t> Gestalt(std::string_view selector, const ShellStop* stop = nullptr) override
    {
        return inner_.Gestalt(selector, stop);
    }
    std::optional<SystemVersion> Version(const ShellStop* stop = nullptr) override
    {
        return inner_.Version(stop);
    }
    std::filesystem::path HomeFolder() override { return inner_.HomeFolder(); }
    std::filesystem::path PreferencesFolder() override { return inner_.PreferencesFolder(); }
    std::filesystem::path ResourcesFolder() override { return inner_.ResourcesFolder(); }
    std::filesystem::path SystemFilesRoot() override { return inner_.SystemFilesRoot(); }
    KernelName RunningKernel() override { return inner_.RunningKernel(); }
    void OpenUrl(const std::string& url, UrlNotOpened notOpened = nullptr) override
    {
        inner_.OpenUrl(url, std::move(notOpened));
    }
    std::unique_ptr<PrivilegeBroker> NewPrivilegeBroker() override { return inner_.NewPrivilegeBroker(); }
    Clipboard& GetClipboard() override { return inner_.GetClipboard(); }

protected:
    System& Inner() const { return inner_; }

private:
    System& inner_;
};

} // namespace olv::platform
