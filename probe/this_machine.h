// The machine the program runs on when it is neither a Mac under Mac OS X nor a simulated one:
// the same questions answered from the system's own sources, shown through the probes' seam.
#pragma once

#include "platform/kernel_name.h"
#include "platform/system.h"
#include "probes.h"
#include "system_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace olv {

enum class Firmware { Unknown, None, EFI32, EFI64 };

struct ThisMachineFacts {
    std::optional<int32_t> processor; // 32 or 64; nothing where the machine does not say
    Firmware firmware = Firmware::Unknown;
    std::optional<int32_t> kernel; // the running kernel
    // What Mac OS X would start in next, from Apple's boot-args variable; nothing without one.
    std::optional<int32_t> bootMode;
    std::string model; // DMI's product name (a Mac's model identifier); empty when unknown
    bool isMac = false; // DMI names Apple as the maker
    std::string system; // name and version of the running system, for display; empty when unknown
    // Where each finding comes from, by the name olv-inspect gives the finding.
    std::vector<std::pair<std::string, std::string>> sources;
};

using platform::KernelName;

// Apple's vendor GUID for its firmware variables, as efivarfs names files with it.
inline constexpr const char* kAppleBootArgsVariable
    = "/sys/firmware/efi/efivars/boot-args-7c436110-ab2a-4bbb-a880-fe41995c9f82";

ThisMachineFacts ReadThisMachine(const SystemFiles& files, const KernelName& kernel);

// The running system's, as `system` gives its files and kernel.
ThisMachineFacts ReadThisMachine(platform::System& system);

// Shows `facts` on `view` as the six probes show theirs: the same pictures for the same findings ("no EFI"
// and unknown ones have their own), the same record fields, this computer named in the caption,
// and the mode selection disabled with its reason in the help tag. Reports its exceptions under
// "Window_Main.InspectThisMachine".
void ShowThisMachine(ProbeView& view, MainWindowRecord& record, const ThisMachineFacts& facts);

} // namespace olv
