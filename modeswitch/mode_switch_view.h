// What the mode switch changes on the main window; the window provides it.
#pragma once

#include <string>

namespace olv {

class ModeSwitchView {
public:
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
};

} // namespace olv
