#include "mode_switch.h"

#include "base/error_handling.h"
#include "mode_script.h"
#include "probe/probes.h"

#include <string>
#include <vector>

namespace olv {
namespace {

constexpr char kShell[] = "/bin/sh";

} // namespace

ModeSwitch::ModeSwitch(
    ModeSwitchView& view, MainWindowRecord& record, platform::System& system, platform::EventLoop& loop)
    : view_(view)
    , record_(record)
    , system_(system)
    , loop_(loop)
    , authSh_(system.NewPrivilegeBroker())
{
    authSh_.Answered = [this](bool started) { authSh_Answered(started); };
    authSh_.Completed = [this] { authSh_Completed(); };
    authSh_.DataAvailable = [this] { authSh_DataAvailable(); };
}

ModeSwitch::~ModeSwitch()
{
    *alive_ = false;
    Stop();
    watch_.reset();
    bound_.reset();
}

void ModeSwitch::Stop()
{
    if (readBackStop_)
        readBackStop_->Request();
    if (readBack_.joinable())
        readBack_.join();
}

bool ModeSwitch::RB_Choose_Action(int index)
{
    RunGuarded("RB_Choose.Action", [&] { Request(index); });
    return Switching();
}

void ModeSwitch::Request(int index)
{
    if (index == record_.ActiveRadioButton || requested_)
        return;

    const std::string text = ModeScriptText(index);
    const std::filesystem::path home = system_.HomeFolder();
    if (int error = WriteUnnamedScript(home, text); error != 0) {
        SwitchEnd end;
        end.kind = SwitchEnd::Kind::ScriptNotWritten;
        end.index = index;
        end.number = error;
        End(end);
        return;
    }

    // The path only names the script for /bin/sh; root runs a file of its own with the text and
    // never opens anything at that path.
    const std::string script = (home / kModeScriptName).string();
    const platform::ExpectedScript expected { script, text };
    requested_ = index;
    configured_ = record_.ActiveRadioButton;
    following_ = true;
    // The dialog is waited for on the runner's thread; its answer wakes this one.
    auto answered = [this, alive = alive_] {
        loop_.Post([this, alive] {
            if (*alive)
                Follow();
        });
    };
    if (!authSh_.BeginAuthorizeAndExecute(kShell, { script }, &expected, answered))
        authSh_Answered(false);
}

// Reads what the run has written and wakes again at its time bound, which ends a run that has
// gone silent.
void ModeSwitch::Follow()
{
    authSh_.Poll();
    if (!authSh_.Live()) {
        bound_.reset();
        return;
    }
    const auto left
        = std::chrono::ceil<std::chrono::milliseconds>(authSh_.Deadline() - std::chrono::steady_clock::now());
    bound_ = loop_.After(
        std::max(left, std::chrono::milliseconds(0)) + std::chrono::milliseconds(1), [this] { Follow(); });
}

void ModeSwitch::authSh_Answered(bool started)
{
    following_ = false;
    if (!requested_)
        return;
    if (!started) {
        SwitchEnd end;
        end.index = *requested_;
        end.number = authSh_.ErrorNumber();
        // A refusal the person chose is not told.
        if (end.number == 0 || end.number == platform::kAuthorizationDenied) {
            end.kind = SwitchEnd::Kind::Cancelled;
        } else {
            end.kind = SwitchEnd::Kind::NotStarted;
            end.reason = authSh_.RefusalReason();
        }
        End(end);
        return;
    }
    record_.ActiveRadioButton = *requested_;
    watch_ = loop_.WatchReadable(authSh_.Descriptor(), [this] { Follow(); });
}

void ModeSwitch::authSh_Completed()
{
    watch_.reset();
    bound_.reset();
    if (!requested_ || record_.ActiveRadioButton != *requested_)
        return;
    SwitchEnd end;
    end.index = *requested_;
    const std::optional<int> status = authSh_.ToolStatus();
    if (!status) {
        end.kind = SwitchEnd::Kind::NoEnd;
        End(end);
        return;
    }
    if (*status != 0) {
        end.kind = SwitchEnd::Kind::ScriptStatus;
        end.number = *status;
        End(end);
        return;
    }
    // Read back as the boot-mode probe reads them, with the same bounded tools, away from this
    // thread.
    if (readBack_.joinable())
        readBack_.join();
    readBackStop_ = std::make_unique<platform::ShellStop>();
    readBack_ = std::thread([this, alive = alive_, stop = readBackStop_.get()] {
        ConfiguredBootModes modes { 0, 0, false };
        try {
            modes = ReadConfiguredBootModes(*system_.NewCommandRunner(stop));
        } catch (const std::exception&) {
        }
        if (stop->Requested())
            return;
        loop_.Post([this, alive, modes] {
            if (*alive)
                ReadBack(modes);
        });
    });
}

void ModeSwitch::ReadBack(const ConfiguredBootModes& modes)
{
    if (!requested_)
        return;
    SwitchEnd end;
    end.index = *requested_;
    const int wanted = *requested_ == 1 ? 64 : 32;
    // Unread settings are no proof: a failed reading looks like the default, 32.
    if (!modes.answered) {
        end.kind = SwitchEnd::Kind::NotReadBack;
    } else if (modes.bootPreferences != wanted || modes.firmwareVariables != wanted) {
        end.kind = SwitchEnd::Kind::ReadBack;
        end.bootPreferences = modes.bootPreferences;
        end.firmwareVariables = modes.firmwareVariables;
    } else {
        end.showRestartNotice = record_.ShowWarningRestartRequired;
        record_.ShowWarningRestartRequired = false;
    }
    End(end);
}

void ModeSwitch::End(SwitchEnd end)
{
    if (requested_ && end.kind != SwitchEnd::Kind::Switched)
        record_.ActiveRadioButton = configured_;
    requested_.reset();
    following_ = false;
    view_.SwitchEnded(end);
}

} // namespace olv
