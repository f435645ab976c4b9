// The six probes the main window runs when it opens, in this order.
#pragma once

#include "platform/system.h"
#include "probe_view.h"
#include "record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace olv {

// What a probe works on: the window (or a stand-in), its record, and the system it asks. Once
// `stop` is requested, the system's tools end at once and answer nothing.
struct ProbeContext {
    ProbeView& view;
    MainWindowRecord& record;
    platform::System& system;
    const platform::ShellStop* stop = nullptr;
};

// The kernel each of the two boot settings asks for, as the boot-mode probe reads them: 64 when
// its tool's answer holds "arch=x86_64", else 32. A tool that answered nothing (it failed, or
// hung until its time ran out) leaves `answered` false: the 32 is then a default, not a reading.
struct ConfiguredBootModes {
    int bootPreferences = 32;
    int firmwareVariables = 32;
    bool answered = true;
};
ConfiguredBootModes ReadConfiguredBootModes(platform::CommandRunner& runner);

// Each catches its own exceptions under "Window_Main." + its name.
void Determine_OS_Version(ProbeContext& context);
void Determine_Processor(ProbeContext& context);
void Determine_EFI(ProbeContext& context);
void Determine_KernelBootMode(ProbeContext& context);
void Determine_KernelMode(ProbeContext& context);
void Determine_SupportedStatus(ProbeContext& context);

// What the probes read from the answers, each probe its own part. Reading an answer may take long
// (it may be 16 MiB), so it is kept apart from showing it.
struct ProbeReading {
    std::optional<int32_t> systemVersion;
    bool processor64 = false;
    bool firmware32 = false;
    bool firmware64 = false;
    ConfiguredBootModes bootModes;
    bool kernel64 = false;
    std::string model;
};

// A probe with what it asks the machine, so that the asking can be done ahead of it (away from
// the window's thread) and the probe then run on the answers.
struct ProbeStep {
    const char* name; // "Determine_EFI"; its exception label is "Window_Main." + name
    std::vector<std::string> commands; // run in this order on one runner
    std::vector<std::string> gestaltSelectors;
    void (*run)(ProbeContext& context); // reads, then shows
    // Asks `system` and reads its answers; touches neither a view nor a record, so it may run on
    // any thread. Raises what asking raised.
    void (*read)(platform::System& system, const platform::ShellStop* stop, ProbeReading& reading);
    // Shows what was read on the view and the record; asks nothing.
    void (*show)(ProbeContext& context, const ProbeReading& reading);
};

// The six probes in their order; the order matters (the firmware probe may disable what the
// version probe enabled).
const std::vector<ProbeStep>& ProbeSteps();

// The six above in their order.
void RunAllProbes(ProbeContext& context);

} // namespace olv
