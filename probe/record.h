// The machine-configuration record: what the probes found and the mode-selection state.
#pragma once

#include <cstdint>
#include <string>

// The preference read at start: a module global, set to its initial value at start.
namespace GlobalProperties {
inline bool DontShowWarningToReadWebsite = false;

// Back to the values of a fresh start (the program calls it first; tests between cases).
void ResetRecord();
} // namespace GlobalProperties

namespace olv {

// What the main window shows and its mode selection's state; it lives with the window, which hands
// the facts the feedback request needs to it when it opens one.
struct MainWindowRecord {
    int32_t KernelMode = 32; // running kernel: 32 or 64
    int32_t KernelBootMode = 32; // configured for the next start: 32 or 64
    std::string MacModel; // e.g. "MacBookPro5,1"; empty when unknown
    int32_t EFI = -1; // 32, 64, or -1 while not recognised
    bool ShowWarningRestartRequired = false;
    int32_t ActiveRadioButton = 0; // 0: 32-bit, 1: 64-bit
    std::string ModelSupported; // "capable", "default", "capable but not supported", ...
    bool IsMac = true; // false for a computer that is not a Mac: no feedback is asked for it
};

} // namespace olv
