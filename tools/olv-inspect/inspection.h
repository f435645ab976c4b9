// Runs the six probes without a window and collects what they found.
#pragma once

#include "probe/probes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace olv::inspect {

struct Findings {
    std::optional<std::string> osVersion; // "10.6.8"; nothing when Gestalt did not answer
    bool modeSelectionEnabled = true; // the group is enabled until a probe disables it
    std::optional<int32_t> processor; // 32 or 64; nothing when its probe did not finish
    int32_t efi = -1;
    int32_t kernelBootMode = 32;
    int32_t kernelMode = 32;
    std::string macModel;
    std::string modelSupported;
    // The report line of every exception a probe raised, in order.
    std::vector<std::string> errors;
};

// Runs the probes in their order on `runners` and `gestalt` (empty: the real shell and
// platform::Gestalt). An exception stops only its probe; its message is kept in `errors`.
Findings Inspect(CommandRunnerFactory runners = {}, GestaltCall gestalt = {});

// "10.6.8" for the "sysv" answer 0x1068.
std::string VersionText(int32_t sysv);

} // namespace olv::inspect
