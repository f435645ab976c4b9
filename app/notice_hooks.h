// Where the notices and the preference plug into the start sequence, the menus and the main
// window. Each is registered once at start (program/main.cpp); an empty slot skips its step, so
// the sequence runs before every piece exists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace olv {

// What the feedback request tells the author of the machine: the main window's findings, which
// it is handed as that window closes.
struct MachineForFeedback {
    std::string macModel; // empty when unknown
    int32_t kernelBootMode = 32;
    int32_t kernelMode = 32;
};

struct NoticeHooks {
    // App.Event_Open: load the preference file and set
    // GlobalProperties.DontShowWarningToReadWebsite from it.
    std::function<void()> loadPreference;
    // App.Event_Close: save the preference file.
    std::function<void()> savePreference;
    // Window_ReadWebsite as a sheet of the main window; not waited for.
    std::function<void(QWidget& mainWindow)> showReadWebsite;
    // Window_NoLeoWarning as a sheet of the main window; not waited for.
    std::function<void(QWidget& mainWindow)> showNoLeoWarning;
    // Window_RestartRequiredWarning, shown plainly.
    std::function<void()> showRestartRequired;
    // Window_About's single instance, shown as an ordinary window.
    std::function<void()> showAbout;
    // Window_AskToProvideFeedback's single instance; from then on it ends the application.
    // Without it, closing the main window quits at once.
    std::function<void(const MachineForFeedback& machine)> showFeedback;
};

NoticeHooks& Hooks();

} // namespace olv
