#include "inspection.h"

#include "base/error_handling.h"
#include "platform/gestalt.h"
#include "platform/shell.h"

#include <exception>
#include <sstream>

namespace olv::inspect {
namespace {

// The probes' window, as far as a report needs it.
class ReportView final : public ProbeView {
public:
    explicit ReportView(Findings& findings)
        : findings_(findings)
    {
    }

    void SetPicture(StatusCanvas canvas, const std::string& fileName) override
    {
        if (canvas != StatusCanvas::Processor)
            return;
        if (fileName == "Processor 64 bit.png")
            findings_.processor = 64;
        else if (fileName == "Processor 32 bit.png")
            findings_.processor = 32;
        else
            findings_.processor.reset();
    }
    void SetModeSelectionEnabled(bool enabled) override { findings_.modeSelectionEnabled = enabled; }
    void SetModeSelectionHelpTag(const std::string&) override { }
    void SelectRadioButton(int) override { }
    void SetSupportedHelpTag(const std::string&) override { }
    void SetConfigurationCaption(const std::string&) override { }
    void ShowNoLeoWarning() override { }

private:
    Findings& findings_;
};

// Restores the program's exception handler when the inspection ends.
class CollectErrors {
public:
    explicit CollectErrors(std::vector<std::string>& errors)
    {
        InstallExceptionHandler([&errors](const std::exception_ptr& error, const std::string& label) {
            std::optional<std::string> message = ErrorMessageFor(error, label);
            if (!message) {
                // Not one of the program's exceptions: name what there is.
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    message = std::string(e.what()) + " in " + label;
                } catch (...) {
                    message = "Unknown exception in " + label;
                }
            }
            errors.push_back(*message);
            return true;
        });
    }
    ~CollectErrors() { InstallExceptionHandler(nullptr); }
    CollectErrors(const CollectErrors&) = delete;
    CollectErrors& operator=(const CollectErrors&) = delete;
};

// Names each command that did not finish while it lives, with the probe that ran it.
class CollectUnfinished {
public:
    CollectUnfinished(std::vector<std::string>& errors, const std::string& label)
    {
        platform::SetUnfinishedCommandHandler(
            [&errors, &label](const std::string& commandLine, platform::ShellEnd end) {
                std::ostringstream message;
                if (end == platform::ShellEnd::TimedOut) {
                    const auto limit = platform::CommandTimeLimit().count();
                    message << "Time-out in " << label << ": " << commandLine << " did not end within ";
                    if (limit % 1000 == 0)
                        message << limit / 1000 << " s";
                    else
                        message << limit << " ms";
                } else {
                    message << "Too much output in " << label << ": " << commandLine << " printed more than "
                            << (platform::kCommandOutputLimit >> 20) << " MiB";
                }
                errors.push_back(message.str());
            });
    }
    ~CollectUnfinished() { platform::SetUnfinishedCommandHandler(nullptr); }
    CollectUnfinished(const CollectUnfinished&) = delete;
    CollectUnfinished& operator=(const CollectUnfinished&) = delete;
};

} // namespace

std::string VersionText(int32_t sysv)
{
    int major = ((sysv >> 12) & 0xF) * 10 + ((sysv >> 8) & 0xF);
    return std::to_string(major) + "." + std::to_string((sysv >> 4) & 0xF) + "." + std::to_string(sysv & 0xF);
}

Findings Inspect(CommandRunnerFactory runners, GestaltCall gestalt)
{
    Findings findings;
    GlobalProperties::ResetRecord();
    MainWindowRecord record;
    ReportView view(findings);
    if (!gestalt)
        gestalt = [](std::string_view selector) { return platform::Gestalt(selector); };

    // The report shows the version the probe saw. "sysv" caps minor and bug-fix at 9, so a
    // system from 10.10 on is named by its three numbers instead.
    GestaltCall seen = [&](std::string_view selector) {
        std::optional<int32_t> answer = gestalt(selector);
        if (selector == "sysv" && answer) {
            findings.osVersion = VersionText(*answer);
            if ((*answer & 0xF0) == 0x90 || (*answer & 0xF) == 0x9) {
                auto major = gestalt("sys1"), minor = gestalt("sys2"), bugfix = gestalt("sys3");
                if (major && minor && bugfix)
                    findings.osVersion = std::to_string(*major) + "." + std::to_string(*minor) + "."
                        + std::to_string(*bugfix);
            }
        }
        return answer;
    };

    ProbeContext context { view, record, std::move(runners), seen };
    {
        std::string label;
        CollectErrors collect(findings.errors);
        CollectUnfinished unfinished(findings.errors, label);
        for (const ProbeStep& step : ProbeSteps()) {
            label = std::string("Window_Main.") + step.name;
            step.run(context);
        }
    }
    findings.efi = record.EFI;
    findings.kernelBootMode = GlobalProperties::KernelBootMode;
    findings.kernelMode = GlobalProperties::KernelMode;
    findings.macModel = GlobalProperties::MacModel;
    findings.modelSupported = record.ModelSupported;
    return findings;
}

Findings InspectThisMachine(const ThisMachineFacts& facts)
{
    Findings findings;
    findings.source = FindingsSource::ThisMachine;
    GlobalProperties::ResetRecord();
    MainWindowRecord record;
    ReportView view(findings);
    ProbeContext context { view, record, {}, {} };
    {
        CollectErrors collect(findings.errors);
        ShowThisMachine(context, facts);
    }
    findings.osVersion = facts.system;
    findings.processor = facts.processor;
    findings.efi = record.EFI;
    findings.noEfi = facts.firmware == Firmware::None;
    findings.kernelBootMode = GlobalProperties::KernelBootMode;
    findings.kernelMode = facts.kernel;
    findings.macModel = GlobalProperties::MacModel;
    findings.modelSupported = record.ModelSupported;
    findings.sources = facts.sources;
    return findings;
}

} // namespace olv::inspect
