#include "inspection.h"

#include "base/error_handling.h"
#include "platform/shell.h"
#include "probe/tool_questions.h"
#include "probe/unknown_findings.h"

#include <exception>
#include <map>
#include <memory>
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
    CollectErrors(std::vector<std::string>& errors, size_t& raised)
    {
        InstallExceptionHandler(
            [&errors, &raised](const std::exception_ptr& error, const std::string& label) {
                ++raised;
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

// Keeps each command line's output, for judging whether it told what its probe asks.
class RecordingRunner final : public platform::CommandRunner {
public:
    RecordingRunner(
        std::unique_ptr<platform::CommandRunner> inner, std::map<std::string, std::string>& outputs)
        : inner_(std::move(inner))
        , outputs_(outputs)
    {
    }
    std::string Run(const std::string& commandLine) override
    {
        std::string output = inner_->Run(commandLine);
        outputs_[commandLine] = output;
        return output;
    }

private:
    std::unique_ptr<platform::CommandRunner> inner_;
    std::map<std::string, std::string>& outputs_;
};

// The system as the probes ask it, noting the version they saw and what the tools answered.
// "sysv" caps minor and bug-fix at 9, so a system from 10.10 on is named by its three numbers
// instead.
class AnswerWatch final : public platform::SystemDecorator {
public:
    AnswerWatch(platform::System& system, Findings& findings)
        : SystemDecorator(system)
        , findings_(findings)
    {
    }

    std::unique_ptr<platform::CommandRunner> NewCommandRunner(const platform::ShellStop* stop) override
    {
        return std::make_unique<RecordingRunner>(Inner().NewCommandRunner(stop), outputs_);
    }

    std::optional<int32_t> Gestalt(std::string_view selector, const platform::ShellStop* stop) override
    {
        std::optional<int32_t> answer = Inner().Gestalt(selector, stop);
        if (selector == "sysv" && answer) {
            sysv_ = answer;
            findings_.osVersion = VersionText(*answer);
            if ((*answer & 0xF0) == 0x90 || (*answer & 0xF) == 0x9) {
                auto major = Inner().Gestalt("sys1", stop), minor = Inner().Gestalt("sys2", stop),
                     bugfix = Inner().Gestalt("sys3", stop);
                if (major && minor && bugfix)
                    findings_.osVersion = std::to_string(*major) + "." + std::to_string(*minor) + "."
                        + std::to_string(*bugfix);
            }
        }
        return answer;
    }

    // What `commandLine` printed; empty when it was not run or did not finish.
    std::string_view Output(const char* commandLine) const
    {
        auto found = outputs_.find(commandLine);
        return found == outputs_.end() ? std::string_view() : std::string_view(found->second);
    }
    std::optional<int32_t> Sysv() const { return sysv_; }

private:
    Findings& findings_;
    std::map<std::string, std::string> outputs_;
    std::optional<int32_t> sysv_;
};

// How a probe ended, as far as its findings are concerned.
struct StepEnd {
    bool raised = false; // it stopped where it raised: nothing it found stands
    bool told = false; // its failure is in the errors already
};

// Keeps `value` where `why` is nothing; else the finding is unknown, and `why` is told unless the
// probe's failure was told already.
template <typename T>
std::optional<T> Judged(const char* name, T value, const std::optional<std::string>& why, StepEnd end,
    std::vector<std::string>& errors)
{
    if (!why && !end.raised)
        return value;
    if (!end.told)
        errors.push_back(std::string(name) + " unknown: " + why.value_or("its probe failed"));
    return std::nullopt;
}

} // namespace

std::string VersionText(int32_t sysv)
{
    int major = ((sysv >> 12) & 0xF) * 10 + ((sysv >> 8) & 0xF);
    return std::to_string(major) + "." + std::to_string((sysv >> 4) & 0xF) + "." + std::to_string(sysv & 0xF);
}

Findings Inspect(platform::System& system)
{
    using namespace tool_questions;
    Findings findings;
    GlobalProperties::ResetRecord();
    MainWindowRecord record;
    ReportView view(findings);
    AnswerWatch watched(system, findings);
    ProbeContext context { view, record, watched };
    std::map<std::string, StepEnd> failed; // by step's name
    {
        std::string label;
        size_t raised = 0;
        CollectErrors collect(findings.errors, raised);
        CollectUnfinished unfinished(findings.errors, label);
        for (const ProbeStep& step : ProbeSteps()) {
            label = std::string("Window_Main.") + step.name;
            const size_t told = findings.errors.size(), raisedBefore = raised;
            step.run(context);
            failed[step.name] = { raised != raisedBefore, findings.errors.size() != told };
        }
    }
    std::vector<std::string>& errors = findings.errors;
    if (!findings.osVersion && !failed["Determine_OS_Version"].told)
        errors.emplace_back("os_version unknown: the system did not tell its version (Gestalt \"sysv\")");
    if (findings.processor)
        findings.processor = Judged("processor", *findings.processor,
            ProcessorUnknown(watched.Output(kProcessorCommand)), failed["Determine_Processor"], errors);
    findings.efi = Judged("efi", record.EFI, FirmwareUnknown(watched.Output(kFirmwareCommand)),
        failed["Determine_EFI"], errors);
    findings.kernelBootMode = Judged("kernel_boot_mode", GlobalProperties::KernelBootMode,
        BootModeUnknown(watched.Output(kBootPreferencesCommand), watched.Output(kFirmwareVariablesCommand)),
        failed["Determine_KernelBootMode"], errors);
    findings.kernelMode = Judged("kernel_mode", GlobalProperties::KernelMode,
        KernelModeUnknown(watched.Output(kSoftwareReportCommand), watched.Sysv()),
        failed["Determine_KernelMode"], errors);
    findings.macModel = Judged("mac_model", GlobalProperties::MacModel,
        ModelUnknown(watched.Output(kModelCommand), GlobalProperties::MacModel),
        failed["Determine_SupportedStatus"], errors);
    // The verdict needs the model: an unknown model's cause is told once.
    if (findings.macModel && !record.ModelSupported.empty())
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
    size_t raised = 0;
    {
        CollectErrors collect(findings.errors, raised);
        ShowThisMachine(view, record, facts);
    }
    findings.sources = facts.sources;
    auto judged = [&](const char* name, auto value, bool known) {
        std::optional<std::string> why;
        if (!known) {
            why = "no source tells it";
            for (const auto& [finding, source] : facts.sources) {
                if (finding == name)
                    why = source;
            }
        }
        return Judged(name, value, why, StepEnd {}, findings.errors);
    };
    findings.osVersion = judged("os_version", facts.system, !facts.system.empty());
    findings.processor = judged("processor", facts.processor.value_or(0), facts.processor.has_value());
    findings.noEfi = facts.firmware == Firmware::None;
    if (!findings.noEfi)
        findings.efi = judged("efi", record.EFI, record.EFI != -1);
    findings.kernelBootMode
        = judged("kernel_boot_mode", facts.bootMode.value_or(0), facts.bootMode.has_value());
    findings.kernelMode = judged("kernel_mode", facts.kernel.value_or(0), facts.kernel.has_value());
    findings.macModel = judged("mac_model", facts.model, !facts.model.empty());
    if (findings.macModel)
        findings.modelSupported = record.ModelSupported;
    return findings;
}

} // namespace olv::inspect
