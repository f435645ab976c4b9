// Runs the inspection without a window and collects what it found.
#pragma once

#include "probe/findings_source.h"
#include "probe/probes.h"
#include "probe/this_machine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olv::inspect {

struct Findings {
    FindingsSource source = FindingsSource::Mac;
    std::optional<std::string> osVersion; // "10.6.8"; this machine's system; nothing when unknown
    bool modeSelectionEnabled = true; // the group is enabled until a probe disables it
    std::optional<int32_t> processor; // 32 or 64; nothing when it is not known
    int32_t efi = -1;
    bool noEfi = false; // this machine starts without EFI at all
    int32_t kernelBootMode = 32;
    std::optional<int32_t> kernelMode = 32;
    std::string macModel;
    std::string modelSupported;
    // This machine: where each finding comes from, by the finding's name.
    std::vector<std::pair<std::string, std::string>> sources;
    // The report line of every probe that failed (an exception, or a command that did not
    // finish within the shell's bounds), in order.
    std::vector<std::string> errors;
};

// Runs the six probes in their order on `runners` and `gestalt` (empty: the real shell and
// platform::Gestalt). A failure stops only its probe; its message is kept in `errors`.
Findings Inspect(CommandRunnerFactory runners = {}, GestaltCall gestalt = {});

// This machine's findings, shown as the window would show them.
Findings InspectThisMachine(const ThisMachineFacts& facts);

// "10.6.8" for the "sysv" answer 0x1068.
std::string VersionText(int32_t sysv);

} // namespace olv::inspect
