#include "probes.h"

#include "base/error_handling.h"
#include "base/exceptions.h"
#include "main_window_texts.h"
#include "model_tables.h"
#include "text_compare.h"
#include "tool_questions.h"

#include <memory>

namespace olv {
namespace {

constexpr int32_t kVersion10_6 = 0x1060;

using namespace tool_questions;

using platform::CommandRunner;
using platform::ShellStop;
using platform::System;

// The model identifier in `sysctl hw.model`'s output: the text after the first "hw.model: " up
// to the next one or the end, without the line end sysctl puts after it. Only a final LF or
// CRLF goes: an output without one keeps its last character.
std::string ModelIdentifierIn(std::string_view output)
{
    constexpr std::string_view separator = "hw.model: ";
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

void ReadOSVersion(System& system, const ShellStop* stop, ProbeReading& reading)
{
    reading.systemVersion = system.Gestalt("sysv", stop);
}

void ShowOSVersion(ProbeContext& context, const ProbeReading& reading)
{
    // A system that does not answer counts as 10.6 or later: the switch stays allowed.
    if (reading.systemVersion && *reading.systemVersion < kVersion10_6) {
        context.view.SetModeSelectionEnabled(false);
        context.record.ShowWarningRestartRequired = false;
        context.view.ShowNoLeoWarning();
    } else {
        context.record.ShowWarningRestartRequired = true;
        context.view.SetModeSelectionEnabled(true);
    }
}

void ReadProcessor(System& system, const ShellStop* stop, ProbeReading& reading)
{
    reading.processor64 = ContainsIgnoringCase(
        system.NewCommandRunner(stop)->Run(kProcessorCommand), "hw.cpu64bit_capable: 1");
}

void ShowProcessor(ProbeContext& context, const ProbeReading& reading)
{
    context.view.SetPicture(
        StatusCanvas::Processor, reading.processor64 ? "Processor 64 bit.png" : "Processor 32 bit.png");
}

void ReadEFI(System& system, const ShellStop* stop, ProbeReading& reading)
{
    std::string output = system.NewCommandRunner(stop)->Run(kFirmwareCommand);
    reading.firmware32 = ContainsIgnoringCase(output, "EFI32");
    reading.firmware64 = ContainsIgnoringCase(output, "EFI64");
}

void ShowEFI(ProbeContext& context, const ProbeReading& reading)
{
    if (reading.firmware32) {
        context.record.EFI = 32;
        context.view.SetPicture(StatusCanvas::EFI, "EFI 32bit.png");
    }
    // Both present: the 64-bit finding stands.
    if (reading.firmware64) {
        context.record.EFI = 64;
        context.view.SetPicture(StatusCanvas::EFI, "EFI 64bit.png");
    }
    if (context.record.EFI == -1) {
        context.view.SetPicture(StatusCanvas::EFI, "EFI unknown.png");
        context.view.SetModeSelectionEnabled(false);
        context.record.ShowWarningRestartRequired = false;
    }
}

void ReadKernelBootMode(System& system, const ShellStop* stop, ProbeReading& reading)
{
    reading.bootModes = ReadConfiguredBootModes(*system.NewCommandRunner(stop));
}

void ShowKernelBootMode(ProbeContext& context, const ProbeReading& reading)
{
    // Either source asking for x86_64 suffices; nothing is read as asking for 32-bit.
    const ConfiguredBootModes& modes = reading.bootModes;
    GlobalProperties::KernelBootMode = modes.bootPreferences == 64 || modes.firmwareVariables == 64 ? 64 : 32;

    int32_t index = GlobalProperties::KernelBootMode == 64 ? 1 : 0;
    context.view.SelectRadioButton(index);
    context.record.ActiveRadioButton = index;
    context.view.SetPicture(StatusCanvas::KernelBootMode,
        index == 1 ? "Kernel Boot Mode 64bit.png" : "Kernel Boot Mode 32bit.png");
}

void ReadKernelMode(System& system, const ShellStop* stop, ProbeReading& reading)
{
    std::string output = system.NewCommandRunner(stop)->Run(kSoftwareReportCommand);
    for (const char* line : kKernel64AnswerLines) {
        if (ContainsIgnoringCase(output, line))
            reading.kernel64 = true;
    }
}

void ShowKernelMode(ProbeContext& context, const ProbeReading& reading)
{
    // Never set back to 32: the record starts there.
    if (reading.kernel64)
        GlobalProperties::KernelMode = 64;
    context.view.SetPicture(StatusCanvas::KernelMode,
        GlobalProperties::KernelMode == 64 ? "kernel 64bit.png" : "kernel 32bit.png");
}

void ReadSupportedStatus(System& system, const ShellStop* stop, ProbeReading& reading)
{
    reading.model = ModelIdentifierIn(system.NewCommandRunner(stop)->Run(kModelCommand));
}

void ShowSupportedStatus(ProbeContext& context, const ProbeReading& reading)
{
    GlobalProperties::MacModel = reading.model;
    const ModelTable& table = ClassifyModel(GlobalProperties::MacModel);
    context.record.ModelSupported = table.verdict;
    context.view.SetPicture(StatusCanvas::Checkmark, table.picture);
    context.view.SetSupportedHelpTag(Localized(table.helpTag));
    context.view.SetConfigurationCaption(
        Localized(main_window_texts::kGB_MachineConfiguration) + " (" + GlobalProperties::MacModel + "):");
}

void ReadAndShow(const char* name, ProbeContext& context,
    void (*read)(System&, const ShellStop*, ProbeReading&), void (*show)(ProbeContext&, const ProbeReading&))
{
    RunGuarded(std::string("Window_Main.") + name, [&] {
        ProbeReading reading;
        read(context.system, context.stop, reading);
        show(context, reading);
    });
}

} // namespace

ConfiguredBootModes ReadConfiguredBootModes(CommandRunner& runner)
{
    ConfiguredBootModes modes;
    const std::string preferences = runner.Run(kBootPreferencesCommand);
    if (ContainsIgnoringCase(preferences, "arch=x86_64"))
        modes.bootPreferences = 64;
    const std::string variables = runner.Run(kFirmwareVariablesCommand);
    if (ContainsIgnoringCase(variables, "arch=x86_64"))
        modes.firmwareVariables = 64;
    modes.answered = !preferences.empty() && !variables.empty();
    return modes;
}

void Determine_OS_Version(ProbeContext& context)
{
    ReadAndShow("Determine_OS_Version", context, ReadOSVersion, ShowOSVersion);
}

void Determine_Processor(ProbeContext& context)
{
    ReadAndShow("Determine_Processor", context, ReadProcessor, ShowProcessor);
}

void Determine_EFI(ProbeContext& context)
{
    ReadAndShow("Determine_EFI", context, ReadEFI, ShowEFI);
}

void Determine_KernelBootMode(ProbeContext& context)
{
    ReadAndShow("Determine_KernelBootMode", context, ReadKernelBootMode, ShowKernelBootMode);
}

void Determine_KernelMode(ProbeContext& context)
{
    ReadAndShow("Determine_KernelMode", context, ReadKernelMode, ShowKernelMode);
}

void Determine_SupportedStatus(ProbeContext& context)
{
    ReadAndShow("Determine_SupportedStatus", context, ReadSupportedStatus, ShowSupportedStatus);
}

const std::vector<ProbeStep>& ProbeSteps()
{
    static const std::vector<ProbeStep> steps = {
        { "Determine_OS_Version", {}, { "sysv" }, Determine_OS_Version, ReadOSVersion, ShowOSVersion },
        { "Determine_Processor", { kProcessorCommand }, {}, Determine_Processor, ReadProcessor,
            ShowProcessor },
        { "Determine_EFI", { kFirmwareCommand }, {}, Determine_EFI, ReadEFI, ShowEFI },
        { "Determine_KernelBootMode", { kBootPreferencesCommand, kFirmwareVariablesCommand }, {},
            Determine_KernelBootMode, ReadKernelBootMode, ShowKernelBootMode },
        { "Determine_KernelMode", { kSoftwareReportCommand }, {}, Determine_KernelMode, ReadKernelMode,
            ShowKernelMode },
        { "Determine_SupportedStatus", { kModelCommand }, {}, Determine_SupportedStatus, ReadSupportedStatus,
            ShowSupportedStatus },
    };
    return steps;
}

void RunAllProbes(ProbeContext& context)
{
    for (const ProbeStep& step : ProbeSteps())
        step.run(context);
}

} // namespace olv
