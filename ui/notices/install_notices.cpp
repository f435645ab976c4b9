#include "install_notices.h"

#include "app/notice_hooks.h"

namespace olv {

void InstallNotices(NoticeHooks& hooks)
{
    // Each notice adds its line here, e.g. hooks.showAbout = [] { ... };
    (void)hooks;
}

} // namespace olv
