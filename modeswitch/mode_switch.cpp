#include "mode_switch.h"

#include "base/error_handling.h"
#include "mode_script.h"
#include "probe/main_window_texts.h"
#include "probe/probes.h"

#include <string>
#include <vector>

namespace olv {
namespace {

constexpr char kShell[] = "/bin/sh";

std::string Filled(const LocalText& text, const std::string& first, const std::string& second = {})
{
    std::string filled = Localized(text);
    if (size_t at = filled.find("%1"); at != std::string::npos)
        filled.replace(at, 2, first);
    if (size_t at = filled.find("%2"); at != std::string::npos)
        filled.replace(at, 2, second);
    return filled;
}

// A refusal the person did not choose is told, with the system's status and its reason.
std::string RefusalMessage(int32_t errorNumber, const std::string& reason)
{
    if (errorNumber == 0 || errorNumber == platform::kAuthorizationDenied)
        return {};
    std::string message = Localized(main_window_texts::k_ErrorOccured) + std::to_string(errorNumber);
    if (!reason.empty())
        message += " (" + reason + ")";
    return message;
}

} // namespace

ModeSwitch::ModeSwitch(
    ModeSwitchView& view, MainWindowRecord& record, AuthorizationShell& authSh, platform::System& system)
    : view_(view)
    , record_(record)
    , authSh_(authSh)
    , system_(system)
{
}

void ModeSwitch::RB_Choose_Action(int index)
{
    RunGuarded("RB_Choose.Action", [&] { Request(index); });
}

void ModeSwitch::Request(int index)
{
    // The boot-mode probe's selection at start-up, whatever its index.
    if (record_.SetRadioButtons) {
        record_.SetRadioButtons = false;
        return;
    }
    if (index == record_.ActiveRadioButton || requested_)
        return;

    const std::string text = ModeScriptText(index);
    const std::filesystem::path home = system_.HomeFolder();
    if (int error = WriteUnnamedScript(home, text); error != 0) {
        view_.ShowMessage(Localized(main_window_texts::k_ErrorOccured) + std::to_string(error));
        view_.ResetRadioButton(index);
        return;
    }

    // The path only names the script for /bin/sh; root runs a file of its own with the text and
    // never opens anything at that path.
    const std::string script = (home / kModeScriptName).string();
    const platform::ExpectedScript expected { script, text };
    requested_ = index;
    configured_ = record_.ActiveRadioButton;
    view_.SetSwitching(true);
    view_.StartPolling();
    if (!authSh_.BeginAuthorizeAndExecute(kShell, { script }, &expected))
        authSh_Answered(false);
}

void ModeSwitch::authSh_Answered(bool started)
{
    if (!requested_)
        return;
    if (!started) {
        Refused(RefusalMessage(authSh_.ErrorNumber(), authSh_.RefusalReason()));
        return;
    }
    record_.ActiveRadioButton = *requested_;
}

void ModeSwitch::authSh_Completed()
{
    view_.StopPolling();
    if (!requested_ || record_.ActiveRadioButton != *requested_)
        return;
    const std::optional<int> status = authSh_.ToolStatus();
    if (!status) {
        Refused(Localized(main_window_texts::kSwitchNotWritten) + Localized(main_window_texts::kSwitchNoEnd));
        return;
    }
    if (*status != 0) {
        Refused(Localized(main_window_texts::kSwitchNotWritten)
            + Filled(main_window_texts::kSwitchScriptStatus, std::to_string(*status)));
        return;
    }
    // Read back as the boot-mode probe reads them, with the same bounded tools.
    platform::System& system = system_;
    view_.RunAside([this, &system](const platform::ShellStop* stop) -> std::function<void()> {
        try {
            const ConfiguredBootModes modes = ReadConfiguredBootModes(*system.NewCommandRunner(stop));
            return [this, modes] { ReadBack(modes); };
        } catch (const std::exception&) {
            return [this] { ReadBack(ConfiguredBootModes { 0, 0, false }); };
        }
    });
}

void ModeSwitch::ReadBack(const ConfiguredBootModes& modes)
{
    if (!requested_)
        return;
    const int wanted = *requested_ == 1 ? 64 : 32;
    // Unread settings are no proof: a failed reading looks like the default, 32.
    if (!modes.answered) {
        Refused(Localized(main_window_texts::kSwitchNotWritten)
            + Localized(main_window_texts::kSwitchNotReadBack));
        return;
    }
    if (modes.bootPreferences != wanted || modes.firmwareVariables != wanted) {
        Refused(Localized(main_window_texts::kSwitchNotWritten)
            + Filled(main_window_texts::kSwitchReadBack, std::to_string(modes.bootPreferences),
                std::to_string(modes.firmwareVariables)));
        return;
    }
    requested_.reset();
    view_.SetSwitching(false);
    if (record_.ShowWarningRestartRequired) {
        view_.ShowRestartRequiredWarning();
        record_.ShowWarningRestartRequired = false;
    }
}

void ModeSwitch::Refused(const std::string& message)
{
    const int index = *requested_;
    record_.ActiveRadioButton = configured_;
    requested_.reset();
    view_.SetSwitching(false);
    if (!message.empty())
        view_.ShowMessage(message);
    // The other button is the configured one again, so its own event asks for nothing.
    view_.ResetRadioButton(index);
}

} // namespace olv
