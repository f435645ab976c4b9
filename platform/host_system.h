// The kind of system the program was built for, where a choice depends on it.
#pragma once

namespace olv::platform {

#ifdef __APPLE__
inline constexpr bool kBuiltForMacOS = true;
#else
inline constexpr bool kBuiltForMacOS = false;
#endif

} // namespace olv::platform
