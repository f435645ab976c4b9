#include "install_notices.h"

#include "app/notice_hooks.h"
#include "preference_at_start_and_quit.h"
#include "window_about.h"
#include "window_ask_to_provide_feedback.h"
#include "window_no_leo_warning.h"
#include "window_read_website.h"
#include "window_restart_required_warning.h"

namespace olv {

void InstallNotices(NoticeHooks& hooks, platform::System& system)
{
    // Each notice adds its line here, e.g. hooks.showAbout = [&system] { ... };
    hooks.showRestartRequired = [] { Window_RestartRequiredWarning::ShowPlainly(); };
    hooks.showNoLeoWarning
        = [](QWidget& mainWindow) { Window_NoLeoWarning::Instance(mainWindow).ShowWithin(); };
    hooks.loadPreference = [&system] { LoadPreferenceAtStart(system); };
    hooks.savePreference = SavePreferenceAtQuit;
    hooks.showReadWebsite
        = [&system](QWidget& mainWindow) { Window_ReadWebsite::Instance(mainWindow, system).ShowWithin(); };
    hooks.showAbout = [&system] { Window_About::Instance(system).Show(); };
    hooks.showFeedback = [&system](const MachineForFeedback& machine) {
        Window_AskToProvideFeedback::Instance(system, machine).show();
    };
}

} // namespace olv
