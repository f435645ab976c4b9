// The mode-switch request: a choice of radio button becomes a script run as root, the run is
// followed to its end, and the boot settings are read back before the restart notice shows. The
// window forwards its events here; nothing here waits on the window's thread.
#pragma once

#include "authorization_shell.h"
#include "mode_switch_view.h"
#include "platform/system.h"
#include "probe/record.h"

#include <optional>
#include <string>

namespace olv {

struct ConfiguredBootModes;

class ModeSwitch {
public:
    // The script is written in `system`'s home folder; the settings are read back with its tools.
    ModeSwitch(
        ModeSwitchView& view, MainWindowRecord& record, AuthorizationShell& authSh, platform::System& system);
    ModeSwitch(const ModeSwitch&) = delete;
    ModeSwitch& operator=(const ModeSwitch&) = delete;

    // The Action event of RB_Choose(index), whether clicked or selected by the program.
    // Exceptions go to the central handler under "RB_Choose.Action".
    void RB_Choose_Action(int index);

    // authSh's Answered event: the dialog has been answered.
    void authSh_Answered(bool started);
    // authSh's Completed event: the timer stops and the boot settings are read back.
    void authSh_Completed();
    // authSh's DataAvailable event: the script's output is never shown; it stays buffered.
    void authSh_DataAvailable() { }
    // tmPoller's Action event.
    void tmPoller_Action() { authSh_.Poll(); }

    // From the click until the settings have been read back.
    bool Switching() const { return requested_.has_value(); }

private:
    void Request(int index);
    void ReadBack(const ConfiguredBootModes& modes);
    // Ends the request without a switch: the selection goes back, `message` (when any) shows.
    void Refused(const std::string& message);

    ModeSwitchView& view_;
    MainWindowRecord& record_;
    AuthorizationShell& authSh_;
    platform::System& system_;
    std::optional<int> requested_; // the index asked for
    int configured_ = 0; // ActiveRadioButton before the request
};

} // namespace olv
