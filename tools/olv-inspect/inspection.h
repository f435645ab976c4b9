// Runs the inspection without a window and collects what it found, for the report.
#pragma once

#include "platform/system.h"
#include "probe/findings.h"
#include "probe/findings_source.h"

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
    bool modeSelectionEnabled = true; // as the window leaves its mode selection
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
// message is kept in `errors`. A finding whose tool did not tell it is unknown, though the window
// shows the probe's default.
Findings Inspect(platform::System& system);

// This machine's findings.
Findings InspectThisMachine(const MachineFindings& facts);

// "10.6.8" for { 10, 6, 8 }.
std::string VersionText(const platform::SystemVersion& version);

} // namespace olv::inspect
