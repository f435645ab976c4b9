// What the inspection found, whichever source answered: each finding with an "unknown", where
// each came from, and what failed on the way. No picture and no text of a window.
#pragma once

#include "platform/shell.h"
#include "platform/system.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olv {

enum class Firmware { Unknown, None, EFI32, EFI64 };

// A probe that raised (`error`), or one of its commands that did not end within the shell's
// bounds (`commandLine`, `end`; the probe went on with an empty answer).
struct ProbeFailure {
    std::string label; // "Window_Main.Determine_EFI"
    std::exception_ptr error;
    std::string commandLine;
    platform::ShellEnd end = platform::ShellEnd::Finished;
};

struct MachineFindings {
    std::optional<platform::SystemVersion> osVersion; // Mac OS X's; nothing when not told
    std::string system; // the running system's name where it is not Mac OS X; empty when unknown
    std::optional<int32_t> processor; // 32 or 64
    Firmware firmware = Firmware::Unknown;
    std::optional<int32_t> bootMode; // the kernel the next start asks for: 32 or 64
    std::optional<int32_t> kernel; // the running kernel: 32 or 64
    std::string model; // the model identifier (or product name); empty when unknown
    std::string verdict; // Apple's support of the model (ModelTable::verdict); empty until read
    bool isMac = true; // false for a computer that is not a Mac
    // Where each finding came from, by the name olv-inspect gives it; for an unknown one, why.
    std::vector<std::pair<std::string, std::string>> sources;
    // In the order they happened.
    std::vector<ProbeFailure> failures;

    // What the probe under `label` raised; null when it did not.
    std::exception_ptr Raised(const std::string& label) const;
    // Whether anything of the probe under `label` failed.
    bool Failed(const std::string& label) const;
    // The source of `name`; empty when none was noted.
    std::string SourceOf(const std::string& name) const;
};

// A system before 10.6 has no 64-bit kernel to start; one that does not tell counts as later.
bool BelowTenSix(const std::optional<platform::SystemVersion>& version);
bool FirmwareRecognised(Firmware firmware);

} // namespace olv
