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

std::unique_ptr<CommandRunner> NewRunner(ProbeContext& context)
{
    return context.system.NewCommandRunner(context.stop);
}

std::optional<int32_t> AskGestalt(ProbeContext& context, std::string_view selector)
{
    return context.system.Gestalt(selector, context.stop);
}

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

} // namespace

void Determine_OS_Version(ProbeContext& context)
{
    RunGuarded("Window_Main.Determine_OS_Version", [&] {
        // A system that does not answer counts as 10.6 or later: the switch stays allowed.
        std::optional<int32_t> version = AskGestalt(context, "sysv");
        if (version && *version < kVersion10_6) {
            context.view.SetModeSelectionEnabled(false);
            context.record.ShowWarningRestartRequired = false;
            context.view.ShowNoLeoWarning();
        } else {
            context.record.ShowWarningRestartRequired = true;
            context.view.SetModeSelectionEnabled(true);
        }
    });
}

void Determine_Processor(ProbeContext& context)
{
    RunGuarded("Window_Main.Determine_Processor", [&] {
        std::unique_ptr<CommandRunner> runner = NewRunner(context);
        std::string output = runner->Run(kProcessorCommand);
        context.view.SetPicture(StatusCanvas::Processor,
            ContainsIgnoringCase(output, "hw.cpu64bit_capable: 1") ? "Processor 64 bit.png"
                                                                   : "Processor 32 bit.png");
    });
}

void Determine_EFI(ProbeContext& context)
{
    RunGuarded("Window_Main.Determine_EFI", [&] {
        std::unique_ptr<CommandRunner> runner = NewRunner(context);
        std::string output = runner->Run(kFirmwareCommand);
        if (ContainsIgnoringCase(output, "EFI32")) {
            context.record.EFI = 32;
            context.view.SetPicture(StatusCanvas::EFI, "EFI 32bit.png");
        }
        // Both present: the 64-bit finding stands.
        if (ContainsIgnoringCase(output, "EFI64")) {
            context.record.EFI = 64;
            context.view.SetPicture(StatusCanvas::EFI, "EFI 64bit.png");
        }
        if (context.record.EFI == -1) {
            context.view.SetPicture(StatusCanvas::EFI, "EFI unknown.png");
            context.view.SetModeSelectionEnabled(false);
            context.record.ShowWarningRestartRequired = false;
        }
    });
}

ConfiguredBootModes ReadConfiguredBootModes(CommandRunner& runner)
{
    ConfiguredBootModes modes;
    if (ContainsIgnoringCase(runner.Run(kBootPreferencesCommand), "arch=x86_64"))
        modes.bootPreferences = 64;
    if (ContainsIgnoringCase(runner.Run(kFirmwareVariablesCommand), "arch=x86_64"))
        modes.firmwareVariables = 64;
    return modes;
}

void Determine_KernelBootMode(ProbeContext& context)
{
    RunGuarded("Window_Main.Determine_KernelBootMode", [&] {
        std::unique_ptr<CommandRunner> runner = NewRunner(context);
        // Either source asking for x86_64 suffices; nothing is read as asking for 32-bit.
        const ConfiguredBootModes modes = ReadConfiguredBootModes(*runner);
        GlobalProperties::KernelBootMode
            = modes.bootPreferences == 64 || modes.firmwareVariables == 64 ? 64 : 32;

        // Selecting raises the buttons' Action event; SetRadioButtons is still set, so the mode
        // switch takes it for the program's own and ignores it.
        int32_t index = GlobalProperties::KernelBootMode == 64 ? 1 : 0;
        context.view.SelectRadioButton(index);
        context.record.ActiveRadioButton = index;
        context.view.SetPicture(StatusCanvas::KernelBootMode,
            index == 1 ? "Kernel Boot Mode 64bit.png" : "Kernel Boot Mode 32bit.png");
    });
}

void Determine_KernelMode(ProbeContext& context)
{
    RunGuarded("Window_Main.Determine_KernelMode", [&] {
        std::unique_ptr<CommandRunner> runner = NewRunner(context);
        std::string output = runner->Run(kSoftwareReportCommand);
        // Never set back to 32: the record starts there.
        for (const char* line : kKernel64AnswerLines) {
            if (ContainsIgnoringCase(output, line))
                GlobalProperties::KernelMode = 64;
        }
        context.view.SetPicture(StatusCanvas::KernelMode,
            GlobalProperties::KernelMode == 64 ? "kernel 64bit.png" : "kernel 32bit.png");
    });
}

void Determine_SupportedStatus(ProbeContext& context)
{
    RunGuarded("Window_Main.Determine_SupportedStatus", [&] {
        std::unique_ptr<CommandRunner> runner = NewRunner(context);
        GlobalProperties::MacModel = ModelIdentifierIn(runner->Run(kModelCommand));
        const ModelTable& table = ClassifyModel(GlobalProperties::MacModel);
        context.record.ModelSupported = table.verdict;
        context.view.SetPicture(StatusCanvas::Checkmark, table.picture);
        context.view.SetSupportedHelpTag(Localized(table.helpTag));
        context.view.SetConfigurationCaption(Localized(main_window_texts::kGB_MachineConfiguration) + " ("
            + GlobalProperties::MacModel + "):");
    });
}

const std::vector<ProbeStep>& ProbeSteps()
{
    static const std::vector<ProbeStep> steps = {
        { "Determine_OS_Version", {}, { "sysv" }, Determine_OS_Version },
        { "Determine_Processor", { kProcessorCommand }, {}, Determine_Processor },
        { "Determine_EFI", { kFirmwareCommand }, {}, Determine_EFI },
        { "Determine_KernelBootMode", { kBootPreferencesCommand, kFirmwareVariablesCommand }, {},
            Determine_KernelBootMode },
        { "Determine_KernelMode", { kSoftwareReportCommand }, {}, Determine_KernelMode },
        { "Determine_SupportedStatus", { kModelCommand }, {}, Determine_SupportedStatus },
    };
    return steps;
}

void RunAllProbes(ProbeContext& context)
{
    for (const ProbeStep& step : ProbeSteps())
        step.run(context);
}

} // namespace olv
