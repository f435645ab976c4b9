#include "kernel_name.h"

#include <sys/utsname.h>

namespace olv::platform {

KernelName RunningKernelName()
{
    struct utsname name { };
    if (uname(&name) != 0)
        return {};
    return { name.sysname, name.release, name.machine };
}

} // namespace olv::platform
