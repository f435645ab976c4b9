// The main window's texts that GUI-free code sets: the configuration caption and the help tags
// of the "Supported?" group (one per verdict) from the probes.
#pragma once

#include "base/local_text.h"

namespace olv::main_window_texts {

inline constexpr LocalText kGB_MachineConfiguration { "Window_Main", "kGB_MachineConfiguration",
    "Your Current Configuration" };

inline constexpr LocalText kGB_MacSupportedHT { "Window_Main", "kGB_MacSupportedHT",
    "The green check mark indicates that running the kernel in 64-bit mode on your Mac is officially "
    "supported by Apple." };

inline constexpr LocalText kGB_MacNotOfficiallySupportedButWorks { "Window_Main",
    "kGB_MacNotOfficiallySupportedButWorks",
    "A green check mark on top of a red cross means that while Apple does not list your model in the "
    "officially supported list it is able to run a 64-bit kernel." };

inline constexpr LocalText kGB_MacCapableButNotSupported { "Window_Main", "kGB_MacCapableButNotSupported",
    "A green check mark with a forbidden sign means that your Mac is technically able to run a 64-bit "
    "kernel but that this is not currently supported by Apple so you can't boot into a 64-bit kernel." };

inline constexpr LocalText kGB_MacNotCapableHT { "Window_Main", "kGB_MacNotCapableHT",
    "The red cross indicates that running the kernel in 64-bit mode is not possible on your Mac." };

inline constexpr LocalText kGB_MacNotKnownHT { "Window_Main", "kGB_MacNotKnownHT",
    "Your Mac model is not yet known to this program. Maybe there is a newer version of this program "
    "available?" };

// On a machine that is not a Mac under Mac OS X: the configuration group's caption (the model or
// product name follows in brackets), why the mode selection is disabled (%1: the running
// system's name), and the verdict's help tag on a computer that is not a Mac.
inline constexpr LocalText kGB_ThisComputer { "Window_Main", "kGB_ThisComputer", "This computer" };
inline constexpr LocalText kGB_Olvander_NotMacOSX_HT { "Window_Main", "kGB_Olvander_NotMacOSX_HT",
    "The kernel's startup mode can only be switched on a Mac running Mac OS X 10.6 or 10.7. This computer "
    "runs %1." };
// The same when the running system does not tell its name.
inline constexpr LocalText kGB_Olvander_NotMacOSX_UnnamedHT { "Window_Main",
    "kGB_Olvander_NotMacOSX_UnnamedHT",
    "The kernel's startup mode can only be switched on a Mac running Mac OS X 10.6 or 10.7." };
inline constexpr LocalText kGB_NotAMacHT { "Window_Main", "kGB_NotAMacHT",
    "This computer is not a Mac, so Apple's lists of 64-bit kernel support do not name it." };

} // namespace olv::main_window_texts
