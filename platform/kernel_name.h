// What uname(2) tells of the running kernel.
#pragma once

#include <string>

namespace olv::platform {

struct KernelName {
    std::string system; // "Linux"
    std::string release; // "6.1.0-18-amd64"
    std::string machine; // "x86_64"
};

// The running kernel's; empty where uname(2) fails.
KernelName RunningKernelName();

} // namespace olv::platform
