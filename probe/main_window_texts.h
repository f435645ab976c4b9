// The main window's texts that the probes set: the configuration caption and the help tags of
// the "Supported?" group, one per verdict.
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

} // namespace olv::main_window_texts
