// The machine the program runs on when it is neither a Mac under Mac OS X nor a simulated one:
// the same questions answered from the system's own sources, as findings like the probes'.
#pragma once

#include "findings.h"
#include "platform/kernel_name.h"
#include "platform/system.h"
#include "system_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olv {

using platform::KernelName;

// Apple's vendor GUID for its firmware variables, as efivarfs names files with it.
inline constexpr const char* kAppleBootArgsVariable
    = "/sys/firmware/efi/efivars/boot-args-7c436110-ab2a-4bbb-a880-fe41995c9f82";

// Mac OS X's version stays unknown; `system` names the running system. Never `isMac` unless DMI
// names Apple as the maker.
MachineFindings ReadThisMachine(const SystemFiles& files, const KernelName& kernel);

// The running system's, as `system` gives its files and kernel.
MachineFindings ReadThisMachine(platform::System& system);

} // namespace olv
