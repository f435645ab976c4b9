#include "inspection.h"

#include "base/error_handling.h"
#include "platform/gestalt.h"

#include <exception>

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
        if (canvas == StatusCanvas::Processor)
            findings_.processor = fileName == "Processor 64 bit.png" ? 64 : 32;
    }
    void SetModeSelectionEnabled(bool enabled) override { findings_.modeSelectionEnabled = enabled; }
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
        gestalt = platform::Gestalt;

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
        CollectErrors collect(findings.errors);
        RunAllProbes(context);
    }
    findings.efi = record.EFI;
    findings.kernelBootMode = GlobalProperties::KernelBootMode;
    findings.kernelMode = GlobalProperties::KernelMode;
    findings.macModel = GlobalProperties::MacModel;
    findings.modelSupported = record.ModelSupported;
    return findings;
}

} // namespace olv::inspect
