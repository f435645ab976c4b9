// Every text of the main window, in one place: what it shows, what it makes of the findings and
// of the mode switch's end.
#pragma once

#include "base/local_text.h"

namespace olv::main_window_texts {

inline constexpr LocalText kWindow_Main_Title { "Window_Main", "kWindow_Main_Title", "Select Startup Mode" };
inline constexpr LocalText kGB_Olvander { "Window_Main", "kGB_Olvander", "Select Kernel Startup Mode" };
inline constexpr LocalText kGB_Olvander_HT { "Window_Main", "kGB_Olvander_HT",
    "Lets you select whether the Kernel should start up in 32-bit (more compatible) or 64-bit (more "
    "powerful) Mode" };
inline constexpr LocalText kRB_Choose32bit { "Window_Main", "kRB_Choose32bit", "start in 32bit mode" };
inline constexpr LocalText kRB_Choose64bit { "Window_Main", "kRB_Choose64bit", "start in 64bit mode" };
inline constexpr LocalText kCan_Processor_HT { "Window_Main", "kCan_Processor_HT",
    "Shows whether your Mac has a 32-bit or a 64-bit processor. " };
inline constexpr LocalText kCan_EFI_HT { "Window_Main", "kCan_EFI_HT",
    "Shows whether your Mac has a 32-bit or a 64-bit EFI. " };
inline constexpr LocalText kCan_KernelBootMode_HT { "Window_Main", "kCan_KernelBootMode_HT",
    "Shows whether your Mac's kernel was set to boot in 32-bit or 64-bit mode at startup. " };
inline constexpr LocalText kCan_Kernel_HT { "Window_Main", "kCan_Kernel_HT",
    "Shows whether your Mac's kernel is running in 32-bit or 64-bit mode. " };
// The same four where the findings are this computer's own (it need not be a Mac).
inline constexpr LocalText kCan_Processor_ThisComputer_HT { "Window_Main", "kCan_Processor_ThisComputer_HT",
    "Shows whether this computer has a 32-bit or a 64-bit processor. " };
inline constexpr LocalText kCan_EFI_ThisComputer_HT { "Window_Main", "kCan_EFI_ThisComputer_HT",
    "Shows whether this computer has a 32-bit or a 64-bit EFI. " };
inline constexpr LocalText kCan_KernelBootMode_ThisComputer_HT { "Window_Main",
    "kCan_KernelBootMode_ThisComputer_HT",
    "Shows whether Mac OS X on this computer is set to start its kernel in 32-bit or 64-bit mode. " };
inline constexpr LocalText kCan_Kernel_ThisComputer_HT { "Window_Main", "kCan_Kernel_ThisComputer_HT",
    "Shows whether this computer's kernel is running in 32-bit or 64-bit mode. " };
// The doubled ampersand shows as one.
inline constexpr LocalText kGB_Donations { "Window_Main", "kGB_Donations", "Support && Donations" };
// Three lines joined by carriage returns.
inline constexpr LocalText kST_Info { "Window_Main", "kST_Info",
    "100% of all proceeds\rwill support a home \rfor street kids in India" };
inline constexpr LocalText kPB_MoreInfo { "Window_Main", "kPB_MoreInfo", "More Info" };
inline constexpr LocalText kPB_MoreInfo_HT { "Window_Main", "kPB_MoreInfo_HT",
    "Opens the website for the relief project \"Varoz'e Ruvoza Redu\" in your standard browser." };
inline constexpr LocalText kPB_Donate { "Window_Main", "kPB_Donate", "Donate" };
inline constexpr LocalText kPB_Donate_HT { "Window_Main", "kPB_Donate_HT",
    "Opens the PayPal site in your standard browser." };
inline constexpr LocalText kGB_MacSupported { "Window_Main", "kGB_MacSupported", "Supported?" };

// The verdict's help tags, one per model table, and the configuration group's caption (the
// model follows in brackets).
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

// What screen readers call the canvases.
inline constexpr LocalText kAcc_Processor { "Window_Main", "kAcc_Processor", "Processor" };
inline constexpr LocalText kAcc_EFI { "Window_Main", "kAcc_EFI", "EFI firmware" };
inline constexpr LocalText kAcc_KernelBootMode { "Window_Main", "kAcc_KernelBootMode",
    "Kernel startup mode" };
inline constexpr LocalText kAcc_KernelMode { "Window_Main", "kAcc_KernelMode", "Running kernel" };
inline constexpr LocalText kAcc_Checkmark { "Window_Main", "kAcc_Checkmark", "Apple's support" };
inline constexpr LocalText kAcc_NotYetKnown { "Window_Main", "kAcc_NotYetKnown", "Not examined yet." };

// The mode switch's message when its script file cannot be created or its run refused; the error
// number follows.
inline constexpr LocalText k_ErrorOccured { "Window_Main", "k_ErrorOccured",
    "Sorry but an error occurred. Error code is " };

// The mode switch's message when a started run did not leave the boot settings as asked; the
// reason follows: the script's exit status (%1), a run that did not tell how it ended, or what
// the two settings ask for when read back (%1, %2: 32 or 64).
inline constexpr LocalText kSwitchNotWritten { "Window_Main", "kSwitchNotWritten",
    "the boot settings could not be written: " };
inline constexpr LocalText kSwitchScriptStatus { "Window_Main", "kSwitchScriptStatus",
    "the script ended with status %1" };
inline constexpr LocalText kSwitchNoEnd { "Window_Main", "kSwitchNoEnd",
    "the script did not tell how it ended" };
inline constexpr LocalText kSwitchNotReadBack { "Window_Main", "kSwitchNotReadBack",
    "they could not be read back" };
inline constexpr LocalText kSwitchReadBack { "Window_Main", "kSwitchReadBack",
    "read back, the boot preferences ask for the %1-bit kernel and the firmware variables for the "
    "%2-bit kernel" };

} // namespace olv::main_window_texts
