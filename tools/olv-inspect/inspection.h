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

// Each finding is nothing where it could not be made; `errors` then says why.
struct Findings {
    FindingsSource source = FindingsSource::Mac;
    std::optional<std::string> osVersion; // "10.6.8"; this machine's system
    bool modeSelectionEnabled = true; // the group is enabled until a probe disables it
    std::optional<int32_t> processor; // 32 or 64
    std::optional<int32_t> efi; // 32 or 64
    bool noEfi = false; // this machine starts without EFI at all
    std::optional<int32_t> kernelBootMode;
    std::optional<int32_t> kernelMode;
    std::optional<std::string> macModel;
    std::optional<std::string> modelSupported;
    // This machine: where each finding comes from, by the finding's name.
    std::vector<std::pair<std::string, std::string>> sources;
    // In order: the report line of every probe that failed (an exception, or a command that did
    // not finish within the shell's bounds), and why each other unknown finding is unknown
    // ("processor unknown: sysctl hw.cpu64bit_capable printed nothing").
    std::vector<std::string> errors;
};

// Runs the six probes in their order, asking `system`. A failure stops only its probe; its
// message is kept in `errors`. A finding whose tool did not tell it is unknown, though the probe
// shows its default (as the window on a Mac does).
Findings Inspect(platform::System& system);

// This machine's findings, shown as the window would show them.
Findings InspectThisMachine(const ThisMachineFacts& facts);

// "10.6.8" for the "sysv" answer 0x1068.
std::string VersionText(int32_t sysv);

} // namespace olv::inspect
