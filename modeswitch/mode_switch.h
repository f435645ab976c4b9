// The mode-switch request: a choice of radio button becomes a script run as root, the run is
// followed to its end on the owner's event loop, and the boot settings are read back before the
// restart notice shows. Nothing here waits on the owner's thread.
#pragma once

#include "authorization_shell.h"
#include "mode_switch_view.h"
#include "platform/event_loop.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "probe/record.h"

#include <memory>
#include <optional>
#include <thread>

namespace olv {

struct ConfiguredBootModes;

class ModeSwitch {
public:
    // The script is written in `system`'s home folder and run by its privilege broker; the run
    // is followed on `loop`. `view`, `record`, `system` and `loop` outlive it.
    ModeSwitch(
        ModeSwitchView& view, MainWindowRecord& record, platform::System& system, platform::EventLoop& loop);
    // A reading back still under way is ended and nothing more reaches the view; the runner then
    // ends a run still under way.
    ~ModeSwitch();
    ModeSwitch(const ModeSwitch&) = delete;
    ModeSwitch& operator=(const ModeSwitch&) = delete;

    // The person chose RB_Choose(index). True when a request is now under way; its end comes
    // to the view. Exceptions go to the central handler under "RB_Choose.Action".
    bool RB_Choose_Action(int index);

    // Ends a reading back still under way (its command at once) and waits for it: the program is
    // quitting, and that request does not end.
    void Stop();

    // From the choice until the settings have been read back or the request refused.
    bool Switching() const { return requested_.has_value(); }
    // The dialog or a run is being followed.
    bool Following() const { return following_ || watch_ != nullptr; }

    // The privileged runner; it keeps its authorization as long as the switch lives.
    AuthorizationShell& authSh() { return authSh_; }

private:
    void Request(int index);
    void Follow();
    void authSh_Answered(bool started);
    void authSh_Completed();
    // The script's output is never shown; it stays in the runner's buffer.
    void authSh_DataAvailable() { }
    void ReadBack(const ConfiguredBootModes& modes);
    void End(SwitchEnd end);

    ModeSwitchView& view_;
    MainWindowRecord& record_;
    platform::System& system_;
    platform::EventLoop& loop_;
    AuthorizationShell authSh_;
    std::optional<int> requested_; // the index asked for
    int configured_ = 0; // ActiveRadioButton before the request
    bool following_ = false; // the dialog's answer is awaited
    std::unique_ptr<platform::EventLoop::Handle> watch_; // the run's stream
    std::unique_ptr<platform::EventLoop::Handle> bound_; // the run's time bound
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<platform::ShellStop> readBackStop_; // one for each reading back
    std::thread readBack_;
};

} // namespace olv
