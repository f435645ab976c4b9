// What the libraries loaded into olv-plist with LD_PRELOAD call through to: the function of that
// name in the next library, the system's.
#pragma once

#include <dlfcn.h>

namespace olv::test {

template <class Function> Function RealFunction(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace olv::test
