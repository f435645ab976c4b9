/*
 * Runs the six probes and turns the tools' answers into values. Each step's gather function asks
 * through a ProbeAsking, which runs its command lines on one runner and notes each command that
 * did not finish. Gather gives a step a copy of the findings and keeps that copy only when the
 * step returns. GatherAll runs the steps in ProbeSteps order on one findings object, so the kernel
 * probe can read the version the first step wrote.
 */
#include "probes.h"

#include "model_tables.h"
#include "text_compare.h"
#include "tool_questions.h"
#include "unknown_findings.h"

#include <memory>

namespace olv {
namespace {

using namespace tool_questions;

using platform::CommandRunner;
using platform::ShellStop;
using platform::System;

// Where a finding came from: its command lines, or why they told nothing.
void Noted(
    MachineFindings& findings, const char* name, const std::optional<std::string>& why, std::string asked)
{
    // The reason the answer told nothing takes precedence; only when there is no reason does the
    // entry name the command lines that were asked.
    findings.sources.emplace_back(name, why ? *why : std::move(asked));
}

void GatherOSVersion(ProbeAsking& asking, MachineFindings& findings)
{
    findings.osVersion = asking.Version();
    findings.sources.emplace_back("os_version",
        findings.osVersion ? "the system's version (Gestalt)"
                           : "the system did not tell its version (Gestalt \"sysv\")");
}

void GatherProcessor(ProbeAsking& asking, MachineFindings& findings)
{
    const std::string output = asking.Run(kProcessorCommand);
    findings.processor = ProcessorIn(output);
    Noted(findings, "processor", ProcessorUnknown(output), kProcessorCommand);
}

void GatherEFI(ProbeAsking& asking, MachineFindings& findings)
{
    const std::string output = asking.Run(kFirmwareCommand);
    findings.firmware = FirmwareIn(output);
    Noted(findings, "efi", FirmwareUnknown(output), kFirmwareCommand);
}

void GatherKernelBootMode(ProbeAsking& asking, MachineFindings& findings)
{
    const std::string preferences = asking.Run(kBootPreferencesCommand);
    const std::string variables = asking.Run(kFirmwareVariablesCommand);
    findings.bootMode = BootModeIn(preferences, variables);
    // Both command lines go into a single entry, joined by "; ".
    Noted(findings, "kernel_boot_mode", BootModeUnknown(preferences, variables),
        std::string(kBootPreferencesCommand) + "; " + kFirmwareVariablesCommand);
}

void GatherKernelMode(ProbeAsking& asking, MachineFindings& findings)
{
    const std::string output = asking.Run(kSoftwareReportCommand);
    // This uses the version the OS-version probe wrote earlier into the same findings, so this
    // probe must run after that one.
    findings.kernel = KernelIn(output, findings.osVersion);
    Noted(findings, "kernel_mode", KernelModeUnknown(output, BelowTenSix(findings.osVersion)),
        kSoftwareReportCommand);
}

void GatherSupportedStatus(ProbeAsking& asking, MachineFindings& findings)
{
    const std::string output = asking.Run(kModelCommand);
    findings.model = ModelIdentifierIn(output);
    // An empty model matches no table and takes the unknown verdict.
    findings.verdict = ClassifyModel(findings.model).verdict;
    Noted(findings, "mac_model", ModelUnknown(output, findings.model), kModelCommand);
}

} // namespace

ConfiguredBootModes ReadConfiguredBootModes(CommandRunner& runner)
{
    ConfiguredBootModes modes;
    const std::string preferences = runner.Run(kBootPreferencesCommand);
    // An empty or failed answer keeps the default of 32.
    if (ContainsIgnoringCase(preferences, "arch=x86_64"))
        modes.bootPreferences = 64;
    const std::string variables = runner.Run(kFirmwareVariablesCommand);
    if (ContainsIgnoringCase(variables, "arch=x86_64"))
        modes.firmwareVariables = 64;
    // Answered only when both tools gave some output, so a setting can read 32 while `answered` is
    // false.
    modes.answered = !preferences.empty() && !variables.empty();
    return modes;
}

std::optional<int32_t> ProcessorIn(std::string_view sysctlAnswer)
{
    // ": 1" is tested first, so an answer holding both texts reads as 64.
    if (ContainsIgnoringCase(sysctlAnswer, "hw.cpu64bit_capable: 1"))
        return 64;
    if (ContainsIgnoringCase(sysctlAnswer, "hw.cpu64bit_capable: 0"))
        return 32;
    return std::nullopt;
}

Firmware FirmwareIn(std::string_view ioregAnswer)
{
    if (ContainsIgnoringCase(ioregAnswer, "EFI64"))
        return Firmware::EFI64;
    if (ContainsIgnoringCase(ioregAnswer, "EFI32"))
        return Firmware::EFI32;
    return Firmware::Unknown;
}

std::optional<int32_t> BootModeIn(std::string_view bootPreferences, std::string_view firmwareVariables)
{
    // Nothing is read as asking for 32-bit: 32 is what the Mac starts when neither asks for 64.
    if (ContainsIgnoringCase(bootPreferences, "arch=x86_64")
        || ContainsIgnoringCase(firmwareVariables, "arch=x86_64"))
        return 64;
    // When neither setting asks for 64, BootModeUnknown decides whether the 32 can stand; if it
    // gives a reason, there is no reading.
    if (BootModeUnknown(bootPreferences, firmwareVariables))
        return std::nullopt;
    return 32;
}

std::optional<int32_t> KernelIn(
    std::string_view softwareReport, std::optional<platform::SystemVersion> version)
{
    // The first answer line found anywhere in the report, ignoring case, gives 64.
    for (const char* line : kKernel64AnswerLines) {
        if (ContainsIgnoringCase(softwareReport, line))
            return 64;
    }
    if (KernelModeUnknown(softwareReport, BelowTenSix(version)))
        return std::nullopt;
    return 32;
}

std::string ModelIdentifierIn(std::string_view output)
{
    constexpr std::string_view separator = "hw.model: ";
    // For "hw.model: MacBookPro5,1\r\n", start moves past the ten-character separator to 10. No
    // second separator is found, and the LF and then the CR are dropped, giving "MacBookPro5,1".
    size_t start = FindIgnoringCase(output, separator);
    if (start == std::string_view::npos)
        return {};
    start += separator.size();
    size_t end = FindIgnoringCase(output, separator, start);
    std::string_view model
        = output.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!model.empty() && model.back() == '\n') {
        model.remove_suffix(1);
        if (!model.empty() && model.back() == '\r')
            model.remove_suffix(1);
    }
    return std::string(model);
}

ProbeAsking::ProbeAsking(System& system, const ShellStop* stop, std::string label, MachineFindings& findings)
    : system_(system)
    , stop_(stop)
    , label_(std::move(label))
    , findings_(findings)
{
}

std::string ProbeAsking::Run(const std::string& commandLine)
{
    // The runner is made at the first Run and reused for the probe's later commands, so a probe
    // that asks nothing never makes one.
    if (!runner_)
        runner_ = system_.NewCommandRunner(stop_);
    std::string output = runner_->Run(commandLine);
    // The failure carries no exception, only the label, the command line and how it ended. The
    // output is still returned to the probe.
    if (runner_->LastEnd() != platform::ShellEnd::Finished)
        findings_.failures.push_back({ label_, nullptr, commandLine, runner_->LastEnd() });
    return output;
}

std::optional<platform::SystemVersion> ProbeAsking::Version()
{
    return system_.Version(stop_);
}

std::string ProbeStep::Label() const
{
    return std::string("Window_Main.") + name;
}

const std::vector<ProbeStep>& ProbeSteps()
{
    static const std::vector<ProbeStep> steps = {
        { Probe::OSVersion, "Determine_OS_Version", GatherOSVersion },
        { Probe::Processor, "Determine_Processor", GatherProcessor },
        { Probe::EFI, "Determine_EFI", GatherEFI },
        { Probe::KernelBootMode, "Determine_KernelBootMode", GatherKernelBootMode },
        { Probe::KernelMode, "Determine_KernelMode", GatherKernelMode },
        { Probe::SupportedStatus, "Determine_SupportedStatus", GatherSupportedStatus },
    };
    return steps;
}

void Gather(const ProbeStep& step, System& system, const ShellStop* stop, MachineFindings& findings)
{
    // Written only when the whole probe has run: one that raises leaves nothing of its own.
    MachineFindings gathered = findings;
    try {
        ProbeAsking asking(system, stop, step.Label(), gathered);
        step.gather(asking, gathered);
        // Moving the copy back also brings the failures that Run noted along the way.
        findings = std::move(gathered);
    } catch (...) {
        // What did not end before it raised is told with it.
        for (size_t i = findings.failures.size(); i < gathered.failures.size(); ++i)
            findings.failures.push_back(gathered.failures[i]);
        // The raised exception is kept with an empty command line and Finished as its end.
        findings.failures.push_back(
            { step.Label(), std::current_exception(), {}, platform::ShellEnd::Finished });
    }
}

MachineFindings GatherAll(System& system, const ShellStop* stop)
{
    MachineFindings findings;
    // Each step sees what the earlier steps wrote, and a step that raises does not stop the ones
    // after it.
    for (const ProbeStep& step : ProbeSteps())
        Gather(step, system, stop, findings);
    return findings;
}

} // namespace olv
