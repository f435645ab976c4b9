#include "inspection.h"

#include "base/error_handling.h"
#include "platform/shell.h"
#include "probe/probes.h"

#include <sstream>

namespace olv::inspect {
namespace {

// The report line of a probe that raised: the program's own exceptions as the error report
// names them, any other by what it says.
std::string RaisedLine(const std::exception_ptr& error, const std::string& label)
{
    if (std::optional<std::string> message = ErrorMessageFor(error, label))
        return *message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return std::string(e.what()) + " in " + label;
    } catch (...) {
        return "Unknown exception in " + label;
    }
}

std::string UnfinishedLine(const ProbeFailure& failure)
{
    std::ostringstream message;
    if (failure.end == platform::ShellEnd::TimedOut) {
        const auto limit = platform::CommandTimeLimit().count();
        message << "Time-out in " << failure.label << ": " << failure.commandLine << " did not end within ";
        if (limit % 1000 == 0)
            message << limit / 1000 << " s";
        else
            message << limit << " ms";
    } else {
        message << "Too much output in " << failure.label << ": " << failure.commandLine
                << " printed more than " << (platform::kCommandOutputLimit >> 20) << " MiB";
    }
    return message.str();
}

// Keeps `value` when it is known and its probe did not raise; else the finding is unknown, and
// why is told unless its probe's failure was told already.
template <typename T>
std::optional<T> Judged(const char* name, const std::optional<T>& value, const MachineFindings& found,
    const std::string& label, std::vector<std::string>& errors)
{
    if (value && !found.Raised(label))
        return value;
    if (!found.Failed(label)) {
        const std::string source = found.SourceOf(name);
        errors.push_back(std::string(name) + " unknown: " + (source.empty() ? "no source tells it" : source));
    }
    return std::nullopt;
}

std::string LabelOf(Probe probe)
{
    for (const ProbeStep& step : ProbeSteps()) {
        if (step.probe == probe)
            return step.Label();
    }
    return {};
}

std::optional<int32_t> FirmwareWidth(Firmware firmware)
{
    if (firmware == Firmware::EFI64)
        return 64;
    if (firmware == Firmware::EFI32)
        return 32;
    return std::nullopt;
}

} // namespace

std::string VersionText(const platform::SystemVersion& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "."
        + std::to_string(version.bugfix);
}

Findings Inspect(platform::System& system)
{
    const MachineFindings found = GatherAll(system);
    Findings findings;
    std::vector<std::string>& errors = findings.errors;
    for (const ProbeFailure& failure : found.failures)
        errors.push_back(failure.error ? RaisedLine(failure.error, failure.label) : UnfinishedLine(failure));

    // As the window leaves its group: the version probe allows it, an unrecognised firmware stops it.
    const std::string efiLabel = LabelOf(Probe::EFI);
    findings.modeSelectionEnabled
        = !BelowTenSix(found.osVersion) && (FirmwareRecognised(found.firmware) || found.Raised(efiLabel));

    std::optional<std::string> version;
    if (found.osVersion)
        version = VersionText(*found.osVersion);
    findings.osVersion = Judged("os_version", version, found, LabelOf(Probe::OSVersion), errors);
    findings.processor = Judged("processor", found.processor, found, LabelOf(Probe::Processor), errors);
    findings.efi = Judged("efi", FirmwareWidth(found.firmware), found, efiLabel, errors);
    findings.kernelBootMode
        = Judged("kernel_boot_mode", found.bootMode, found, LabelOf(Probe::KernelBootMode), errors);
    findings.kernelMode = Judged("kernel_mode", found.kernel, found, LabelOf(Probe::KernelMode), errors);
    const std::string modelLabel = LabelOf(Probe::SupportedStatus);
    findings.macModel
        = Judged("mac_model", found.model.empty() ? std::nullopt : std::optional<std::string>(found.model),
            found, modelLabel, errors);
    // The verdict needs the model: an unknown model's cause is told once.
    if (findings.macModel)
        findings.modelSupported = found.verdict;
    return findings;
}

Findings InspectThisMachine(const MachineFindings& facts)
{
    Findings findings;
    findings.source = FindingsSource::ThisMachine;
    findings.modeSelectionEnabled = false;
    findings.sources = facts.sources;
    std::vector<std::string>& errors = findings.errors;
    auto judged
        = [&](const char* name, auto value) { return Judged(name, value, facts, std::string(), errors); };
    findings.osVersion = judged(
        "os_version", facts.system.empty() ? std::nullopt : std::optional<std::string>(facts.system));
    findings.processor = judged("processor", facts.processor);
    findings.noEfi = facts.firmware == Firmware::None;
    if (!findings.noEfi)
        findings.efi = judged("efi", FirmwareWidth(facts.firmware));
    findings.kernelBootMode = judged("kernel_boot_mode", facts.bootMode);
    findings.kernelMode = judged("kernel_mode", facts.kernel);
    findings.macModel
        = judged("mac_model", facts.model.empty() ? std::nullopt : std::optional<std::string>(facts.model));
    if (findings.macModel)
        findings.modelSupported = facts.verdict;
    return findings;
}

} // namespace olv::inspect
