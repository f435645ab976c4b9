// The mode-switch request: a choice of radio button becomes a script run as root, and the run
// is followed to its end. The window forwards its events here.
#pragma once

#include "authorization_shell.h"
#include "mode_switch_view.h"
#include "platform/system.h"
#include "probe/record.h"

namespace olv {

class ModeSwitch {
public:
    // The script goes into `system`'s home folder and is made executable with its shell.
    ModeSwitch(
        ModeSwitchView& view, MainWindowRecord& record, AuthorizationShell& authSh, platform::System& system);
    ModeSwitch(const ModeSwitch&) = delete;
    ModeSwitch& operator=(const ModeSwitch&) = delete;

    // The Action event of RB_Choose(index), whether clicked or selected by the program.
    // Exceptions go to the central handler under "RB_Choose.Action".
    void RB_Choose_Action(int index);

    // authSh's Completed event: the timer stops.
    void authSh_Completed();
    // authSh's DataAvailable event: the script's output is never shown; it stays buffered.
    void authSh_DataAvailable() { }
    // tmPoller's Action event.
    void tmPoller_Action() { authSh_.Poll(); }

private:
    void Request(int index);

    ModeSwitchView& view_;
    MainWindowRecord& record_;
    AuthorizationShell& authSh_;
    platform::System& system_;
};

} // namespace olv
