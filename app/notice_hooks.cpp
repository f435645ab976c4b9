#include "notice_hooks.h"

namespace olv {

NoticeHooks& Hooks()
{
    static NoticeHooks hooks;
    return hooks;
}

} // namespace olv
