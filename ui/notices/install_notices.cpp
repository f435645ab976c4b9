#include "install_notices.h"

#include "app/notice_hooks.h"
#include "restart_required_warning.h"

namespace olv {

void InstallNotices(NoticeHooks& hooks)
{
    // Each notice adds its line here, e.g. hooks.showAbout = [] { ... };
    hooks.showRestartRequired = [] { Window_RestartRequiredWarning::ShowPlainly(); };
}

} // namespace olv
