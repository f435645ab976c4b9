// The kernel each Mac OS X version shipped with, as `uname -v`, `sysctl kern.version` and the
// I/O registry's IOKitBuildVersion name it.
#pragma once

#include <string>

namespace macsim {

struct KernelBuild {
    const char* darwinRelease; // "10.8.0"
    const char* xnu; // "xnu-1504.15.3~1"
    const char* builtI386; // "Tue Jun  7 16:33:36 PDT 2011"
    const char* builtX86_64; // the 64-bit kernel's build time; nullptr: as the 32-bit one
};

// The kernel of a system version ("10.6.8", "10.6" for 10.6.0). A version without a kernel of
// its own (10.6.1 kept 10.6.0's) has that of the nearest earlier one.
const KernelBuild& KernelOf(const std::string& productVersion);

// The Darwin release of a system version: "10.6.8" -> "10.8.0".
std::string DarwinRelease(const std::string& productVersion);

// "Darwin Kernel Version 10.8.0: Tue Jun  7 16:33:36 PDT 2011; root:xnu-1504.15.3~1/RELEASE_I386"
std::string KernelVersionText(const std::string& productVersion, bool kernel64);

} // namespace macsim
