// What the mode switch changes on the main window; the window provides it.
#pragma once

#include <functional>
#include <string>

namespace olv {

namespace platform {
class ShellStop;
}

class ModeSwitchView {
public:
    // Work done away from the window's thread; what it returns runs on the window's thread.
    // Commands it runs through `stop` end at once when the window goes, and then nothing of it
    // runs any more.
    using AsideJob = std::function<std::function<void()>(const platform::ShellStop* stop)>;

    virtual ~ModeSwitchView() = default;

    // tmPoller: repeating (every 10 ms) or off.
    virtual void StartPolling() = 0;
    virtual void StopPolling() = 0;
    // Selects the other button of RB_Choose than `index`; raises its Action event.
    virtual void ResetRadioButton(int index) = 0;
    // The single Window_RestartRequiredWarning, shown plainly; not waited for.
    virtual void ShowRestartRequiredWarning() = 0;
    // A modal message box.
    virtual void ShowMessage(const std::string& text) = 0;
    // While a request is under way (the dialog, the run, the reading back) the selection takes
    // no other request.
    virtual void SetSwitching(bool switching) = 0;
    virtual void RunAside(AsideJob job) = 0;
};

} // namespace olv
