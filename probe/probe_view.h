// What the probes change on the main window; the window and olv-inspect each provide one.
#pragma once

#include <string>

namespace olv {

enum class StatusCanvas { Processor, EFI, KernelBootMode, KernelMode, Checkmark };

class ProbeView {
public:
    virtual ~ProbeView() = default;

    // Shows the picture with this file name from the resources folder, e.g. "EFI 64bit.png".
    virtual void SetPicture(StatusCanvas canvas, const std::string& fileName) = 0;
    // GB_Select_Startup_Mode.
    virtual void SetModeSelectionEnabled(bool enabled) = 0;
    // Help tag of GB_Select_Startup_Mode.
    virtual void SetModeSelectionHelpTag(const std::string& text) = 0;
    // Selects button `index` of RB_Choose; asks the mode switch for nothing.
    virtual void SelectRadioButton(int index) = 0;
    // Help tag of GB_Supported.
    virtual void SetSupportedHelpTag(const std::string& text) = 0;
    // Caption of GB_Machine_Configuration.
    virtual void SetConfigurationCaption(const std::string& text) = 0;
    // Window_NoLeoWarning as a sheet of the main window; not waited for.
    virtual void ShowNoLeoWarning() = 0;
};

} // namespace olv
