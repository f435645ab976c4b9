#include "install_notices.h"

#include "app/notice_hooks.h"
#include "preference_at_start_and_quit.h"
#include "restart_required_warning.h"
#include "window_about.h"
#include "window_ask_to_provide_feedback.h"
#include "window_no_leo_warning.h"
#include "window_read_website.h"

namespace olv {

void InstallNotices(NoticeHooks& hooks)
{
    // Each notice adds its line here, e.g. hooks.showAbout = [] { ... };
    hooks.showRestartRequired = [] { Window_RestartRequiredWarning::ShowPlainly(); };
    hooks.showNoLeoWarning = [](QWidget& mainWindow) { Window_NoLeoWarning::Instance(mainWindow).ShowWithin(); };
    hooks.loadPreference = LoadPreferenceAtStart;
    hooks.savePreference = SavePreferenceAtQuit;
    hooks.showReadWebsite = [](QWidget& mainWindow) { Window_ReadWebsite::Instance(mainWindow).ShowWithin(); };
    hooks.showAbout = [] { Window_About::Instance().Show(); };
    hooks.showFeedback = [] { Window_AskToProvideFeedback::Instance().show(); };
}

} // namespace olv
